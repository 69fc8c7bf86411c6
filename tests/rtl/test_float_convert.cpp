/*
 * Tests the number conversions: writing a double in general form, reading text with the program's
 * decimal separator, rounding halves to even, and the fixed point format used for files. Each case
 * sets its own separator through SettingsGuard, which puts the previous format back when it goes
 * out of scope, so one case cannot leave a decimal comma behind for the next case or test. Reading
 * errors are checked for both the bool result and the thrown Error, including the key and
 * arguments of the KeyedError.
 */
#include "SettingsGuard.h"

#include "rtl/Error.h"
#include "rtl/KeyedError.h"
#include "rtl/Format.h"
#include "rtl/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace zrn::rtl {
namespace {

// At most fifteen significant digits and no trailing zeros. Negative zero is written as "0". The
// form switches to an exponent from 1e15 upward and below 1e-5, with no plus sign or leading
// zeros. Example: 0.1 + 0.2 is 0.30000000000000004, which rounds to 0.3 at fifteen digits, and 2/3
// rounds its last digit up to 7.
TEST(FloatToStr, GeneralFormWithFifteenDigits) {
    struct Case {
        char decimal;
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {'.', 0.0, "0"},
        {'.', -0.0, "0"},
        {'.', 1.5, "1.5"},
        {'.', -1.5, "-1.5"},
        {'.', 1.0 / 3, "0.333333333333333"},
        {'.', 2.0 / 3, "0.666666666666667"},
        {'.', 0.1 + 0.2, "0.3"},
        {'.', 123456789.125, "123456789.125"},
        {'.', 1e14, "100000000000000"},
        {'.', 999999999999999.0, "999999999999999"},
        {'.', 1e15, "1E15"},
        {'.', -1.5e20, "-1.5E20"},
        {'.', 1e-5, "0.00001"},
        {'.', 1e-6, "1E-6"},
        {'.', 1.5e-7, "1.5E-7"},
        {'.', std::numeric_limits<double>::infinity(), "INF"},
        {'.', -std::numeric_limits<double>::infinity(), "-INF"},
        {',', 1.5, "1,5"},
        {',', 1.5e-7, "1,5E-7"},
        {',', 1234567.0, "1234567"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // The guard lives inside the loop, so each case gets its own separator and the previous
        // format is back before the next case.
        test::SettingsGuard guard(c.decimal);
        EXPECT_EQ(FloatToStr(c.value), c.expected);
    }
}

// Spaces around the number, a sign, a bare leading or trailing point and an exponent are all
// accepted; an underflow such as 1e-400 reads as 0.
TEST(StrToFloat, AcceptsNumbersWithTheSystemSeparator) {
    struct Case {
        char decimal;
        const char* text;
        double expected;
    };
    const Case cases[] = {
        {'.', "1.5", 1.5},   {'.', "  1.5  ", 1.5},  {'.', "-2", -2},   {'.', "+3.25", 3.25},
        {'.', "1e3", 1000},  {'.', "1.5E-2", 0.015}, {'.', ".5", 0.5},  {'.', "5.", 5},
        {'.', " 0 ", 0},     {'.', "1e-400", 0},     {',', "1,5", 1.5}, {',', "-0,25", -0.25},
        {',', "2,5e+1", 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        test::SettingsGuard guard(c.decimal);
        EXPECT_DOUBLE_EQ(StrToFloat(c.text), c.expected);
    }
}

// Rejected: a leading tab (only spaces are trimmed), thousands separators, the other decimal
// separator, an incomplete exponent, an overflow such as 1e999, hex, inf and nan.
TEST(StrToFloat, RejectsWhatIsNotOneNumber) {
    struct Case {
        char decimal;
        const char* text;
    };
    const Case cases[] = {
        {'.', ""},      {'.', "   "},     {'.', "abc"},   {'.', "1,5"}, {'.', "1,000.5"},
        {'.', "1.5.2"}, {'.', "1.5x"},    {'.', "--1"},   {'.', "+"},   {'.', "-"},
        {'.', "."},     {'.', "1e"},      {'.', "1e+"},   {'.', "e5"},  {'.', "1 5"},
        {'.', "1e999"}, {'.', "0x10"},    {'.', "inf"},   {'.', "nan"}, {'.', "\t1"},
        {',', "1.5"},   {',', "1.000,5"}, {',', "1,5,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        test::SettingsGuard guard(c.decimal);
        // 42 is a marker; if it is unchanged, TryStrToFloat did not write to its output on
        // failure.
        double value = 42;
        EXPECT_FALSE(TryStrToFloat(c.text, value));
        EXPECT_EQ(value, 42) << "a failed read must leave the value alone";
        EXPECT_THROW(StrToFloat(c.text), Error);
    }
}

// The separator message is given only when the text would be a number with the other separator;
// "1,5,0" has two commas, so it gets the general message.
TEST(StrToFloat, TheMessageNamesTheSeparatorToUse) {
    // The text, the program's separator, then the key, its values and the English message.
    const struct {
        const char* text;
        char decimal;
        const char* key;
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {"12,5",
         '.',
         "S_ERR_DECIMAL_SEPARATOR",
         {"12,5", "."},
         "'12,5' is not a valid number: use '.' as the decimal separator"},
        {"12.5",
         ',',
         "S_ERR_DECIMAL_SEPARATOR",
         {"12.5", ","},
         "'12.5' is not a valid number: use ',' as the decimal separator"},
        {"1,5,0",
         '.',
         "S_ERR_NOT_A_NUMBER",
         {"1,5,0"},
         "'1,5,0' is not a valid floating point value"},
        {"abc", ',', "S_ERR_NOT_A_NUMBER", {"abc"}, "'abc' is not a valid floating point value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        test::SettingsGuard guard(c.decimal);
        // Another exception type escapes the try and fails the test, and a call that does not
        // throw reaches ADD_FAILURE.
        try {
            StrToFloat(c.text);
            ADD_FAILURE() << "no error";
        } catch (const KeyedError& e) {
            EXPECT_STREQ(e.what(), c.message);
            EXPECT_EQ(e.key(), c.key);
            EXPECT_EQ(e.args(), c.args);
        }
    }
}

// Fifteen digits cannot hold every double, so the tolerance is relative: 1/3 comes back as
// 0.333333333333333, about 3.3e-16 off, within 3.3e-15.
TEST(StrToFloat, ReadsBackWhatFloatToStrWrites) {
    for (const char decimal : {'.', ','}) {
        test::SettingsGuard guard(decimal);
        for (const double value : {0.1, -2.5, 1.0 / 3, 1e15, 1.5e-7, 123456.789}) {
            SCOPED_TRACE(FloatToStr(value));
            EXPECT_NEAR(StrToFloat(FloatToStr(value)), value, std::fabs(value) * 1e-14);
        }
    }
}

// Ties go to the even neighbour, so 2.5 gives 2 and -2.5 gives -2. Values that are already whole
// stay as they are, such as 1e300 and 2^52 + 1, and NaN passes through.
TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    const struct {
        double value;
        double expected;
    } cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {3.5, 4},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {2.4999, 2},
        {2.5001, 3},
        {3.0, 3},
        {-3.7, -4},
        {1e300, 1e300},
        {4503599627370497.0, 4503599627370497.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(RoundHalfEven(c.value), c.expected);
    }
    EXPECT_TRUE(std::isnan(RoundHalfEven(std::nan(""))));
}

// While a FileNumberFormat lives, the decimal point is '.' and the thousands separator is ','. Its
// end restores the system separators.
TEST(FileNumberFormat, ForcesThePointAndRestoresTheSystemSeparators) {
    test::SettingsGuard guard(',');
    {
        FileNumberFormat fileFormat;
        EXPECT_EQ(FormatSettings().decimalSeparator, '.');
        EXPECT_EQ(FormatSettings().thousandSeparator, ',');
        EXPECT_EQ(FloatToStr(1.5), "1.5");
    }
    EXPECT_EQ(FormatSettings().decimalSeparator, ',');
    EXPECT_EQ(FormatSettings().thousandSeparator, '.');
    // The second block shows that the restore also happens when the scope is left by an exception
    // unwinding.
    try {
        FileNumberFormat fileFormat;
        throw std::runtime_error("reading failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(FormatSettings().decimalSeparator, ',');
    EXPECT_EQ(FormatSettings().thousandSeparator, '.');
}

} // namespace
} // namespace zrn::rtl
