#pragma once

#include <memory>
#include <optional>
#include <string>

namespace zrn::common {

//! The name of the file that takes precedence over a table file: the same name with its
//! extension replaced by ".CDS" ("data/mat.xml" -> "data/mat.CDS"; appended when the name
//! has no extension).
std::string OverrideFileName(const std::string& fileName);

//! The existing file of that name, the last part of the name matched without regard to
//! (ASCII) case inside its folder: the data files are spelt "ketting.XML" while the program
//! asks for its own spelling. The exact spelling wins when it exists; among several other
//! spellings the first in name order. Nothing when no such file exists.
std::optional<std::string> FindFileIgnoringCase(const std::string& fileName);

//! While one lives, FindFileIgnoringCase on this thread lists each folder once and takes a
//! name missing from that listing (in any case) as no file, without asking the file system
//! again: a module reading its dozen tables and their overrides from one folder lists it
//! once. Files that come or go meanwhile are seen from the next scope on. Scopes nest.
class FolderListingScope {
public:
    FolderListingScope();
    ~FolderListingScope();
    FolderListingScope(const FolderListingScope&) = delete;
    FolderListingScope& operator=(const FolderListingScope&) = delete;

    struct Listings;

private:
    friend std::optional<std::string> FindFileIgnoringCase(const std::string& fileName);
    FolderListingScope* outer_;
    std::unique_ptr<Listings> listings_;
};

} // namespace zrn::common
