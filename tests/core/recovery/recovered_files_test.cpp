// The files of a recovery: the images it reads, and the new configuration
// folder it writes, which never replaces anything already there.

#include "compiler_test_support.h"

#include "core/recovery/recovered_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tessaril::compiler {
namespace {

using namespace testing_support;
using ::testing::HasSubstr;

// Keeps the names in the order read_bank_images returned them, which ElementsAre then checks.
std::vector<std::string> names(const std::vector<BankImage>& images)
{
    std::vector<std::string> out;
    for (const auto& image : images)
        out.push_back(image.file_name);
    return out;
}

TEST(RecoveredFiles, ReadsTheBankImagesOfAFolderInAnyLetterCaseAndOneImageFile)
{
    // Image names match in any letter case and other files are skipped; a path to one file reads
    // just that file.
    TempProject folder;
    folder.write("BANK3.BIN", "3");
    folder.write("bank1.bin", "1");
    folder.write("notes.txt", "not an image");
    const auto images = read_bank_images(folder.path());
    ASSERT_TRUE(images) << images.error();
    EXPECT_THAT(names(*images), ::testing::ElementsAre("BANK3.BIN", "bank1.bin"));
    const auto one = read_bank_images(folder.path() / "bank1.bin");
    ASSERT_TRUE(one) << one.error();
    EXPECT_THAT(names(*one), ::testing::ElementsAre("bank1.bin"));
}

// A folder with files but no image is refused, and the error for a missing image path names that
// path.
TEST(RecoveredFiles, RefusesAFolderWithoutImagesAndAMissingFile)
{
    TempProject folder;
    folder.write("ParGen.xml", "<Par_Gen/>");
    const auto empty = read_bank_images(folder.path());
    ASSERT_FALSE(empty);
    EXPECT_THAT(empty.error(), HasSubstr("holds no bank image"));
    const auto missing = read_bank_images(folder.path() / "bank3.bin");
    ASSERT_FALSE(missing);
    EXPECT_THAT(missing.error(), HasSubstr("bank3.bin"));
}

// Builds the boiler fixture and recovers from all its images. On failure, EXPECT_TRUE records it
// and an empty configuration is returned, so the calling test still runs.
RecoveredConfiguration recovered_boiler()
{
    const auto result = built(fixture("boiler"));
    auto recovered = recover_configuration(result.images);
    EXPECT_TRUE(recovered);
    return recovered.value_or(RecoveredConfiguration{});
}

TEST(RecoveredFiles, CreatesTheFolderWithItsBinFolderAndTheThreeFiles)
{
    TempProject parent;
    const auto folder = parent.path() / "Recovered boiler";
    ASSERT_TRUE(create_recovered_configuration(folder, recovered_boiler()));
    for (const auto* name : {"ParGen.xml", "M_Bus.xml", "BACnet_BDT.xml"})
        EXPECT_TRUE(std::filesystem::is_regular_file(folder / name)) << name;
    EXPECT_TRUE(std::filesystem::is_directory(folder / "bin"));
    // The bin folder is made but left empty.
    EXPECT_TRUE(std::filesystem::is_empty(folder / "bin"));
}

TEST(RecoveredFiles, NeverWritesOverAnythingOfTheSameName)
{
    TempProject parent;
    std::filesystem::create_directory(parent.path() / "folder");
    parent.write("folder/ParGen.xml", "mine");
    parent.write("file", "mine");
    // A dangling symlink counts as an existing name even though its target does not exist.
    std::filesystem::create_symlink(parent.path() / "nowhere", parent.path() / "dangling");
    const auto configuration = recovered_boiler();
    for (const auto* name : {"folder", "file", "dangling"}) {
        const auto created = create_recovered_configuration(parent.path() / name, configuration);
        ASSERT_FALSE(created) << name;
        EXPECT_EQ(created.error().problem, NewFolderProblem::Exists) << name;
        EXPECT_THAT(created.error().message, HasSubstr(name));
    }
    // Refused names leave what was there untouched, and the link's target is not created through
    // the link.
    EXPECT_EQ(read_whole_file(parent.path() / "folder" / "ParGen.xml").value(), "mine");
    EXPECT_EQ(read_whole_file(parent.path() / "file").value(), "mine");
    EXPECT_FALSE(std::filesystem::exists(parent.path() / "nowhere"));
}

TEST(RecoveredFiles, SaysWhenTheFolderCannotBeMade)
{
    TempProject parent;
    // The parent folder does not exist and is not created, so the call fails with CannotCreate and
    // leaves nothing behind.
    const auto created = create_recovered_configuration(parent.path() / "missing" / "new", recovered_boiler());
    ASSERT_FALSE(created);
    EXPECT_EQ(created.error().problem, NewFolderProblem::CannotCreate);
    EXPECT_FALSE(std::filesystem::exists(parent.path() / "missing"));
}

} // namespace
} // namespace tessaril::compiler
