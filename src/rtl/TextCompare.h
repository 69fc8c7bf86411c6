#pragma once

#include <string_view>

namespace zrn::rtl {

//! True when the texts are equal without regard to ASCII case: field names, file names,
//! language names and keys compare this way throughout the program.
bool SameText(std::string_view a, std::string_view b);

} // namespace zrn::rtl
