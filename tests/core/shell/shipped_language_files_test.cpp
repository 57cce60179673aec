// The language files delivered beside the program: English.lng is the built-in
// catalogue written out, Italiano.lng a translation that fits the same windows.

#include "core/common/safe_file.h"
#include "core/shell/catalogue.h"
#include "core/shell/catalogue_defaults.h"
#include "core/shell/language_file.h"
#include "core/shell/language_file_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <vector>

namespace tessaril {
namespace {

const std::filesystem::path kLanguageDir =
    std::filesystem::path(TESSARIL_SOURCE_DIR) / "apps" / "tessaril" / "LANGUAGE";

std::vector<LanguageEntry> built_in_entries()
{
    std::vector<LanguageEntry> entries;
    for (const auto& row : catalogue_defaults())
        entries.push_back({row.number, std::string(row.text)});
    return entries;
}

// English.lng is generated from the built-in texts. Run the test with
// TESSARIL_UPDATE_LANGUAGE=1 to write it again after changing those texts.
TEST(ShippedLanguageFiles, EnglishIsTheBuiltInCatalogue)
{
    const auto expected = language_file_text(built_in_entries(), "English: the built-in texts");
    ASSERT_TRUE(expected) << expected.error();
    const auto file = kLanguageDir / "English.lng";
    if (std::getenv("TESSARIL_UPDATE_LANGUAGE")) {
        ASSERT_TRUE(write_file_safely(file, *expected));
    }
    const auto shipped = read_whole_file(file);
    ASSERT_TRUE(shipped) << shipped.error();
    EXPECT_TRUE(*shipped == *expected)
        << file << " differs from the built-in texts; regenerate it with TESSARIL_UPDATE_LANGUAGE=1";
}

// Lines of a language file that set an entry, in file order.
std::vector<LanguageEntry> entries_of(const std::filesystem::path& file)
{
    const auto bytes = read_whole_file(file);
    EXPECT_TRUE(bytes) << bytes.error();
    std::vector<LanguageEntry> entries;
    const std::string text = bytes ? decode_language_bytes(*bytes) : std::string();
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view line(text.data() + start, end - start);
        if (line.starts_with("STR")) {
            const auto entry = parse_language_line(line);
            EXPECT_TRUE(entry) << "line not read: " << line;
            if (entry)
                entries.push_back(*entry);
        }
        start = end + 1;
    }
    return entries;
}

bool blank_at(const std::string& text, bool front)
{
    return !text.empty() && (front ? text.front() : text.back()) == ' ';
}

// Texts the windows join with other texts keep the blanks at their ends, and every
// entry translated is one the configurator has.
TEST(ShippedLanguageFiles, ItalianTranslatesKnownEntriesAndKeepsTheirBlanks)
{
    const Catalogue english;
    std::set<int> seen;
    for (const auto& entry : entries_of(kLanguageDir / "Italiano.lng")) {
        SCOPED_TRACE("entry " + std::to_string(entry.number));
        EXPECT_TRUE(seen.insert(entry.number).second) << "translated twice";
        const std::string& original = english.text(entry.number);
        ASSERT_NE(original, " ") << "no such entry in the configurator";
        EXPECT_EQ(blank_at(entry.text, true), blank_at(original, true)) << '"' << entry.text << '"';
        EXPECT_EQ(blank_at(entry.text, false), blank_at(original, false)) << '"' << entry.text << '"';
    }

    // The main window, New, Open (with its recovery from images), Software Options,
    // the two update dialogs, Set Communication, the network editor with its two
    // dialogs, the broadcast table and the configuration report are translated whole.
    const std::vector<std::pair<int, int>> translated = {
        {0, 22}, {25, 89}, {106, 106}, {123, 141}, {198, 218}, {220, 235}, {237, 237},
        {241, 242}, {266, 350}, {1041, 1043}, {1049, 1056}, {1072, 1076}, {1152, 1153},
        {1228, 1228}, {1277, 1279}, {1919, 1921}, {1981, 1996}, {2100, 2191}, {2316, 2316},
        {2337, 2338}, {2344, 2344}, {2400, 2410}, {2460, 2511}};
    for (const auto& [from, to] : translated)
        for (int number = from; number <= to; ++number)
            if (english.text(number) != " ") {
                EXPECT_TRUE(seen.contains(number)) << "entry " << number << " not translated";
            }
}

TEST(ShippedLanguageFiles, FlagPicturesAreDelivered)
{
    for (const char* name : {"English.bmp", "Italiano.bmp", "DefaultFlag.bmp"}) {
        const auto bytes = read_whole_file(kLanguageDir / name);
        ASSERT_TRUE(bytes) << bytes.error();
        EXPECT_TRUE(bytes->starts_with("BM")) << name;
    }
}

} // namespace
} // namespace tessaril
