/*
 * Text helpers for the table files. They lowercase and compare text, trim spaces and tabs, count
 * and cut UTF-8 characters, check UTF-8, read and write numbers independently of the program's
 * number format, and split semicolon lists. The functions share no state. Trim is the first step
 * of the number parsers and of SplitNames.
 */
#include "dataset/TextUtil.h"

#include "dataset/PlainDecimal.h"
#include "rtl/TextCompare.h"

#include <cstring>

#include <charconv>
#include <cmath>

namespace zrn::ds::text {

namespace {
// Only ASCII A–Z changes, so the bytes of multi-byte UTF-8 characters pass through untouched.
char LowerChar(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
} // namespace

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = LowerChar(c);
    return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return rtl::SameText(a, b);
}

bool StartsWith(std::string_view s, std::string_view prefix, bool ignoreCase) {
    if (prefix.size() > s.size())
        return false;
    return ignoreCase ? EqualsIgnoreCase(s.substr(0, prefix.size()), prefix)
                      : s.substr(0, prefix.size()) == prefix;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// A character is counted at each byte that is not a continuation byte (10xxxxxx): "é" (C3 A9)
// counts once.
int CharCount(std::string_view s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

// Cuts at the byte where character chars+1 begins. For "aé b" with chars 2, the space at byte 3 is
// that character, so the result is "aé". Text that is short enough, or chars <= 0, comes back
// unchanged.
std::string CutToChars(std::string s, int chars) {
    if (chars <= 0)
        return s;
    int n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (n == chars) {
                s.resize(i);
                return s;
            }
            ++n;
        }
    }
    return s;
}

bool IsValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        // Runs of plain ASCII, the bulk of every table file, are passed 32 bytes at a time,
        // then eight.
        while (i + 32 <= s.size()) {
            unsigned long long w[4];
            std::memcpy(w, s.data() + i, 32);
            if ((w[0] | w[1] | w[2] | w[3]) & 0x8080808080808080ull)
                break;
            i += 32;
        }
        while (i + 8 <= s.size()) {
            unsigned long long w;
            std::memcpy(&w, s.data() + i, 8);
            if (w & 0x8080808080808080ull)
                break;
            i += 8;
        }
        if (i >= s.size())
            break;
        unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        unsigned int cp = 0;
        // The fast loops stop at the first word holding a high bit, so the byte here may still be
        // ASCII. It is passed singly, and the loop then returns to whole words.
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The lead byte and its continuation bytes would run past the end of the text.
        if (i + extra >= s.size())
            return false;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) ||
            (extra == 3 && cp < 0x10000) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

// The sign is taken off because std::from_chars accepts no '+'. from_chars must consume all that
// remains. Out-of-range input, inf and nan all give nullopt.
std::optional<double> ParseFileNumber(std::string_view s) {
    s = Trim(s);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return std::nullopt;
    if (auto v = plain::ExactValue(plain::ReadPlainDecimal(s)))
        return v;
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<long long> ParseFileInteger(std::string_view s) {
    s = Trim(s);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return std::nullopt;
    if (auto v = plain::WholeValue(plain::ReadPlainDecimal(s)))
        return v;
    long long v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // A value outside long long makes from_chars report result_out_of_range, so it is refused
    // rather than wrapped.
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return v;
}

// std::to_chars gives the shortest text that reads back as the same double, with '.' whatever the
// locale. 64 bytes hold any such form.
std::string FileNumber(double value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, end);
}

std::vector<std::string> SplitNames(std::string_view names) {
    std::vector<std::string> out;
    size_t start = 0;
    // The loop runs while start <= size, so the part after the last ';' is read too. Empty parts
    // are dropped: "a; ;b;" gives {"a", "b"}, and "" gives an empty list.
    while (start <= names.size()) {
        size_t semi = names.find(';', start);
        if (semi == std::string_view::npos)
            semi = names.size();
        std::string_view part = Trim(names.substr(start, semi - start));
        if (!part.empty())
            out.emplace_back(part);
        start = semi + 1;
    }
    return out;
}

} // namespace zrn::ds::text
