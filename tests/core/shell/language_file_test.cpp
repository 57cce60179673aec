/*
 * Exercises reading language files into a Catalogue: the grammar of "STR<number> = text" lines,
 * the comment mark and pilcrow rules that trim a value, the byte-order mark that chooses between
 * UTF-8, UTF-16 and Windows-1252 decoding, and how load_catalogue picks a file. Line cases go
 * through apply_language_bytes with a UTF-8 mark put in front. Encoding cases build one text in
 * each encoding and expect the same entries. Loading cases use a scratch folder: each load starts
 * again from the built-in texts, the chosen language's file overrides them, and names without a
 * file, or names that are paths, fall back to English.
 */
#include "core/shell/language_file.h"

#include "core/common/text_codec.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

namespace tessaril {
namespace {

// One language file (UTF-8 with a byte-order mark) and what it does to one entry.
struct LineCase {
    // A case's name, the file lines without the mark, the entry read back, and its expected text.
    const char* name;
    std::string_view lines;
    int entry;
    std::string_view expected;
};

// Where a line must be ignored, the expected text is the entry's built-in one ("Begin" for 0,
// "Step 5" for 5), so nothing changed. Worked values: "STR9 = Nessuna /#/ note" gives "Nessuna",
// the text before the first comment mark with trailing blanks dropped. A leading pilcrow is
// removed, a trailing one keeps the blank before it, and one inside cuts the text, so "Lin¶gua"
// gives "Lin". An empty value keeps the earlier text, while a later non-empty line wins.
const LineCase kLineCases[] = {
    {"BlanksAroundEquals", "STR18 = Errore! Progetto non valido", 18,
     "Errore! Progetto non valido"},
    {"NoBlanks", "STR18=Errore", 18, "Errore"},
    {"BlanksAroundNumber", "STR 18 \t= Errore", 18, "Errore"},
    {"LeadingAndTrailingControls", "\t\x01 STR18 = Errore \x1F\t", 18, "Errore"},
    {"NumberPastTheEnd", "STR2600 = x", 2599, " "},
    {"NegativeNumber", "STR-1 = x", 0, "Begin"},
    {"NumberNotAnInteger", "STRx = y", 0, "Begin"},
    {"HexNumberIsNotDecimal", "STR$12 = y\nSTR0x12 = y", 18, "Error! Project not Valid"},
    {"NumberMissing", "STR = y", 0, "Begin"},
    {"LowerCasePrefix", "str5 = y", 5, "Step 5"},
    {"PrefixNotFirst", "x STR5 = y", 5, "Step 5"},
    {"NoEquals", "STR5 y", 5, "Step 5"},
    {"EmptyValueKeepsText", "STR5 =   ", 5, "Step 5"},
    {"NothingBeforeComment", "STR9 = /#/ old text", 9, "None Configuration Opened "},
    {"TextBeforeComment", "STR9 = Nessuna /#/ note", 9, "Nessuna"},
    {"FirstCommentMarkCounts", "STR9 = a /#/ b /#/ c", 9, "a"},
    {"PilcrowsKeepABlank", "STR23 = \xC2\xB6 \xC2\xB6", 23, " "},
    {"PilcrowsKeepBlanksAround", "STR128 = \xC2\xB6 BACnet \xC2\xB6", 128, " BACnet "},
    {"LeadingPilcrowRemoved", "STR40 = \xC2\xB6Lingua", 40, "Lingua"},
    {"InnerPilcrowCuts", "STR40 = Lin\xC2\xB6gua", 40, "Lin"},
    {"TrailingPilcrowKeepsBlank", "STR40 = Lingua \xC2\xB6", 40, "Lingua "},
    {"LonePilcrowEmptiesEntry", "STR40 = \xC2\xB6", 40, ""},
    {"PilcrowAfterComment", "STR40 = \xC2\xB6 Lingua  /#/ x", 40, " Lingua"},
    {"FurtherEqualsBelongToText", "STR5 = a = b", 5, "a = b"},
    {"LaterLineWins", "STR7 = first\nSTR7 = second", 7, "second"},
    {"LaterEmptyLineDoesNotUndo", "STR7 = first\nSTR7 =", 7, "first"},
    {"CrLfLines", "STR1 = a\r\nSTR7 = b\r\n", 7, "b"},
    {"CrLines", "STR1 = a\rSTR7 = b\r", 7, "b"},
    {"BadLinesDoNotStopTheRest", "garbage\nSTR99999999999 = x\nSTR7 = b", 7, "b"},
    {"NonAsciiText", "STR40 = L\xC3\xADngua \xE2\x82\xAC", 40, "L\xC3\xADngua \xE2\x82\xAC"},
};

// Names each line case in gtest output.
void PrintTo(const LineCase& c, std::ostream* out)
{
    *out << c.name;
}

class LanguageLine : public testing::TestWithParam<LineCase> {};

TEST_P(LanguageLine, SetsTheEntryAsTheFormatSays)
{
    Catalogue catalogue;
    // The mark puts the file on the UTF-8 path; without it the bytes would be read as Windows-1252
    // and the non-ASCII case would come out as different text.
    apply_language_bytes(catalogue, "\xEF\xBB\xBF" + std::string(GetParam().lines));
    EXPECT_EQ(catalogue.text(GetParam().entry), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rules, LanguageLine, testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Builds a UTF-16 file: the mark for the chosen byte order, then each code unit from utf8_to_utf16
// split into high and low byte, written high first for big-endian and low first for little-endian.
// A unit 0x1234 becomes 12 34 or 34 12.
std::string utf16_bytes(std::string_view utf8, bool big_endian)
{
    std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : utf8_to_utf16(utf8)) {
        // The shift leaves at most eight bits, so narrowing to char keeps the whole byte.
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += big_endian ? high : low;
        bytes += big_endian ? low : high;
    }
    return bytes;
}

// The same file in each encoding a language file may have.
constexpr std::string_view kItalian = "; Italiano\r\n"
                                      "STR40 = \xC2\xB6Lingua \xE2\x82\xAC \xC2\xB6\r\n"
                                      "STR128 = \xC2\xB6 BACnet \xC2\xB6\r\nSTR18=Citt\xC3\xA0\r\n";

// The bytes are held by value because utf16_bytes and utf8_to_cp1252 build them when the suite is
// instantiated.
struct EncodingCase {
    const char* name;
    std::string bytes;
};

void PrintTo(const EncodingCase& c, std::ostream* out)
{
    *out << c.name;
}

class LanguageEncoding : public testing::TestWithParam<EncodingCase> {};

TEST_P(LanguageEncoding, ByteOrderMarkChoosesTheDecoding)
{
    Catalogue catalogue;
    apply_language_bytes(catalogue, GetParam().bytes);
    // Every encoding must decode to the same UTF-8 results, pilcrow trimming included.
    EXPECT_EQ(catalogue.text(40), "Lingua \xE2\x82\xAC ");
    EXPECT_EQ(catalogue.text(128), " BACnet ");
    EXPECT_EQ(catalogue.text(18), "Citt\xC3\xA0");
    // Entry 41 keeps its built-in text, showing the leading "; Italiano" line sets nothing.
    EXPECT_EQ(catalogue.text(41), "Connection Options");
}

INSTANTIATE_TEST_SUITE_P(
    Marks, LanguageEncoding,
    testing::Values(EncodingCase{"Utf8WithMark", "\xEF\xBB\xBF" + std::string(kItalian)},
                    EncodingCase{"Utf16LittleEndian", utf16_bytes(kItalian, false)},
                    EncodingCase{"Utf16BigEndian", utf16_bytes(kItalian, true)},
                    EncodingCase{"NoMarkIsWindows1252", utf8_to_cp1252(kItalian)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LanguageDecoding, Utf8WithoutMarkIsReadAsWindows1252)
{
    // Without a mark the bytes of "à" in UTF-8 are two Windows-1252 characters.
    EXPECT_EQ(decode_language_bytes("Citt\xC3\xA0"), "Citt\xC3\x83\xC2\xA0");
}

TEST(LanguageDecoding, MalformedInputGivesValidText)
{
    // An invalid byte after a UTF-8 mark becomes a replacement character, and the text on both
    // sides is kept.
    EXPECT_EQ(decode_language_bytes("\xEF\xBB\xBF" "a\xFF" "b"), "a\xEF\xBF\xBD" "b");
    // A lone surrogate and an odd last byte of a UTF-16 file.
    EXPECT_EQ(decode_language_bytes(std::string("\xFF\xFE\x00\xD8\x41\x00\x42", 7)),
              "\xEF\xBF\xBD" "A");
    // Empty input, with no mark at all, decodes to empty text.
    EXPECT_EQ(decode_language_bytes(""), "");
}

// Each test gets its own scratch folder and a fresh Catalogue.
class CatalogueLoading : public testing::Test {
protected:
    test::ScratchDir dir_;
    Catalogue catalogue_;
};

// The Italian file sets entries 0 and 18 and entry 1 keeps its built-in text; error is empty on
// success.
TEST_F(CatalogueLoading, ChosenLanguageOverridesAndEnglishFillsTheRest)
{
    dir_.write("Italiano.lng", "STR0 = Inizio\nSTR18 = Errore! Progetto non valido\n");
    dir_.write("English.lng", "STR0 = From English file\n");
    const auto load = load_catalogue(catalogue_, dir_.path(), "Italiano");
    EXPECT_EQ(load.language_name, "Italiano");
    EXPECT_EQ(load.error, "");
    EXPECT_EQ(catalogue_.text(0), "Inizio");
    EXPECT_EQ(catalogue_.text(18), "Errore! Progetto non valido");
    EXPECT_EQ(catalogue_.text(1), "Step 1");
}

// Entry 1 back at "Step 1" after the Deutsch load shows the earlier Italian STR1 did not carry
// over.
TEST_F(CatalogueLoading, EachLoadStartsFromTheBuiltInTexts)
{
    dir_.write("Italiano.lng", "STR0 = Inizio\nSTR1 = Passo 1\n");
    dir_.write("Deutsch.lng", "STR0 = Anfang\n");
    EXPECT_EQ(load_catalogue(catalogue_, dir_.path(), "Italiano").language_name, "Italiano");
    EXPECT_EQ(load_catalogue(catalogue_, dir_.path(), "Deutsch").language_name, "Deutsch");
    EXPECT_EQ(catalogue_.text(0), "Anfang");
    EXPECT_EQ(catalogue_.text(1), "Step 1");
}

// A case's name and the language name handed to load_catalogue.
struct FallbackCase {
    const char* name;
    const char* language;
};

void PrintTo(const FallbackCase& c, std::ostream* out)
{
    *out << c.name;
}

// A language folder with bait files outside it (and in a sub-folder) that a
// language name used as a path would reach.
class LanguageFolder : public CatalogueLoading {
protected:
    // Bait files each set STR1: one in the scratch root beside LANGUAGE, one in LANGUAGE/sub, and
    // one whose file name holds a backslash, which is an ordinary character in POSIX names.
    // Folder.lng is a directory, so the name "Folder" finds a folder, not a file. Entry 1 staying
    // "Step 1" proves no bait was read.
    void SetUp() override
    {
        std::filesystem::create_directories(language_ / "sub");
        std::filesystem::create_directories(language_ / "Folder.lng");
        for (const auto* bait : {"Italiano.lng", "LANGUAGE/sub/Italiano.lng",
                                 "LANGUAGE/sub\\Italiano.lng"})
            dir_.write(bait, "STR1 = Passo 1\n");
    }
    // dir_ is a member of the base class, so it is built before this member reads its path.
    std::filesystem::path language_ = dir_.path() / "LANGUAGE";
};

class CatalogueFallback : public LanguageFolder,
                          public testing::WithParamInterface<FallbackCase> {};

// Only English.lng sits in LANGUAGE, so each unusable name must end on it, and language_name
// reports English.
TEST_P(CatalogueFallback, LanguageWithoutFileFallsBackToEnglishFile)
{
    dir_.write("LANGUAGE/English.lng", "STR0 = Start\n");
    const auto load = load_catalogue(catalogue_, language_, GetParam().language);
    EXPECT_EQ(load.language_name, "English");
    EXPECT_EQ(catalogue_.text(0), "Start");
    EXPECT_EQ(catalogue_.text(1), "Step 1");
}

// With no English file either, the result is still named English and the built-in texts stay.
TEST_P(CatalogueFallback, WithoutEnglishFileTheBuiltInTextsStay)
{
    const auto load = load_catalogue(catalogue_, language_, GetParam().language);
    EXPECT_EQ(load.language_name, "English");
    EXPECT_EQ(catalogue_.text(0), "Begin");
    EXPECT_EQ(catalogue_.text(1), "Step 1");
}

// An absolute path to the bait file in the scratch root must not be taken as a language name.
TEST_F(LanguageFolder, AbsolutePathIsNotALanguage)
{
    const auto load = load_catalogue(catalogue_, language_, (dir_.path() / "Italiano").string());
    EXPECT_EQ(load.language_name, "English");
    EXPECT_EQ(catalogue_.text(1), "Step 1");
}

// Missing files, a folder in place of a file, and names that are paths.
INSTANTIATE_TEST_SUITE_P(
    Languages, CatalogueFallback,
    testing::Values(FallbackCase{"Missing", "Deutsch"}, FallbackCase{"Empty", ""},
                    FallbackCase{"Folder", "Folder"}, FallbackCase{"Parent", "../Italiano"},
                    FallbackCase{"Separator", "sub/Italiano"},
                    FallbackCase{"Backslash", "sub\\Italiano"}),
    [](const auto& info) { return std::string(info.param.name); });

// "[Header]" has no prefix, "str0" is lower case, and "STR0 =" is empty, so nothing changes, yet
// the file still counts as the chosen language.
TEST_F(CatalogueLoading, FileWithoutValidLinesLeavesEnglish)
{
    dir_.write("Italiano.lng", "[Header]\nstr0 = x\nSTR0 =\n");
    const auto load = load_catalogue(catalogue_, dir_.path(), "Italiano");
    EXPECT_EQ(load.language_name, "Italiano");
    EXPECT_EQ(catalogue_.text(0), "Begin");
}

TEST_F(CatalogueLoading, UnreadableFileIsNamedInTheError)
{
    // apply_language_file reports failure through its result, and its error text must name the
    // file.
    const auto result = apply_language_file(catalogue_, dir_.path() / "absent.lng");
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().find("absent.lng"), std::string::npos);
}


// An installed program: the user's own language files ahead of the shipped ones.
class LayeredCatalogueLoading : public CatalogueLoading {
protected:
    // The shipped folder holds Italiano and English, and the user's own folder starts empty.
    void SetUp() override
    {
        for (const char* folder : {"own", "shipped"})
            std::filesystem::create_directories(dir_.path() / folder);
        dir_.write("shipped/Italiano.lng", "STR0 = Inizio\nSTR1 = Passo 1\n");
        dir_.write("shipped/English.lng", "STR0 = Start\n");
    }
    // The user's folder is given first, so it takes precedence over the shipped one.
    LanguageFolders folders_{dir_.path() / "own", dir_.path() / "shipped"};
};

TEST_F(LayeredCatalogueLoading, TheUsersOwnFileIsReadInsteadOfTheShippedOne)
{
    // The user's Italiano sets only STR0, so the shipped file's STR1 must not appear.
    dir_.write("own/Italiano.lng", "STR0 = Comincia\n");
    const auto load = load_catalogue(catalogue_, folders_, "Italiano");
    EXPECT_EQ(load.language_name, "Italiano");
    EXPECT_EQ(catalogue_.text(0), "Comincia");
    EXPECT_EQ(catalogue_.text(1), "Step 1");  // whole files replace, lines do not mix
}

TEST_F(LayeredCatalogueLoading, ALanguageOnlyTheUserHasIsFoundAndTheShippedEnglishIsTheFallback)
{
    dir_.write("own/Deutsch.lng", "STR0 = Anfang\n");
    EXPECT_EQ(load_catalogue(catalogue_, folders_, "Deutsch").language_name, "Deutsch");
    EXPECT_EQ(catalogue_.text(0), "Anfang");

    // Polski is in neither folder, so the shipped English is used. "Start" also replaces the
    // earlier "Anfang", showing the load began again from the built-in texts.
    const auto load = load_catalogue(catalogue_, folders_, "Polski");
    EXPECT_EQ(load.language_name, "English");
    EXPECT_EQ(catalogue_.text(0), "Start");
}

} // namespace
} // namespace tessaril
