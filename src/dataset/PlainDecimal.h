#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// The plain decimals of table files, read inline: a table file holds thousands of them.
namespace zrn::ds::text {

namespace plain {

// The digits of a plain decimal ("-12", "0.75"): how most numbers of a table file are written.
struct PlainDecimal {
    bool negative = false;
    unsigned long long digits = 0; // all digits as one whole number
    int fractionDigits = 0;
};

// Reads an optional "-", digits and an optional "." followed by digits, at most 18 digits in
// all, from p up to where atEnd says the text ends; none for anything else.
template <class AtEnd>
inline std::optional<PlainDecimal> ReadPlainDecimal(const char* p, AtEnd atEnd) {
    auto isDigit = [&](const char* q) { return !atEnd(q) && static_cast<unsigned>(*q - '0') < 10; };
    PlainDecimal d;
    if (!atEnd(p) && *p == '-') {
        d.negative = true;
        ++p;
    }
    const char* const start = p;
    unsigned long long digits = 0; // may wrap past 18 digits, which are refused below
    while (isDigit(p))
        digits = digits * 10 + static_cast<unsigned>(*p++ - '0');
    if (p == start)
        return std::nullopt;
    ptrdiff_t count = p - start;
    if (!atEnd(p) && *p == '.') {
        const char* const fraction = ++p;
        while (isDigit(p))
            digits = digits * 10 + static_cast<unsigned>(*p++ - '0');
        if (p == fraction)
            return std::nullopt;
        d.fractionDigits = static_cast<int>(p - fraction);
        count += p - fraction;
    }
    if (!atEnd(p) || count > 18)
        return std::nullopt;
    d.digits = digits;
    return d;
}

inline std::optional<PlainDecimal> ReadPlainDecimal(std::string_view s) {
    const char* const end = s.data() + s.size();
    return ReadPlainDecimal(s.data(), [end](const char* q) { return q == end; });
}

inline std::optional<PlainDecimal> ReadPlainDecimal(const char* s) {
    return ReadPlainDecimal(s, [](const char* q) { return *q == '\0'; });
}

// Digits and a power of ten that are both exact in a double divide to the correctly rounded
// value, the one from_chars gives.
inline std::optional<double> ExactValue(const std::optional<PlainDecimal>& d) {
    if (!d || d->digits > (1ull << 53) || d->fractionDigits > 22)
        return std::nullopt;
    static constexpr double Powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const double v = static_cast<double>(d->digits) / Powers[d->fractionDigits];
    return d->negative ? -v : v;
}

inline std::optional<long long> WholeValue(const std::optional<PlainDecimal>& d) {
    if (!d || d->fractionDigits != 0)
        return std::nullopt;
    return d->negative ? -static_cast<long long>(d->digits) : static_cast<long long>(d->digits);
}

} // namespace plain

//! The plain numbers of ParseFileNumber and ParseFileInteger ("-12", "0.75": no blanks, no
//! "+", no exponent, at most 18 digits) read from a NUL-terminated text, without measuring
//! it first; none for any other text, which those two may still read.
inline std::optional<double> ParsePlainNumber(const char* s) {
    return plain::ExactValue(plain::ReadPlainDecimal(s));
}
inline std::optional<long long> ParsePlainInteger(const char* s) {
    return plain::WholeValue(plain::ReadPlainDecimal(s));
}

} // namespace zrn::ds::text
