#include "common/TableFileNames.h"

#include "rtl/Paths.h"
#include "rtl/TextCompare.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <vector>

namespace zrn::common {

namespace {

bool IsRegularFile(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// The names in a folder. Every table is looked for twice (its override and itself), and a
// module reads a dozen tables from one folder: the names are kept while the folder's
// modification time says no name came or went. A folder changed within the last two seconds
// is listed every time, since a change in the same clock tick as the listing would leave
// that time as it was.
std::vector<std::string> FolderNames(const std::string& folder) {
    struct Listing {
        std::filesystem::file_time_type modified;
        std::vector<std::string> names;
    };
    static std::mutex guard;
    static std::map<std::string, Listing> listings;

    std::error_code ec;
    const auto modified = std::filesystem::last_write_time(folder, ec);
    const bool settled =
        !ec && modified < std::filesystem::file_time_type::clock::now() - std::chrono::seconds(2);
    if (settled) {
        std::lock_guard<std::mutex> lock(guard);
        auto it = listings.find(folder);
        if (it != listings.end() && it->second.modified == modified)
            return it->second.names;
    }
    std::vector<std::string> names;
    std::filesystem::directory_iterator it(folder, ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        names.push_back(it->path().filename().string());
    if (settled && !ec) {
        std::lock_guard<std::mutex> lock(guard);
        // A bound on what is kept: a program reads from a few folders only.
        if (listings.size() >= 64)
            listings.clear();
        listings[folder] = Listing{modified, names};
    }
    return names;
}

} // namespace

std::string OverrideFileName(const std::string& fileName) {
    const auto nameStart = fileName.rfind(rtl::PathDelim);
    const auto dot = fileName.rfind('.');
    const bool hasExtension =
        dot != std::string::npos && (nameStart == std::string::npos || dot > nameStart);
    return (hasExtension ? fileName.substr(0, dot) : fileName) + ".CDS";
}

std::optional<std::string> FindFileIgnoringCase(const std::string& fileName) {
    if (fileName.empty())
        return std::nullopt;
    if (IsRegularFile(fileName))
        return fileName;

    const auto nameStart = fileName.rfind(rtl::PathDelim);
    const std::string folder =
        nameStart == std::string::npos ? std::string() : fileName.substr(0, nameStart + 1);
    const std::string name =
        nameStart == std::string::npos ? fileName : fileName.substr(nameStart + 1);
    if (name.empty())
        return std::nullopt;

    std::vector<std::string> matches;
    for (const std::string& candidate : FolderNames(folder.empty() ? "." : folder))
        if (rtl::SameText(candidate, name) && IsRegularFile(folder + candidate))
            matches.push_back(candidate);
    if (matches.empty())
        return std::nullopt;
    std::sort(matches.begin(), matches.end());
    return folder + matches.front();
}

} // namespace zrn::common
