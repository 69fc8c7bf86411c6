#include "dataset/Packet.h"

#include "dataset/PacketModel.h"
#include "dataset/Table.h"
#include "dataset/TextUtil.h"
#include "rtl/AtomicFile.h"
#include "rtl/Error.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace zrn::ds {

void LoadFromXml(Table& table, std::string_view xml, const std::string& source) {
    table.close();
    // The rows go straight into the table; a refused packet is read again the long way,
    // which names the first fault in its own order.
    if (LoadXmlPacket(table, xml, source))
        return;
    PacketAccess::Apply(table, ReadXmlPacket(xml, source), source);
}

std::string SaveToXml(const Table& table) {
    return WriteXmlPacket(PacketAccess::Extract(table));
}

void LoadFromBinary(Table& table, std::string_view bytes, const std::string& source) {
    table.close();
    PacketAccess::Apply(table, ReadBinaryPacket(bytes, source), source);
}

std::string SaveToBinary(const Table& table) {
    return WriteBinaryPacket(PacketAccess::Extract(table));
}

void LoadFromBytes(Table& table, std::string_view bytes, const std::string& source) {
    if (IsBinaryPacket(bytes))
        LoadFromBinary(table, bytes, source);
    else
        LoadFromXml(table, bytes, source);
}

void CheckTableFileSize(const std::string& path) {
    // Only a regular file (a link followed) has a size to judge.
    struct stat status;
    if (::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode))
        CheckTableFileSize(path, static_cast<std::uintmax_t>(status.st_size));
}

void CheckTableFileSize(const std::string& path, std::uintmax_t bytes) {
    // Beyond what a size_t holds is beyond the limit too.
    CheckPacketSize(static_cast<std::size_t>(std::min<std::uintmax_t>(bytes, SIZE_MAX)),
                    SourcePrefix(path));
}

void LoadFromFile(Table& table, const std::string& path) {
    table.close();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw Error("Cannot open file \"" + path + "\". " + std::strerror(errno));
    CheckTableFileSize(path);
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad())
        throw Error("Cannot read file \"" + path + "\"");
    LoadFromBytes(table, content.str(), path);
}

namespace {

bool HasXmlExtension(const std::string& path) {
    std::filesystem::path p(path);
    return text::EqualsIgnoreCase(p.extension().string(), ".xml");
}

} // namespace

void SaveToFile(const Table& table, const std::string& path) {
    // A table either form cannot carry is refused before any file is touched.
    std::string data;
    try {
        data = HasXmlExtension(path) ? SaveToXml(table) : SaveToBinary(table);
    } catch (const Error& e) {
        throw Error("Cannot write the file \"" + path + "\": " + e.what());
    }
    // Written beside the target first, so a failed write never leaves half a table file.
    rtl::WriteFileAtomically(path, data);
}

} // namespace zrn::ds
