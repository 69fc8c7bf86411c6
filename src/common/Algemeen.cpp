#include "common/Algemeen.h"

#include "common/TableFileNames.h"
#include "dataset/Packet.h"
#include "dataset/Table.h"
#include "rtl/Error.h"
#include "rtl/NumberFormat.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <sys/stat.h>

namespace zrn::common {

namespace {

std::string OpenFailure(const std::string& fileName, int error) {
    return "Cannot open file \"" + fileName + "\". " + std::strerror(error);
}

// The whole file. `judgeSize`, when given, is told the size of a plain file before anything
// is read (it refuses one too large by throwing); the size comes from the open file, so the
// name is looked up once.
std::string ReadFileBytes(const std::string& fileName,
                          const std::function<void(std::uintmax_t)>& judgeSize = {}) {
    errno = 0;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(fileName.c_str(), "rb"),
                                                         &std::fclose);
    if (!file)
        throw Error(OpenFailure(fileName, errno ? errno : ENOENT));
    std::string bytes;
    struct stat status;
    if (::fstat(::fileno(file.get()), &status) == 0 && S_ISREG(status.st_mode)) {
        if (judgeSize)
            judgeSize(static_cast<std::uintmax_t>(status.st_size));
        bytes.reserve(static_cast<std::size_t>(status.st_size));
    }
    // Read in large pieces, so the stream needs no buffer of its own.
    std::setvbuf(file.get(), nullptr, _IONBF, 0);
    char buffer[65536];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        bytes.append(buffer, count);
        if (count < sizeof buffer) // the end, or an error told below
            break;
    }
    if (std::ferror(file.get())) // a folder opens but cannot be read
        throw Error(OpenFailure(fileName, errno ? errno : EIO));
    return bytes;
}

std::string WithCrLfLines(const std::string& bytes) {
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 16);
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t end = bytes.find_first_of("\r\n", i);
        if (end == std::string::npos) {
            text.append(bytes, i, std::string::npos);
            text += "\r\n";
            break;
        }
        text.append(bytes, i, end - i);
        text += "\r\n";
        i = end + 1;
        if (bytes[end] == '\r' && i < bytes.size() && bytes[i] == '\n')
            ++i;
    }
    return text;
}

} // namespace

std::string ReadTextFile(const std::string& fileName) {
    return WithCrLfLines(ReadFileBytes(fileName));
}

std::string FindTableSource(const std::string& fileName) {
    if (auto override = FindFileIgnoringCase(OverrideFileName(fileName)))
        return *override;
    return FindFileIgnoringCase(fileName).value_or(fileName);
}

void ReadTableFile(ds::Table& table, const std::string& fileName) {
    rtl::FileNumberFormat fileFormat;
    table.close();
    const std::string bytes = ReadFileBytes(
        fileName, [&](std::uintmax_t size) { ds::CheckTableFileSize(fileName, size); });
    // A binary packet is taken as it is: the text reader's line-break rule would damage it.
    if (ds::IsBinaryPacket(bytes)) {
        ds::LoadFromBinary(table, bytes, fileName);
    } else {
        // The XML reader reads a line break in a value as a blank, whichever form it has, so
        // the packet is read as it is. Only the offsets a refusal names count the lines as
        // CR LF: a refused packet is read again in that form for the message.
        try {
            ds::LoadFromXml(table, bytes, fileName);
        } catch (const Error&) {
            ds::LoadFromXml(table, WithCrLfLines(bytes), fileName);
        }
    }
    if (!table.isActive())
        table.open();
}

void LoadTable(ds::Table& table, const std::string& fileName) {
    rtl::FileNumberFormat fileFormat;
    table.setFileName({});
    table.close();
    ReadTableFile(table, FindTableSource(fileName));
}

void SaveTable(ds::Table& table, const std::string& fileName) {
    rtl::FileNumberFormat fileFormat;
    if (table.isEditing())
        table.post();
    ds::SaveToFile(table, fileName);
    table.mergeChangeLog();
}

} // namespace zrn::common
