/*
 * Replaces a file's content in one step. WriteFileAtomically creates a TemporaryFile beside the
 * target, writes and syncs it, then renames it over the target and marks it kept. Each failure
 * throws through FailWrite. Unless Keep was called, the TemporaryFile destructor closes the stream
 * and removes the temporary file, leaving the target untouched.
 */
#include "rtl/AtomicFile.h"

#include "rtl/Error.h"
#include "rtl/KeyedError.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#include <unistd.h>

namespace zrn::rtl {

namespace {

std::string Reason(int error) {
    return std::generic_category().message(error);
}

[[noreturn]] void FailWrite(const std::string& fileName, const std::string& why) {
    throw KeyedError("Cannot write the file \"" + fileName + "\": " + why, "S_ERR_FILE_NOT_SAVED",
                     {"\"" + fileName + "\" (" + why + ")"});
}

// Closes the file and removes it unless the write went through to the end.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& target) {
        std::random_device random;
        // Up to 16 names such as "report.rtf.483920.tmp" are tried. Only a name that is already
        // taken leads to another try, and the errno of the last fopen is the reason reported.
        for (int attempt = 0; attempt < 16 && !file_; ++attempt) {
            path_ = target + "." + std::to_string(random() % 1000000) + ".tmp";
            // "x": never take over a file that happens to have the same name.
            file_ = std::fopen(path_.c_str(), "wbx");
            if (!file_ && errno != EEXIST)
                break;
        }
        if (!file_)
            FailWrite(target, Reason(errno));
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (file_)
            std::fclose(file_);
        if (!kept_)
            std::remove(path_.c_str());
    }

    //! Writes all of `data` and makes it durable; the error number of a failure, else 0.
    int Write(std::string_view data) {
        // fwrite and fflush need not set errno, so it starts at 0, and EIO is reported when it is
        // still 0.
        errno = 0;
        if (std::fwrite(data.data(), 1, data.size(), file_) != data.size() ||
            std::fflush(file_) != 0)
            return errno ? errno : EIO;
        if (fsync(fileno(file_)) != 0)
            return errno;
        const int closed = std::fclose(file_);
        // Cleared even when fclose fails, so the destructor never closes the stream twice.
        file_ = nullptr;
        return closed == 0 ? 0 : (errno ? errno : EIO);
    }

    const std::string& Path() const { return path_; }
    void Keep() { kept_ = true; }

private:
    std::string path_;
    std::FILE* file_ = nullptr;
    bool kept_ = false;
};

} // namespace

void WriteFileAtomically(const std::string& fileName, std::string_view data) {
    TemporaryFile temporary(fileName);
    if (const int error = temporary.Write(data))
        FailWrite(fileName, Reason(error));
    std::error_code renamed;
    // The error_code overload keeps a failed rename in the same KeyedError as every other failure.
    std::filesystem::rename(temporary.Path(), fileName, renamed);
    if (renamed)
        FailWrite(fileName, renamed.message());
    // The temporary file is kept only after the rename; on any earlier throw the destructor
    // removes it.
    temporary.Keep();
}

} // namespace zrn::rtl
