/*
 * Tests the language chooser helpers: listing .lng files from one folder or from a layered pair,
 * paging that list six to a page, turning a file name into a language name, and choosing a flag
 * picture. The layered cases put the user's own folder ahead of the shipped one, both for finding
 * a file and for pictures.
 */
#include "core/shell/language_pages.h"

#include "scratch_dir.h"

#include <gtest/gtest.h>

namespace tessaril {
namespace {

using test::ScratchDir;

TEST(CreateLangList, ListsLanguageFilesSortedWithoutRegardToCase)
{
    ScratchDir dir;
    // Only files ending in .lng, in any case, are listed; other extensions, a bare ".lng" and the
    // folder Old.lng are left out. Sorting ignores case, so "ENGLISH.LNG" falls between
    // "Deutsch.Lng" and "Italiano.lng", and the name with a non-ASCII first letter comes after
    // every ASCII one.
    for (const char* name : {"polski.lng", "Italiano.lng", "ENGLISH.LNG", "Deutsch.Lng",
                             "Čeština.lng", "readme.txt", "English.bmp", ".lng"})
        dir.write(name, "STR0 = x");
    std::filesystem::create_directories(dir.path() / "Old.lng");

    EXPECT_EQ(Create_Lang_List(dir.path()),
              (std::vector<std::string>{"Deutsch.Lng", "ENGLISH.LNG", "Italiano.lng", "polski.lng",
                                        "Čeština.lng"}));
}

TEST(CreateLangList, AMissingFolderListsNothing)
{
    ScratchDir dir;
    EXPECT_TRUE(Create_Lang_List(dir.path() / "missing").empty());
}

// Total languages, the 1-based page asked for, and the expected page, braced as pages, first
// index, count.
struct PageCase {
    int languages;
    int page;
    LanguagePage shown;
};

class LanguagePageOf : public testing::TestWithParam<PageCase> {};

TEST_P(LanguagePageOf, ShowsSixLanguagesAPage)
{
    const auto [languages, page, expected] = GetParam();
    const LanguagePage shown = language_page(languages, page);
    EXPECT_EQ(shown.pages, expected.pages);
    EXPECT_EQ(shown.count, expected.count);
    // first is compared only when the page holds languages, so an out-of-range page may report any
    // start.
    if (shown.count > 0) {
        EXPECT_EQ(shown.first, expected.first);
    }
}

// Worked example: 13 languages make 3 pages, and page 3 starts at index 12 and holds 1. Page 3 of
// 7, or page 0, holds none but still reports 2 pages.
INSTANTIATE_TEST_SUITE_P(Pages, LanguagePageOf,
                         testing::Values(PageCase{0, 1, {0, 0, 0}}, PageCase{1, 1, {1, 0, 1}},
                                         PageCase{6, 1, {1, 0, 6}}, PageCase{7, 1, {2, 0, 6}},
                                         PageCase{7, 2, {2, 6, 1}}, PageCase{12, 2, {2, 6, 6}},
                                         PageCase{13, 3, {3, 12, 1}}, PageCase{7, 3, {2, 0, 0}},
                                         PageCase{7, 0, {2, 0, 0}}));

TEST(LanguageOf, DropsTheExtension)
{
    EXPECT_EQ(language_of("Italiano.lng"), "Italiano");
    EXPECT_EQ(language_of("ENGLISH.LNG"), "ENGLISH");
    // A name without a dot gives an empty language name.
    EXPECT_EQ(language_of("x"), "");
}

TEST(FlagPicture, OwnPictureElseTheDefaultElseNone)
{
    ScratchDir dir;
    // No picture at all gives nullopt; the default flag comes next, and a language's own picture
    // comes before it.
    EXPECT_EQ(flag_picture(dir.path(), "Italiano"), std::nullopt);
    dir.write("DefaultFlag.bmp", "BM");
    EXPECT_EQ(flag_picture(dir.path(), "Italiano"), dir.path() / "DefaultFlag.bmp");
    dir.write("Italiano.bmp", "BM");
    EXPECT_EQ(flag_picture(dir.path(), "Italiano"), dir.path() / "Italiano.bmp");
}


// The user's own language folder ahead of the one shipped with an installed program.
class LayeredLanguageFolders : public testing::Test {
protected:
    ScratchDir dir_;
    std::filesystem::path own_ = dir_.path() / "own";
    std::filesystem::path shipped_ = dir_.path() / "shipped";
    LanguageFolders folders_{own_, shipped_};

    // Creates the folder, then writes through ScratchDir with a path relative to its root, which
    // works because own_ and shipped_ sit directly in it.
    void write(const std::filesystem::path& folder, const char* name)
    {
        std::filesystem::create_directories(folder);
        dir_.write((folder.filename() / name).string(), "STR0 = x");
    }
};

TEST_F(LayeredLanguageFolders, ListEveryLanguageOnceWhicheverFolderHoldsIt)
{
    for (const char* name : {"Italiano.lng", "English.lng", "Italiano.bmp"})
        write(shipped_, name);
    for (const char* name : {"Italiano.lng", "deutsch.lng"})
        write(own_, name);

    // Italiano, found in both folders, is listed once, the .bmp file is left out, and case is
    // ignored, so "deutsch" comes before "English".
    EXPECT_EQ(Create_Lang_List(folders_),
              (std::vector<std::string>{"deutsch.lng", "English.lng", "Italiano.lng"}));
}

TEST_F(LayeredLanguageFolders, AMissingOwnFolderListsTheShippedLanguages)
{
    write(shipped_, "English.lng");
    EXPECT_EQ(Create_Lang_List(folders_), std::vector<std::string>{"English.lng"});
}

TEST_F(LayeredLanguageFolders, TheUsersFileTakesThePlaceOfTheShippedOne)
{
    write(shipped_, "Italiano.lng");
    write(shipped_, "English.lng");
    write(own_, "Italiano.lng");
    // Because a folder named English.lng in the user's folder is skipped, find goes on to the
    // shipped file.
    std::filesystem::create_directories(own_ / "English.lng");  // a folder is not a file

    EXPECT_EQ(folders_.find("Italiano.lng"), own_ / "Italiano.lng");
    EXPECT_EQ(folders_.find("English.lng"), shipped_ / "English.lng");
    EXPECT_EQ(folders_.find("Deutsch.lng"), std::nullopt);
}

TEST_F(LayeredLanguageFolders, ALanguagesOwnPictureAnywhereComesBeforeAnyDefaultFlag)
{
    write(own_, "DefaultFlag.bmp");
    write(shipped_, "DefaultFlag.bmp");
    write(shipped_, "Italiano.bmp");

    // A language's own picture in the shipped folder beats the default in the user's folder; a
    // language without a picture gets the user's default ahead of the shipped one.
    EXPECT_EQ(flag_picture(folders_, "Italiano"), shipped_ / "Italiano.bmp");
    EXPECT_EQ(flag_picture(folders_, "Deutsch"), own_ / "DefaultFlag.bmp");
}

} // namespace
} // namespace tessaril
