#include "core/common/published_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tessaril {
namespace {

struct FieldCase {
    const char* text;
    std::optional<char32_t> breaking;
};

TEST(PublishedText, FieldBreakingCharacters)
{
    const FieldCase cases[] = {
        {"Boiler 3", std::nullopt},
        {"Z\u00E4hler \u20AC \U0001F600", std::nullopt}, // not safe on the device, but safe in a field
        {"semi;colon", U';'},
        {"two\r\nlines", U'\r'},
        {"tab\there", U'\t'},
        {"del\x7F", U'\x7F'},
        {"c1\u0085next line", U'\u0085'},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(field_breaking_character(c.text), c.breaking) << c.text;
    EXPECT_EQ(field_breaking_character(std::string("nul\0x", 5)), U'\0');
}

// The device keeps the low byte of each UTF-16 unit and ends a name at a zero byte.
TEST(PublishedText, CharactersTheDeviceStoresAsAZeroByte)
{
    const FieldCase cases[] = {
        {"Boiler \u00FF\u20AC\u0416", std::nullopt},
        {"ab\u0100cd", U'\u0100'},
        {"\u0400\u0100", U'\u0400'},            // the first one
        {"x\U0001F600", U'\U0001F600'},          // the low surrogate DE00
        {"\U00010000", U'\U00010000'},           // the high surrogate D800
        {"\U0001F601", std::nullopt},             // D83D DE01
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zero_byte_character(c.text), c.breaking) << c.text;
    EXPECT_EQ(zero_byte_character(std::string("nul\0x", 5)), U'\0');
}

TEST(PublishedText, VisibleTextShowsControlsOnOneLine)
{
    EXPECT_EQ(visible_text("two\r\nlines\tand\x7F"), "two\u240D\u240Alines\u2409and\u2421");
    EXPECT_EQ(visible_text("next\u0085line \u20AC\U0001F600"), "next\uFFFDline \u20AC\U0001F600");
}

TEST(PublishedText, CharacterNames)
{
    EXPECT_EQ(character_name(U';'), "';'");
    EXPECT_EQ(character_name(U'\r'), "U+000D");
    EXPECT_EQ(character_name(U'\u0085'), "U+0085");
}

struct FormsCase {
    const char* name;
    const char* device;
    const char* ede;
};

TEST(PublishedText, FormsOfNamesOutsideLatin1)
{
    const FormsCase cases[] = {
        {"\u20ACuro", "\u00ACuro", "\u20ACuro"},              // the euro sign's low byte is 0xAC
        {"\u0416", "\u2416", "?"},                          // a Cyrillic letter's low byte is a control
        {"\U0001F600", "=", "?"},                          // an emoji: two units, the second's low byte zero ends the name
        {"ab\u0100cd", "ab", "ab?cd"},                      // the device ends a name at its zero byte
        {"\u0152uvre", "R" "uvre", "\u0152uvre"},           // in Windows-1252 but not in ISO 8859-1
    };
    for (const auto& c : cases) {
        const auto forms = differing_published_forms(c.name);
        ASSERT_TRUE(forms) << c.name;
        EXPECT_EQ(forms->device, c.device) << c.name;
        EXPECT_EQ(forms->ede, c.ede) << c.name;
    }
}

TEST(PublishedText, NamesWithinLatin1HaveOneForm)
{
    for (const char* name : {"Boiler", "Z\u00E4hler \u00B0C", "\u00FF\u00A0", ""})
        EXPECT_FALSE(differing_published_forms(name)) << name;
}

} // namespace
} // namespace tessaril
