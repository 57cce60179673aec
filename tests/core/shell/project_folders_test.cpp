/*
 * Checks the folders under a PROJECTS root that hold configurations. The NameCase table drives
 * both Controllo_New_Project, which returns a message number or nothing, and create_new_project,
 * which must refuse with the same number and leave every path untouched. An accepted name must
 * yield exactly the folder and its bin. Further tests cover creation failures, listing and
 * preselecting configurations in the Open list, case-blind search, the files of a configuration
 * and resolving a remembered name. Fixtures build PROJECTS inside a ScratchDir, and tree_of
 * snapshots the whole scratch folder for before-and-after comparisons.
 */
#include "core/shell/project_folders.h"

#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace tessaril {
namespace {

namespace fs = std::filesystem;

// Every path below `root`, to show that a refused name created nothing anywhere.
std::set<fs::path> tree_of(const fs::path& root)
{
    // The recursive_directory_iterator does not follow directory symlinks by default, so a link is
    // listed as a link and its target's contents are not walked.
    std::set<fs::path> paths;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        paths.insert(entry.path());
    return paths;
}

// At 300 bytes, the name is longer than a single folder name can be, and it is refused with 30
// even though it holds no forbidden character.
const std::string kLongName(300, 'n');

struct NameCase {
    const char* label;
    std::string_view name;
    std::vector<std::string> existing;  // configurations already in PROJECTS
    std::optional<int> expected;        // message, or nothing when the name is taken
};

void PrintTo(const NameCase& c, std::ostream* out)
{
    *out << c.label;
}

// Rows show the order of the checks. An empty name gives 32 even beside existing folders, and an
// unsafe name gives 30 before the existence test ("Plant/" beside Plant). Existence is compared
// without regard to letter case, including accented and Cyrillic capitals, but a trailing blank or
// a missing accent makes a different name. Dots are refused only as "." or "..", so "v1.." and
// "..." pass.
const NameCase kNameCases[] = {
    {"Empty", "", {}, 32},
    {"Plain", "Plant", {}, std::nullopt},
    {"BesideOthers", "Plant 2", {"Plant", "Office"}, std::nullopt},
    {"OnlyBlanks", "   ", {}, std::nullopt},
    {"TrailingBlankIsAnotherName", "Plant ", {"Plant"}, std::nullopt},
    {"AccentMakesAnotherName", "Citta", {"Citt\xC3\xA0"}, std::nullopt},
    {"Exists", "Plant", {"Plant"}, 31},
    {"ExistsInOtherCase", "plant", {"Office", "Plant"}, 31},
    {"ExistsInCapitals", "PLANT", {"plant"}, 31},
    {"ExistsWithAccentInOtherCase", "CITT\xC3\x80", {"citt\xC3\xA0"}, 31},
    {"ExistsInCyrillicCapitals", "\xD0\x97\xD0\x90\xD0\x92\xD0\x9E\xD0\x94",
     {"\xD0\xB7\xD0\xB0\xD0\xB2\xD0\xBE\xD0\xB4"}, 31},
    {"Slash", "Plant/bin", {"Plant"}, 30},
    {"Backslash", "Plant\\bin", {"Plant"}, 30},
    {"Parent", "..", {}, 30},
    {"Current", ".", {}, 30},
    {"EscapesTheRoot", "../outside", {}, 30},
    {"DotsInside", "v1..2", {}, std::nullopt},
    {"DotsAtTheEnd", "v1..", {}, std::nullopt},
    {"ThreeDots", "...", {}, std::nullopt},
    {"Absolute", "/tmp", {}, 30},
    {"Drive", "C:", {}, 30},
    {"DriveRelative", "C:Plant", {}, 30},
    {"Question", "Plant?", {}, 30},
    {"Star", "Plant*", {}, 30},
    {"Angle", "<Plant>", {}, 30},
    {"Pipe", "a|b", {}, 30},
    {"Quote", "a\"b", {}, 30},
    {"Tab", "a\tb", {}, 30},
    {"Nul", std::string_view("a\0b", 3), {}, 30},
    {"LongerThanAFolderName", kLongName, {}, 30},
    {"EmptyBeforeExisting", "", {"Plant"}, 32},
    {"UnsafeBeforeExisting", "Plant/", {"Plant"}, 30},
};

class NewProjectName : public testing::TestWithParam<NameCase> {
protected:
    void SetUp() override
    {
        fs::create_directories(projects_);
        for (const auto& name : GetParam().existing)
            fs::create_directories(projects_ / name);
    }
    test::ScratchDir dir_;
    // This member is declared after dir_, so it is initialised after the scratch folder exists and
    // can take its path.
    fs::path projects_ = dir_.path() / "PROJECTS";
};

TEST_P(NewProjectName, ChecksRunInOrder)
{
    EXPECT_EQ(Controllo_New_Project(projects_, GetParam().name), GetParam().expected);
}

TEST_P(NewProjectName, RefusedNameCreatesNothingAndAcceptedNameGetsFolderWithBin)
{
    // The snapshot covers the whole scratch folder, not only PROJECTS, so anything created beside
    // the root or outside it is also caught.
    const auto before = tree_of(dir_.path());
    const auto created = create_new_project(projects_, GetParam().name);
    if (GetParam().expected) {
        ASSERT_FALSE(created);
        EXPECT_EQ(created.error().message, *GetParam().expected);
        EXPECT_EQ(tree_of(dir_.path()), before);
        return;
    }
    ASSERT_TRUE(created) << created.error().detail;
    const auto folder = projects_ / fs::path(GetParam().name);
    EXPECT_EQ(*created, folder);
    auto after = tree_of(dir_.path());
    // erase returns how many entries it removed, so 1 + 1 = 2 proves both the folder and its bin
    // exist. The remaining equality proves nothing else was created.
    EXPECT_EQ(after.erase(folder) + after.erase(folder / "bin"), 2u);
    EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(Names, NewProjectName, testing::ValuesIn(kNameCases),
                         [](const auto& info) { return std::string(info.param.label); });

class ProjectFolders : public testing::Test {
protected:
    void SetUp() override { fs::create_directories(projects_); }
    test::ScratchDir dir_;
    fs::path projects_ = dir_.path() / "PROJECTS";
};

TEST_F(ProjectFolders, LinkLeadingOutsideTheRootIsRefused)
{
    fs::create_directories(dir_.path() / "elsewhere");
    // The link sits inside PROJECTS but leads outside it. Both the new-name check and
    // remembered_project must reject it, so they judge where the path really leads.
    fs::create_directory_symlink(dir_.path() / "elsewhere", projects_ / "link");
    EXPECT_EQ(Controllo_New_Project(projects_, "link"), 30);
    EXPECT_EQ(remembered_project(projects_, "link"), fs::path());
}

struct CreationFailure {
    const char* label;
    std::string name;
    bool plain_file_in_the_way;
    bool projects_missing;
};

void PrintTo(const CreationFailure& c, std::ostream* out)
{
    *out << c.label;
}

class ProjectCreationFailure : public ProjectFolders,
                               public testing::WithParamInterface<CreationFailure> {};

TEST_P(ProjectCreationFailure, ReportsMessage30WithFolderAndReason)
{
    const auto& param = GetParam();
    if (param.plain_file_in_the_way)
        dir_.write("PROJECTS/" + param.name, "notes");
    if (param.projects_missing)
        fs::remove(projects_);
    const auto before = tree_of(dir_.path());
    const auto created = create_new_project(projects_, param.name);
    ASSERT_FALSE(created);
    EXPECT_EQ(created.error().message, 30);
    // The detail must hold the full target path and, after ": ", a reason, so the user sees which
    // folder failed and why.
    EXPECT_NE(created.error().detail.find((projects_ / param.name).string()), std::string::npos)
        << created.error().detail;
    EXPECT_NE(created.error().detail.find(": "), std::string::npos);
    EXPECT_EQ(tree_of(dir_.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, ProjectCreationFailure,
    testing::Values(CreationFailure{"PlainFileOfThatName", "Notes", true, false},
                    CreationFailure{"ProjectsRootMissing", "Plant", false, true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ProjectFolders, BinThatCannotBeMadeLeavesNoHalfProject)
{
    // The project folder's path just fits the system's path limit, its bin does not.
    constexpr std::size_t kPathLimit = 4095;
    fs::path root = projects_;
    // Appends "/" plus 200 characters while the length stays below 3794. With a root of, say, 3900
    // characters, the name is 4095 - 3900 - 2 = 193, so the project path is 3900 + 1 + 193 = 4094
    // and fits, while adding "/bin" makes 4098.
    while (root.string().size() + 201 < kPathLimit - 100)
        root /= std::string(200, 'd');
    fs::create_directories(root);
    const std::string name(kPathLimit - root.string().size() - 2, 'p');
    // The loop can stop with a root short enough that the name would exceed 255 bytes, which is a
    // separate refusal; this guard keeps the test about the bin step.
    ASSERT_LE(name.size(), 255u);
    const auto created = create_new_project(root, name);
    ASSERT_FALSE(created);
    EXPECT_EQ(created.error().message, 30);
    EXPECT_NE(created.error().detail.find("bin"), std::string::npos) << created.error().detail;
    // The project folder was creatable, so its absence shows that a bin failure removes the
    // half-made project.
    EXPECT_FALSE(fs::exists(root / name));
}

TEST_F(ProjectFolders, SetFilesNamesTheFilesOfTheConfiguration)
{
    const auto files = Set_Files(projects_ / "Plant");
    EXPECT_EQ(files.File_ParGen, projects_ / "Plant" / "ParGen.xml");
    EXPECT_EQ(files.File_MBus, projects_ / "Plant" / "M_Bus.xml");
    EXPECT_EQ(files.File_BDT, projects_ / "Plant" / "BACnet_BDT.xml");
    EXPECT_EQ(files.bin, projects_ / "Plant" / "bin");
    EXPECT_EQ(project_path(projects_, "Plant"), projects_ / "Plant");
    // An empty configuration name gives an empty path rather than the root itself.
    EXPECT_EQ(project_path(projects_, ""), fs::path());
}

// The list is sorted as a person reads it, whatever order the file system keeps.
TEST_F(ProjectFolders, OpenListsFoldersOnlySortedWithoutRegardToCase)
{
    for (const auto* name : {"plant", "Office", "Zone 9", "b2", "Plant", "Boiler", "été", "Ärger"})
        fs::create_directories(projects_ / name / "bin");
    // A plain file in PROJECTS must not appear in the list, which holds folders only.
    dir_.write("PROJECTS/readme.txt", "x");
    EXPECT_EQ(Load_Existing_Configuration(projects_),
              (std::vector<std::string>{"b2", "Boiler", "Office", "Plant", "plant", "Zone 9", "Ärger", "été"}));
    EXPECT_TRUE(Load_Existing_Configuration(dir_.path() / "absent").empty());
    // A root that is missing or is a plain file gives an empty list, not an error.
    EXPECT_TRUE(Load_Existing_Configuration(dir_.path() / "PROJECTS" / "readme.txt").empty());
}

struct PreselectCase {
    const char* label;
    std::vector<std::string> list;
    std::string current;
    int row;
    std::string name_conf;
};

void PrintTo(const PreselectCase& c, std::ostream* out)
{
    *out << c.label;
}

class OpenPreselection : public testing::TestWithParam<PreselectCase> {};

TEST_P(OpenPreselection, SelectsTheActiveConfigurationElseTheFirst)
{
    const auto& param = GetParam();
    const auto selection = preselect_configuration(param.list, param.current);
    EXPECT_EQ(selection.row, param.row);
    EXPECT_EQ(selection.Name_Conf, param.name_conf);
}

// The active name is matched without regard to case, and the list's own spelling is returned. An
// absent or empty name selects row 0, and an empty list gives row -1 with no name.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenPreselection,
    testing::Values(PreselectCase{"Exact", {"Office", "Plant"}, "Plant", 1, "Plant"},
                    PreselectCase{"OtherCase", {"Office", "Plant"}, "PLANT", 1, "Plant"},
                    PreselectCase{"AccentOtherCase", {"A", "Citt\xC3\xA0"}, "CITT\xC3\x80", 1,
                                  "Citt\xC3\xA0"},
                    PreselectCase{"Absent", {"Office", "Plant"}, "Garage", 0, "Office"},
                    PreselectCase{"NoneActive", {"Office", "Plant"}, "", 0, "Office"},
                    PreselectCase{"EmptyList", {}, "Plant", -1, ""}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(OpenSearch, FindsTheFirstNameInAnyLetterCase)
{
    const std::vector<std::string> list{"Office", "plant", "Plant"};
    // Both "plant" and "Plant" match, but the first match in list order, index 1, is returned.
    // "Plan" finds nothing because only whole names match.
    EXPECT_EQ(Search_Open_Conf(list, "PLANT"), 1);
    EXPECT_EQ(Search_Open_Conf(list, "office"), 0);
    EXPECT_EQ(Search_Open_Conf(list, "Plan"), -1);
    EXPECT_EQ(Search_Open_Conf({}, "Plant"), -1);
}

TEST_F(ProjectFolders, NameOfTheActiveConfigurationIsItsFolderUnderTheRoot)
{
    EXPECT_EQ(configuration_name_of(projects_, projects_ / "Plant"), "Plant");
    EXPECT_EQ(configuration_name_of(projects_, fs::path()), "");
    // Only a folder directly under the root has a name; an empty path or a folder elsewhere gives
    // an empty name.
    EXPECT_EQ(configuration_name_of(projects_, dir_.path() / "other" / "Plant"), "");
}

TEST_F(ProjectFolders, RememberedConfigurationComesBackOnlyWhenItsFolderExists)
{
    fs::create_directories(projects_ / "Plant");
    fs::create_directories(dir_.path() / "outside");
    dir_.write("PROJECTS/file", "x");
    // Only an existing folder directly under the root comes back. A missing name, an empty name, a
    // plain file, a relative escape and an absolute path all give an empty path.
    EXPECT_EQ(remembered_project(projects_, "Plant"), projects_ / "Plant");
    EXPECT_EQ(remembered_project(projects_, "Garage"), fs::path());
    EXPECT_EQ(remembered_project(projects_, ""), fs::path());
    EXPECT_EQ(remembered_project(projects_, "file"), fs::path());
    EXPECT_EQ(remembered_project(projects_, "../outside"), fs::path());
    EXPECT_EQ(remembered_project(projects_, (dir_.path() / "outside").string()), fs::path());
}

} // namespace
} // namespace tessaril
