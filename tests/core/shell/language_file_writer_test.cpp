/*
 * Checks language_file_text, which turns numbered entries into the text of a language file. A
 * round trip through apply_language_bytes must give back every text exactly, and texts the line
 * format cannot hold must be refused with an error naming the entry.
 */
#include "core/shell/language_file_writer.h"

#include "core/shell/catalogue.h"

#include <gtest/gtest.h>

#include <vector>

namespace tessaril {
namespace {

// Every text written must come back unchanged when the file is read.
TEST(LanguageFileWriter, TextsComeBackUnchanged)
{
    // The texts test the reader's trimming rules: leading and trailing blanks, a further "=",
    // inner quotes, a doubled ampersand, non-ASCII letters, and an empty text.
    const std::vector<LanguageEntry> entries = {
        {0, "Begin"},
        {9, "None Configuration Opened "},
        {128, " BACnet "},
        {44, " / "},
        {23, " "},
        {291, "Nodes     "},
        {5, "a = b"},
        {332, "Error!! The Dimension must be \"Variable Length\""},
        {1228, "Scan && Decode"},
        {40, "Lingua à è ù"},
        {7, ""},
    };
    const auto text = language_file_text(entries, "Test");
    ASSERT_TRUE(text) << text.error();

    Catalogue catalogue;
    for (const auto& entry : entries)
        ASSERT_TRUE(catalogue.replace(entry.number, "unset"));
    // The count returned must equal the number of entries, so even the empty entry 7 has to be
    // written as a line the reader applies, which a bare empty value would not be.
    EXPECT_EQ(apply_language_bytes(catalogue, *text), static_cast<int>(entries.size()));
    for (const auto& entry : entries)
        EXPECT_EQ(catalogue.text(entry.number), entry.text) << "entry " << entry.number;
}

TEST(LanguageFileWriter, RefusesTextsNoLineCanCarry)
{
    // A line break splits the line, a pilcrow cuts the value, and "/#/" starts a comment, so a
    // reader could not get any of these texts back.
    for (const char* text : {"two\r\nlines", "a \xC2\xB6 b", "text /#/ more"}) {
        const std::vector<LanguageEntry> entries = {{1, "fine"}, {17, text}};
        const auto written = language_file_text(entries, "Test");
        ASSERT_FALSE(written) << text;
        EXPECT_NE(written.error().find("entry 17"), std::string::npos) << written.error();
    }
}

} // namespace
} // namespace tessaril
