/*
 * Checks the text-to-number readers against std::from_chars. ParseFileNumber must give the same
 * double bit for bit on plain decimals, and ParsePlainNumber and ParsePlainInteger are shortcuts
 * that take only a narrow plain form, declining anything they cannot read exactly. The File
 * readers also take a plus sign, an exponent, a leading point and surrounding spaces.
 */
#include "dataset/PlainDecimal.h"
#include "dataset/TextUtil.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

using namespace zrn::ds;

namespace {

// The result of from_chars is not checked, so an unreadable text would give 0; every text in the
// plain list is readable.
double FromChars(std::string_view s) {
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

// Compares bit patterns rather than values, so 0 and -0 count as different, and so does a result
// off by one unit in the last place.
bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

// Plain decimals take a shortcut; it must give the very double from_chars gives, and leave
// to from_chars whatever it cannot read exactly.
TEST(FileNumbers, PlainDecimalsReadAsFromCharsReadsThem) {
    const char* const plain[] = {"0",
                                 "-0",
                                 "0.1",
                                 "0.3",
                                 "2.675",
                                 "-5.25",
                                 "65.1",
                                 "9007199254740992",
                                 "9007199254740993",
                                 "123456789012345678",
                                 "0.0000000000000000000001",
                                 "1.00000000000000000000001",
                                 "0.1000000000000000055511151231257827"};
    for (const char* s : plain) {
        const double expected = FromChars(s);
        auto read = text::ParseFileNumber(s);
        ASSERT_TRUE(read) << s;
        EXPECT_TRUE(SameBits(*read, expected)) << s;
        // The shortcut may decline any text, but whenever it answers it must give exactly the
        // double from_chars gives.
        if (auto shortcut = text::ParsePlainNumber(s)) {
            EXPECT_TRUE(SameBits(*shortcut, expected)) << s;
        }
    }
    EXPECT_TRUE(std::signbit(*text::ParsePlainNumber("-0")));
    // 9007199254740993 is 2^53 + 1, which no double holds exactly, so the shortcut must decline it
    // while ParseFileNumber still rounds it as from_chars does.
    EXPECT_FALSE(text::ParsePlainNumber("9007199254740993")); // not exact in a double

    for (const char* s : {"1e3", ".5", "5.", "+1", " 1", "1 ", "--1", "-", "", "1.2.3", "0x10"})
        EXPECT_FALSE(text::ParsePlainNumber(s)) << s;
    EXPECT_EQ(text::ParseFileNumber(" +1e3 "), 1000.0);
    EXPECT_EQ(text::ParseFileNumber(".5"), 0.5);
    EXPECT_FALSE(text::ParseFileNumber("1.2.3"));

    EXPECT_EQ(text::ParsePlainInteger("-0"), 0);
    EXPECT_EQ(text::ParsePlainInteger("999999999999999999"), 999999999999999999LL);
    EXPECT_FALSE(text::ParsePlainInteger("12.0"));
    // Nineteen digits fit in a 64-bit integer, but the shortcut stops at eighteen and the File
    // reader takes the rest.
    EXPECT_FALSE(text::ParsePlainInteger("1234567890123456789")); // beyond the shortcut
    EXPECT_EQ(text::ParseFileInteger("1234567890123456789"), 1234567890123456789LL);
    // The File reader takes the full signed 64-bit range: the lowest value is read, and one past
    // the highest is refused.
    EXPECT_EQ(text::ParseFileInteger("-9223372036854775808"), INT64_MIN);
    EXPECT_FALSE(text::ParseFileInteger("9223372036854775808"));
    EXPECT_FALSE(text::ParseFileInteger("12.0"));
    EXPECT_EQ(text::ParseFileInteger(" +7 "), 7);
}
