/*
 * Saves text as a Rich Text Format file and loads such a file back as plain text. Saving converts
 * the text with TextToRtf and hands the result to rtl::WriteFileAtomically. Loading reads the raw
 * bytes and passes them, with the file name, to RtfToText. Open and read failures both raise a
 * KeyedError under S_ERR_FILE_NOT_READ that quotes the name and the system's reason.
 */
#include "common/RtfDocument.h"

#include "common/RtfReader.h"
#include "common/RtfWriter.h"
#include "rtl/AtomicFile.h"
#include "rtl/Error.h"
#include "rtl/KeyedError.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace zrn::common {

namespace {

std::string reason(int error) {
    return std::generic_category().message(error);
}

} // namespace

void SaveRtfDocument(const std::string& fileName, std::string_view text) {
    rtl::WriteFileAtomically(fileName, TextToRtf(text));
}

std::string LoadRtfDocumentText(const std::string& fileName) {
    std::FILE* file = std::fopen(fileName.c_str(), "rb");
    if (!file) {
        const std::string why = reason(errno);
        throw KeyedError("Cannot open the file \"" + fileName + "\": " + why, "S_ERR_FILE_NOT_READ",
                         {"\"" + fileName + "\" (" + why + ")"});
    }
    std::string content;
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        content.append(buffer, got);
    const bool failed = std::ferror(file) != 0;
    // errno is taken before fclose, which may change it, so the message names the read error.
    const int error = errno;
    std::fclose(file);
    if (failed)
        throw KeyedError("Cannot read the file \"" + fileName + "\": " + reason(error),
                         "S_ERR_FILE_NOT_READ", {"\"" + fileName + "\" (" + reason(error) + ")"});
    return RtfToText(content, fileName);
}

} // namespace zrn::common
