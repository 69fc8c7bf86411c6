#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace zrn::ds {

//! The text of a field name written in the program, kept in the type ("lengte"_field).
template <std::size_t N> struct FieldNameText {
    char text[N];
    constexpr FieldNameText(const char (&s)[N]) { std::copy_n(s, N, text); }
    constexpr std::string_view view() const { return {text, N - 1}; }
};

//! A field name known when the program is built. A look-up by it remembers the field it
//! found for as long as the table's fields stay the same, so a calculation that asks for
//! the same names pass after pass finds them by one comparison.
template <FieldNameText S> struct FieldName {
    static constexpr std::string_view text = S.view();
    constexpr operator std::string_view() const { return text; }
};

namespace literals {

//! "uit_werk_belasting"_field: the name as a FieldName.
template <FieldNameText S> constexpr FieldName<S> operator""_field() {
    return {};
}

} // namespace literals

} // namespace zrn::ds
