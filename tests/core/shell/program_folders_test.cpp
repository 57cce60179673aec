/*
 * Covers make_program_folders, which decides where MASTER, PROJECTS and LANGUAGE live. A writable
 * program folder holds all three; otherwise they go to the application-data folder, except that
 * LANGUAGE and MASTER folders already delivered in the program folder stay in use there. When a
 * shipped data folder exists, everything writable goes to app data even if the program folder is
 * writable, and languages are layered with the user's app-data folder first. When no folder is
 * usable, the error names each path tried.
 */
#include "core/shell/program_folders.h"

#include "scratch_dir.h"

#include <gtest/gtest.h>

namespace tessaril {
namespace {

namespace fs = std::filesystem;

// The program and appdata paths under the scratch folder are not created up front; each test sets
// up the state it needs.
class ProgramFolderChoice : public testing::Test {
protected:
    // Tests run as root, so a folder is made unwritable by a non-empty folder
    // standing where the write probe goes.
    void block_writing(const fs::path& folder)
    {
        // The extra "x" keeps the folder non-empty, so it cannot be removed and a file cannot be
        // made in its place.
        fs::create_directories(folder / kWriteProbeFile / "x");
    }

    test::ScratchDir dir_;
    fs::path program_ = dir_.path() / "program";
    fs::path app_data_ = dir_.path() / "appdata";
};

TEST_F(ProgramFolderChoice, WritableProgramFolderHoldsEverything)
{
    fs::create_directories(program_ / "LANGUAGE");
    dir_.write("program/LANGUAGE/Italiano.lng", "STR0 = Inizio");
    const auto folders = make_program_folders(program_, app_data_);
    ASSERT_TRUE(folders) << folders.error();
    EXPECT_EQ(folders->Dir_Program, program_);
    EXPECT_EQ(folders->Dir_Master, program_ / "MASTER");
    EXPECT_EQ(folders->Dir_Projects, program_ / "PROJECTS");
    EXPECT_EQ(folders->Dir_Language, program_ / "LANGUAGE");
    EXPECT_FALSE(folders->in_app_data);
    // All three folders are created under the program folder, and the existing language file is
    // left in place.
    for (const auto* name : {"MASTER", "PROJECTS", "LANGUAGE"})
        EXPECT_TRUE(fs::is_directory(program_ / name)) << name;
    EXPECT_TRUE(fs::exists(program_ / "LANGUAGE" / "Italiano.lng"));
    // The write probe must be gone after the check, and app data is never touched.
    EXPECT_FALSE(fs::exists(program_ / kWriteProbeFile));
    EXPECT_FALSE(fs::exists(app_data_));
}

TEST_F(ProgramFolderChoice, ProgramFolderThatIsAFileGivesWayToAppData)
{
    // A regular file at the program path cannot hold folders, so everything moves to app data.
    dir_.write("program", "not a folder");
    const auto folders = make_program_folders(program_, app_data_);
    ASSERT_TRUE(folders) << folders.error();
    EXPECT_TRUE(folders->in_app_data);
    EXPECT_EQ(folders->Dir_Program, app_data_);
    EXPECT_EQ(folders->Dir_Master, app_data_ / "MASTER");
    EXPECT_EQ(folders->Dir_Projects, app_data_ / "PROJECTS");
    EXPECT_EQ(folders->Dir_Language, app_data_ / "LANGUAGE");
    for (const auto* name : {"MASTER", "PROJECTS", "LANGUAGE"})
        EXPECT_TRUE(fs::is_directory(app_data_ / name)) << name;
}

TEST_F(ProgramFolderChoice, UnwritableInstallKeepsItsDeliveredLanguagesAndFirmware)
{
    fs::create_directories(program_ / "LANGUAGE");
    fs::create_directories(program_ / "MASTER");
    // LANGUAGE and MASTER already exist, so they stay in the blocked program folder; only PROJECTS
    // goes to app data, and nothing new is made in the program folder.
    block_writing(program_);
    const auto folders = make_program_folders(program_, app_data_);
    ASSERT_TRUE(folders) << folders.error();
    EXPECT_TRUE(folders->in_app_data);
    EXPECT_EQ(folders->Dir_Program, app_data_);
    EXPECT_EQ(folders->Dir_Projects, app_data_ / "PROJECTS");
    EXPECT_EQ(folders->Dir_Language, program_ / "LANGUAGE");
    EXPECT_EQ(folders->Dir_Master, program_ / "MASTER");
    EXPECT_FALSE(fs::exists(program_ / "PROJECTS"));
    EXPECT_TRUE(fs::is_directory(app_data_ / "PROJECTS"));
}

TEST_F(ProgramFolderChoice, NeitherFolderUsableNamesBoth)
{
    block_writing(program_);
    // With the program folder blocked and appdata a file, neither can be used, and the error must
    // contain both paths.
    dir_.write("appdata", "not a folder");
    const auto folders = make_program_folders(program_, app_data_);
    ASSERT_FALSE(folders);
    EXPECT_NE(folders.error().find(program_.string()), std::string::npos) << folders.error();
    EXPECT_NE(folders.error().find(app_data_.string()), std::string::npos) << folders.error();
}


// An installed program: its executable in <prefix>/bin and its shipped data in
// <prefix>/share/tessaril.
class InstalledProgramFolders : public ProgramFolderChoice {
protected:
    // The executable's folder and the shipped data both sit under one prefix.
    fs::path prefix_ = dir_.path() / "prefix";
    fs::path bin_ = prefix_ / "bin";
    fs::path shipped_ = prefix_ / "share" / "tessaril";

    // Only bin and the shipped LANGUAGE folder exist before each test.
    void SetUp() override
    {
        fs::create_directories(bin_);
        fs::create_directories(shipped_ / "LANGUAGE");
    }
};

TEST_F(InstalledProgramFolders, KeepEverythingWritableInAppDataEvenWhenTheirOwnFolderIsWritable)
{
    // bin_ is writable, yet with a shipped folder everything writable is placed in app data.
    const auto folders = make_program_folders(bin_, app_data_, shipped_);
    ASSERT_TRUE(folders) << folders.error();
    EXPECT_TRUE(folders->in_app_data);
    EXPECT_EQ(folders->Dir_Program, app_data_);
    EXPECT_EQ(folders->Dir_Master, app_data_ / "MASTER");
    EXPECT_EQ(folders->Dir_Projects, app_data_ / "PROJECTS");
    EXPECT_EQ(folders->Dir_Language, shipped_ / "LANGUAGE");
    EXPECT_EQ(folders->Dir_User_Language, app_data_ / "LANGUAGE");
    // in_precedence lists the user's app-data LANGUAGE before the shipped one.
    EXPECT_EQ(folders->languages().in_precedence(),
              (std::vector<fs::path>{app_data_ / "LANGUAGE", shipped_ / "LANGUAGE"}));
    for (const auto* name : {"MASTER", "PROJECTS", "LANGUAGE"})
        EXPECT_TRUE(fs::is_directory(app_data_ / name)) << name;
    // Nothing is written into the install prefix.
    EXPECT_TRUE(fs::is_empty(bin_));
    // Any file or folder written under the prefix would raise this count above four.
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator(prefix_),
                            fs::recursive_directory_iterator()),
              4);  // bin, share, share/tessaril, share/tessaril/LANGUAGE
}

TEST_F(InstalledProgramFolders, WithoutShippedLanguagesTheUsersFolderIsTheOnlyOne)
{
    // Without shipped languages, Dir_Language moves to app data, no user folder is set apart, and
    // it is the only entry in precedence.
    fs::remove(shipped_ / "LANGUAGE");
    const auto folders = make_program_folders(bin_, app_data_, shipped_);
    ASSERT_TRUE(folders) << folders.error();
    EXPECT_EQ(folders->Dir_Language, app_data_ / "LANGUAGE");
    EXPECT_TRUE(folders->Dir_User_Language.empty());
    EXPECT_EQ(folders->languages().in_precedence(), std::vector<fs::path>{app_data_ / "LANGUAGE"});
}

TEST_F(InstalledProgramFolders, AnUnusableAppDataFolderIsNamed)
{
    // A file at the appdata path leaves nowhere to write, so an error names it and bin stays
    // empty.
    dir_.write("appdata", "not a folder");
    const auto folders = make_program_folders(bin_, app_data_, shipped_);
    ASSERT_FALSE(folders);
    EXPECT_NE(folders.error().find(app_data_.string()), std::string::npos) << folders.error();
    EXPECT_TRUE(fs::is_empty(bin_));
}

TEST_F(ProgramFolderChoice, AShippedFolderThatIsNotThereLeavesAPortableProgramAsItIs)
{
    const auto shipped = dir_.path() / "share" / "tessaril";
    // A shipped path that does not exist leaves the writable program folder choice as in the first
    // test, with no separate user language folder.
    const auto folders = make_program_folders(program_, app_data_, shipped);
    ASSERT_TRUE(folders) << folders.error();
    EXPECT_FALSE(folders->in_app_data);
    EXPECT_EQ(folders->Dir_Language, program_ / "LANGUAGE");
    EXPECT_TRUE(folders->Dir_User_Language.empty());
}

} // namespace
} // namespace tessaril
