#include "common/TableFileNames.h"

#include "rtl/Paths.h"
#include "rtl/TextCompare.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string_view>
#include <system_error>
#include <sys/stat.h>
#include <vector>

namespace zrn::common {

namespace {

// A file (or a link to one). Asked once or twice per table read, so without building a
// std::filesystem::path each time.
bool IsRegularFile(const std::string& path) {
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// The names in a folder, each with whether it is a plain file (not a link, whose target may
// change without the folder's time changing).
struct FolderEntry {
    std::string name;
    bool plainFile = false;
};
using FolderEntries = std::vector<FolderEntry>;

// The entries of a folder. Every table is looked for twice (its override and itself), and a
// module reads a dozen tables from one folder: the entries are kept while the folder's
// modification time says no name came or went. A folder changed within the last two seconds
// is listed every time, since a change in the same clock tick as the listing would leave
// that time as it was.
// `listed` tells whether the folder could be read.
FolderEntries FolderNames(const std::string& folder, bool& listed) {
    struct Listing {
        std::filesystem::file_time_type modified;
        FolderEntries entries;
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
        if (it != listings.end() && it->second.modified == modified) {
            listed = true;
            return it->second.entries;
        }
    }
    FolderEntries entries;
    std::filesystem::directory_iterator it(folder, ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        FolderEntry& entry = entries.emplace_back();
        entry.name = it->path().filename().string();
        // The kind the listing itself tells; a link is not followed here.
        std::error_code kindError;
        entry.plainFile =
            !it->is_symlink(kindError) && it->is_regular_file(kindError) && !kindError;
    }
    listed = !ec;
    if (settled && !ec) {
        std::lock_guard<std::mutex> lock(guard);
        // A bound on what is kept: a program reads from a few folders only.
        if (listings.size() >= 64)
            listings.clear();
        listings[folder] = Listing{modified, entries};
    }
    return entries;
}

thread_local FolderListingScope* currentScope = nullptr;

} // namespace

struct FolderListingScope::Listings {
    struct Folder {
        bool listed = false; // false when the folder could not be read
        FolderEntries entries;
    };
    std::map<std::string, Folder, std::less<>> folders;

    const Folder& folder(std::string_view path) {
        auto it = folders.find(path);
        if (it == folders.end()) {
            it = folders.emplace(std::string(path), Folder{}).first;
            it->second.entries = FolderNames(it->first, it->second.listed);
        }
        return it->second;
    }
};

FolderListingScope::FolderListingScope()
    : outer_(currentScope), listings_(std::make_unique<Listings>()) {
    currentScope = this;
}

FolderListingScope::~FolderListingScope() {
    currentScope = outer_;
}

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

    // Parts of the name in place: a module asks for two dozen names each time it opens.
    const auto nameStart = fileName.rfind(rtl::PathDelim);
    const std::string_view whole(fileName);
    const std::string_view folder =
        nameStart == std::string::npos ? std::string_view() : whole.substr(0, nameStart + 1);
    const std::string_view name =
        nameStart == std::string::npos ? whole : whole.substr(nameStart + 1);
    const std::string_view listed = folder.empty() ? std::string_view(".") : folder;

    FolderEntries unscoped;
    const FolderEntries* candidates = nullptr;
    if (currentScope) {
        const auto& scoped = currentScope->listings_->folder(listed);
        if (scoped.listed) {
            candidates = &scoped.entries;
            bool listedInAnyCase = false;
            for (const FolderEntry& entry : scoped.entries) {
                // The exact spelling, a plain file by the listing: no need to ask again.
                if (entry.plainFile && entry.name == name)
                    return fileName;
                listedInAnyCase = listedInAnyCase || rtl::SameText(entry.name, name);
            }
            if (!listedInAnyCase)
                return std::nullopt;
        }
    }
    if (IsRegularFile(fileName))
        return fileName;
    if (name.empty())
        return std::nullopt;

    if (!candidates) {
        bool readable = false;
        unscoped = FolderNames(std::string(listed), readable);
        candidates = &unscoped;
    }
    std::vector<std::string> matches;
    for (const FolderEntry& candidate : *candidates)
        if (rtl::SameText(candidate.name, name) &&
            IsRegularFile(std::string(folder) + candidate.name))
            matches.push_back(candidate.name);
    if (matches.empty())
        return std::nullopt;
    std::sort(matches.begin(), matches.end());
    return std::string(folder) + matches.front();
}

} // namespace zrn::common
