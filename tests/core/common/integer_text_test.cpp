/*
 * Tests the text-to-integer parsers: parse_int32 over a table of accepted and rejected texts,
 * parse_int64 at the edges of its range, and int32_or, which returns its fallback when the text is
 * not an integer.
 */
#include "core/common/integer_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace tessaril {
namespace {

struct Int32Case {
    const char* text;
    std::optional<std::int32_t> expected;
};

// Prints a row by its text when GoogleTest reports a failure.
void PrintTo(const Int32Case& c, std::ostream* out)
{
    *out << '"' << c.text << '"';
}

class ParseInt32 : public testing::TestWithParam<Int32Case> {};

TEST_P(ParseInt32, ReadsOnlyWholeIntegersInRange)
{
    EXPECT_EQ(parse_int32(GetParam().text), GetParam().expected);
}

// $BAC0 and 47808 are the same value, and hex takes a sign only before its prefix, as in -$10 =
// -16. The minimum is written -2147483647 - 1 because the literal 2147483648 does not fit an int.
// $80000000 is 2147483648 and is rejected rather than read as a negative two's-complement value.
INSTANTIATE_TEST_SUITE_P(Table, ParseInt32, testing::Values(
    Int32Case{"0", 0}, Int32Case{"47808", 47808}, Int32Case{"+12", 12}, Int32Case{"-12", -12},
    Int32Case{"007", 7},
    Int32Case{"$BAC0", 0xBAC0}, Int32Case{"$bac0", 0xBAC0}, Int32Case{"0xBAC0", 0xBAC0},
    Int32Case{"0XbAc0", 0xBAC0}, Int32Case{"-$10", -16}, Int32Case{"-0x10", -16},
    Int32Case{"2147483647", 2147483647}, Int32Case{"-2147483648", -2147483647 - 1},
    Int32Case{"$7FFFFFFF", 2147483647},
    // Outside the signed 32-bit range is not an integer.
    Int32Case{"2147483648", std::nullopt}, Int32Case{"-2147483649", std::nullopt},
    Int32Case{"$FFFFFFFF", std::nullopt}, Int32Case{"$80000000", std::nullopt},
    // Not integers at all.
    Int32Case{"", std::nullopt}, Int32Case{" 1", std::nullopt}, Int32Case{"1 ", std::nullopt},
    Int32Case{"1 2", std::nullopt}, Int32Case{"$", std::nullopt}, Int32Case{"0x", std::nullopt},
    Int32Case{"-", std::nullopt}, Int32Case{"+-1", std::nullopt}, Int32Case{"--1", std::nullopt},
    Int32Case{"$-1", std::nullopt}, Int32Case{"0x+1", std::nullopt}, Int32Case{"12a", std::nullopt},
    Int32Case{"$G1", std::nullopt}, Int32Case{"1.5", std::nullopt}, Int32Case{"1e3", std::nullopt},
    Int32Case{"y", std::nullopt}));

TEST(ParseInt64, CoversTheSigned64BitRange)
{
    EXPECT_EQ(parse_int64("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(parse_int64("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(parse_int64("$7FFFFFFFFFFFFFFF"), INT64_MAX);
    EXPECT_EQ(parse_int64("4294967296"), 4294967296LL);
    EXPECT_EQ(parse_int64("9223372036854775808"), std::nullopt);
    EXPECT_EQ(parse_int64("$FFFFFFFFFFFFFFFF"), std::nullopt);
    // Twenty-three digits lie far past INT64_MAX, and the parser gives nothing rather than a
    // wrapped value.
    EXPECT_EQ(parse_int64("99999999999999999999999"), std::nullopt);
}

TEST(Int32Or, TakesTheFallbackForTextThatIsNotAnInteger)
{
    EXPECT_EQ(int32_or("$10", 5), 16);
    EXPECT_EQ(int32_or("abc", 5), 5);
    EXPECT_EQ(int32_or("", -1), -1);
}

} // namespace
} // namespace tessaril
