/*
 * Checks parse_dotted_quad against a table of texts, with blanks kept or trimmed, each expected to
 * give four octets or nothing; it also checks split_dotted_quad and the is_octet range check.
 */
#include "core/common/dotted_quad.h"

#include <gtest/gtest.h>

#include <ostream>

namespace tessaril {
namespace {

using Octets = std::array<std::uint8_t, 4>;

struct QuadCase {
    const char* text;
    QuadBlanks blanks;
    std::optional<Octets> expected;
};

// Lets GoogleTest name a failing row by its text and blank mode.
void PrintTo(const QuadCase& c, std::ostream* out)
{
    *out << '"' << c.text << (c.blanks == QuadBlanks::Trimmed ? "\" trimmed" : "\"");
}

class DottedQuad : public testing::TestWithParam<QuadCase> {};

TEST_P(DottedQuad, AcceptsExactlyFourOctets)
{
    EXPECT_EQ(parse_dotted_quad(GetParam().text, GetParam().blanks), GetParam().expected);
}

constexpr auto K = QuadBlanks::Kept;
constexpr auto T = QuadBlanks::Trimmed;

// Octets take the same hex prefixes as integers, so $C0 reads as 192 and 0x1 as 1. With blanks
// kept, any space rejects the text; trimming strips spaces around each part but still needs four
// numeric parts.
INSTANTIATE_TEST_SUITE_P(Table, DottedQuad, testing::Values(
    QuadCase{"192.168.1.125", K, Octets{192, 168, 1, 125}},
    QuadCase{"0.0.0.0", K, Octets{0, 0, 0, 0}},
    QuadCase{"255.255.255.0", K, Octets{255, 255, 255, 0}},
    QuadCase{"$C0.168.0x1.1", K, Octets{192, 168, 1, 1}},
    QuadCase{"192.168.1.300", K, std::nullopt},
    QuadCase{"192.168.1", K, std::nullopt},
    QuadCase{"192.168.1.1.1", K, std::nullopt},
    QuadCase{"192..1.1", K, std::nullopt},
    QuadCase{"192.168.1.", K, std::nullopt},
    QuadCase{"-1.0.0.0", K, std::nullopt},
    QuadCase{"", K, std::nullopt},
    QuadCase{"y", K, std::nullopt},
    QuadCase{" 192.168.1.1", K, std::nullopt},
    QuadCase{"192. 168.1.1", K, std::nullopt},
    QuadCase{" 192 . 168 . 1 . 1 ", T, Octets{192, 168, 1, 1}},
    QuadCase{"10.0.0.x", T, std::nullopt},
    QuadCase{"10.0.0", T, std::nullopt}));

TEST(DottedQuad, SplitKeepsAnExtraDotInTheFourthPart)
{
    // Splitting stops after three dots, so the fifth part rides in the fourth, and only the octet
    // check rejects five parts.
    const auto parts = split_dotted_quad("1.2.3.4.5");
    ASSERT_TRUE(parts);
    EXPECT_EQ((*parts)[3], "4.5");
}

TEST(DottedQuad, OctetRange)
{
    EXPECT_TRUE(is_octet("0"));
    EXPECT_TRUE(is_octet("255"));
    EXPECT_TRUE(is_octet("$FF"));
    EXPECT_FALSE(is_octet("256"));
    EXPECT_FALSE(is_octet("-1"));
    EXPECT_FALSE(is_octet(""));
}

} // namespace
} // namespace tessaril
