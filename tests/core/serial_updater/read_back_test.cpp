/*
 * Checks how read-back file names are formed and how same_as_read_back compares a written file
 * with the copy read back from the device. The comparison tests run in a temporary folder per
 * process. They check that the copy is deleted whatever the result, while the written file stays.
 */
#include "core/serial_updater/read_back.h"

#include "core/common/safe_file.h"

#include <gtest/gtest.h>

#include <ostream>
#include <unistd.h>

namespace tessaril::boot {
namespace {

namespace fs = std::filesystem;

TEST(ReadBackFile, NamesCarryDateAndTimeWithoutLeadingZeros)
{
    // Fields are joined without padding: 2025, 1, 2, 3, 4, 5, 6 gives 2025123456. Firmware copies
    // are named USB plus the stamp, in the firmware's folder. Project copies append ParGen_ plus
    // the stamp to the whole project path.
    const LocalTime t{2025, 1, 2, 3, 4, 5, 6};
    EXPECT_EQ(firmware_read_back_file("/m/MASTER/sim52310_Ser.sim", t), "/m/MASTER/USB2025123456.b79");
    EXPECT_EQ(project_read_back_file("/p/bin/Bank1.bin", t), "/p/bin/Bank1.binParGen_2025123456.b79");
    const LocalTime late{2025, 12, 31, 23, 59, 58, 999};
    EXPECT_EQ(firmware_read_back_file("f.sim", late), "USB20251231235958999.b79");
}

struct CompareCase {
    const char* name;
    std::string written;
    std::string read_back;
    bool same;
};

void PrintTo(const CompareCase& c, std::ostream* out) { *out << c.name; }

class ReadBackCompare : public ::testing::TestWithParam<CompareCase> {
protected:
    void SetUp() override
    {
        // The process id keeps concurrent test processes from sharing a folder.
        dir_ = fs::temp_directory_path() / ("tessaril_read_back_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_P(ReadBackCompare, ComparesTheWrittenBytesAndDeletesTheCopy)
{
    const auto& c = GetParam();
    ASSERT_TRUE(write_file_safely(dir_ / "written", c.written));
    ASSERT_TRUE(write_file_safely(dir_ / "copy", c.read_back));
    EXPECT_EQ(same_as_read_back(dir_ / "written", dir_ / "copy"), c.same);
    EXPECT_FALSE(fs::exists(dir_ / "copy"));
    EXPECT_TRUE(fs::exists(dir_ / "written"));
}

const std::string k1000(1000, 'a');

// A copy 24 zero bytes longer still matches: 1000 bytes read back as 1024, eight 128-byte blocks.
// A shorter or empty copy does not match, and two empty files do.
INSTANTIATE_TEST_SUITE_P(Table, ReadBackCompare, ::testing::Values(
    CompareCase{"equal", "abc", "abc", true},
    CompareCase{"longer_copy_padded_to_blocks", k1000, k1000 + std::string(24, '\0'), true},
    CompareCase{"last_byte_differs", k1000, k1000.substr(0, 999) + "b" + std::string(24, '\0'), false},
    CompareCase{"first_byte_differs", "abc", "xbc", false},
    CompareCase{"copy_shorter", k1000, k1000.substr(0, 999), false},
    CompareCase{"copy_empty", "abc", "", false},
    CompareCase{"both_empty", "", "", true}));

TEST_F(ReadBackCompare, MissingCopyIsDifferent)
{
    ASSERT_TRUE(write_file_safely(dir_ / "written", "abc"));
    EXPECT_FALSE(same_as_read_back(dir_ / "written", dir_ / "absent"));
}

} // namespace
} // namespace tessaril::boot
