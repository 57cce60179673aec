/*
 * Checks the text helpers for decoded readings. Format_Value prints a long double in a general
 * format with 15 significant digits: plain from 0.0001 up to below 10^15, and as digits, E and an
 * exponent outside that range. Format_Decimal does the same for an exact mantissa times a power of
 * ten. Two_Digits pads date and time parts, and Date_Text turns the bytes of a date field into
 * text for the field code and byte count it expects.
 */
#include "core/scan/value_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace tessaril {
namespace {

struct FormatCase {
    long double value;
    const char* text;
};

void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.text; }

class FormatValue : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatValue, GeneralFormatWithFifteenDigits)
{
    // Ties round away from zero for both signs, and the exponent form has neither a plus sign nor
    // leading zeros, as 1E-5 and 1E20 show.
    EXPECT_EQ(Format_Value(GetParam().value), GetParam().text);
}

// 0.1 + 0.2 is the double 0.30000000000000004, which rounds to 0.3 at 15 digits; 2/3 rounds its
// 16th digit, a 6, up to ...667.
INSTANTIATE_TEST_SUITE_P(Table, FormatValue, testing::Values(
    FormatCase{0, "0"},
    FormatCase{1234, "1234"},
    FormatCase{12345.0L / 1000, "12.345"},
    FormatCase{1234.0L / 1000, "1.234"},
    FormatCase{-234, "-234"},
    FormatCase{-234.0L / 1000, "-0.234"},
    FormatCase{1.0L / 3, "0.333333333333333"},
    FormatCase{2.0L / 3, "0.666666666666667"},
    FormatCase{-2.0L / 3, "-0.666666666666667"},
    FormatCase{0.1 + 0.2, "0.3"},
    // Plain notation from 0.0001 up to below 10^15.
    FormatCase{0.0001L, "0.0001"},
    FormatCase{0.00012345L, "0.00012345"},
    FormatCase{0.00001L, "1E-5"},
    FormatCase{999999999999999.0L, "999999999999999"},
    FormatCase{1e15L, "1E15"},
    FormatCase{1e20L, "1E20"},
    FormatCase{1.5e-10L, "1.5E-10"},
    FormatCase{-1.5e-10L, "-1.5E-10"},
    FormatCase{123456789e20L, "1.23456789E28"},
    // Rounding to 15 digits: a tie goes away from zero, and a carry may reach the
    // next power of ten.
    FormatCase{123456789012344.5L, "123456789012345"},
    FormatCase{-123456789012344.5L, "-123456789012345"},
    FormatCase{0.1234567890123445L, "0.123456789012345"},
    FormatCase{999999999999999.5L, "1E15"},
    FormatCase{0.99999999999999999L, "1"},
    FormatCase{std::numeric_limits<long double>::infinity(), "INF"},
    FormatCase{-std::numeric_limits<long double>::infinity(), "-INF"},
    FormatCase{std::numeric_limits<long double>::quiet_NaN(), "NAN"}));

struct DecimalCase {
    std::int64_t mantissa;
    int exponent;
    const char* text;
};

void PrintTo(const DecimalCase& c, std::ostream* out) { *out << c.text; }

class FormatDecimal : public testing::TestWithParam<DecimalCase> {};

TEST_P(FormatDecimal, RoundsTheExactDecimal)
{
    // 123456789012345678 x 10^-20 is 0.00123456789012345678; its first 15 digits end in 345 and
    // the next digit is 6, so the text ends in 346.
    EXPECT_EQ(Format_Decimal(GetParam().mantissa, GetParam().exponent), GetParam().text);
}

// The int64 minimum is -9223372036854775808: the 15 digits 922337203685477 followed by 5808 round
// up to ...478, and the size 10^18 takes it past the plain range. 9999999999999995 x 10^-1 rounds
// its tie up and carries to 10^15, printed as 1E15.
INSTANTIATE_TEST_SUITE_P(Table, FormatDecimal, testing::Values(
    DecimalCase{0, 5, "0"},
    DecimalCase{12345, -3, "12.345"},
    DecimalCase{-234, 0, "-234"},
    DecimalCase{100, -2, "1"},
    DecimalCase{120, 3, "120000"},
    DecimalCase{1, -4, "0.0001"},
    DecimalCase{1, -5, "1E-5"},
    DecimalCase{15, -11, "1.5E-10"},
    DecimalCase{1, 14, "100000000000000"},
    DecimalCase{1, 15, "1E15"},
    DecimalCase{1, 20, "1E20"},
    DecimalCase{999999999999999, 0, "999999999999999"},
    DecimalCase{1234567890123445, -1, "123456789012345"},
    DecimalCase{1234567890123444, -1, "123456789012344"},
    DecimalCase{-1234567890123445, -1, "-123456789012345"},
    DecimalCase{9999999999999995, -1, "1E15"},
    DecimalCase{123456789012345678, -20, "0.00123456789012346"},
    DecimalCase{std::numeric_limits<std::int64_t>::min(), 0, "-9.22337203685478E18"}));

TEST(TwoDigits, PadsOneDigitOnly)
{
    // Only values below 10 are padded; wider ones, such as the year 124 from a type G date, keep
    // all their digits.
    EXPECT_EQ(Two_Digits(0), "00");
    EXPECT_EQ(Two_Digits(7), "07");
    EXPECT_EQ(Two_Digits(24), "24");
    EXPECT_EQ(Two_Digits(124), "124");
}

TEST(DateText, EmptyForOtherFieldsOrTooFewBytes)
{
    // 1E 0A give minute 30 and hour 10 from their low bits, and 8F 2C give the type G date
    // 15/12/20; field code 4 reads these four bytes, code 5 gives empty text, and three bytes are
    // too few for code 4.
    const std::uint8_t bytes[] = {0x1E, 0x0A, 0x8F, 0x2C, 0, 0};
    EXPECT_EQ(Date_Text(4, bytes), "15/12/20 10:30");
    EXPECT_EQ(Date_Text(5, bytes), "");
    EXPECT_EQ(Date_Text(4, std::span(bytes, 3)), "");
}

} // namespace
} // namespace tessaril
