#pragma once

#include <string>
#include <string_view>

namespace zrn::rtl {

//! Writes data as the whole new content of fileName, or leaves the file as it was: the
//! bytes go to a temporary file of a fresh name beside it (never one that exists), are
//! flushed to the disk, and only then take the file's place. A failure removes the
//! temporary file and throws "Cannot write the file "<name>": <reason>".
void WriteFileAtomically(const std::string& fileName, std::string_view data);

} // namespace zrn::rtl
