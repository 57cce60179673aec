/*
 * Checks the conversions between UTF-8, CP1252, UTF-16 and the low-byte form, in which each UTF-16
 * unit keeps only its low byte. It covers the "?" that stands in for characters CP1252 cannot hold
 * and the U+FFFD that replaces malformed UTF-8 and lone surrogates.
 */
#include "core/common/text_codec.h"

#include <gtest/gtest.h>

namespace tessaril {
namespace {

TEST(TextCodec, Cp1252RoundTripsEveryByteItCanHold)
{
    // Byte values 1 to 255; the zero byte is not part of the round trip.
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(utf8_to_cp1252(cp1252_to_utf8(all)), all);
}

TEST(TextCodec, Cp1252HighRangeMapsToTheRightCharacters)
{
    EXPECT_EQ(cp1252_to_utf8("\x80"), "\u20AC");
    EXPECT_EQ(cp1252_to_utf8("\xB0" "C"), "\u00B0C");
    EXPECT_EQ(cp1252_to_utf8("m\xB3"), "m\u00B3");
    EXPECT_EQ(utf8_to_cp1252("\u2122"), "\x99");
    EXPECT_EQ(utf8_to_cp1252("\u0100"), "?");
    EXPECT_EQ(utf8_to_cp1252("a\xFF" "b"), "a?b");
}

TEST(TextCodec, LowBytesKeepTheLowByteOfEachUtf16Unit)
{
    EXPECT_EQ(utf8_to_low_bytes("Boiler"), "Boiler");
    EXPECT_EQ(utf8_to_low_bytes("\u00E8"), "\xE8");
    EXPECT_EQ(utf8_to_low_bytes("\u20AC"), "\xAC");
    // A character outside the basic plane is two UTF-16 units, so two bytes.
    EXPECT_EQ(utf8_to_low_bytes("\U0001F600"), std::string("\x3D\x00", 2));
}

TEST(TextCodec, Utf16ConversionsAreInverse)
{
    const std::string text = "Z\u00E4hler \u20AC \U0001F600";
    EXPECT_EQ(utf16_to_utf8(utf8_to_utf16(text)), text);
    // Z, ä, h, l, e, r and the two spaces and euro sign are one unit each, and the emoji is two: 9
    // + 2 = 11.
    EXPECT_EQ(utf16_length(text), 11u);
    EXPECT_EQ(utf16_to_utf8(u"\xD800"), "\uFFFD");
}

TEST(TextCodec, MalformedUtf8BecomesReplacementCharacters)
{
    // A cut-off two-byte lead gives one U+FFFD but a cut-off three-byte sequence gives two, while
    // the overlong two-byte form and the encoded surrogate each give just one.
    EXPECT_EQ(utf8_to_utf16("\xC3"), u"\uFFFD");
    EXPECT_EQ(utf8_to_utf16("\xE2\x82"), u"\uFFFD\uFFFD");
    EXPECT_EQ(utf8_to_utf16("\xC0\x80"), u"\uFFFD");
    EXPECT_EQ(utf8_to_utf16("\xED\xA0\x80"), u"\uFFFD");
}

} // namespace
} // namespace tessaril
