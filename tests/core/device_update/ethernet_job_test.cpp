/*
 * Tests Compile_XML_Parameter_056, which writes Ethernet_Update.xml for an EthernetJob into a
 * given folder. A parameterised table sets four combinations of the job's flags, and each written
 * file must match a fixture byte for byte. Other tests check that a second save replaces the file,
 * and that a path which is a regular file makes the call fail with an error naming the file.
 */
#include "core/device_update/ethernet_job.h"

#include "core/common/safe_file.h"

#include <gtest/gtest.h>

#include <ostream>
#include <unistd.h>

namespace tessaril {
namespace {

namespace fs = std::filesystem;

// One row of the table: the fixture file with the expected document and the four flags copied into
// the job.
struct JobCase {
    const char* fixture;
    bool CB_Firmware, CB_Read_Firm, CB_Conf, CB_Read_Conf;
};

// Lets googletest print a parameter by its fixture name instead of by its raw bytes.
void PrintTo(const JobCase& c, std::ostream* out) { *out << c.fixture; }

class EthernetJobFile : public ::testing::TestWithParam<JobCase> {
protected:
    void SetUp() override
    {
        // The process id keeps the folder apart from those of other test processes running at the
        // same time.
        dir_ = fs::temp_directory_path() / ("tessaril_ethernet_job_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The address and both paths are fixed, so only the four flags differ between the fixtures.
    static EthernetJob job_of(const JobCase& c)
    {
        EthernetJob job;
        job.ip = {"192", "168", "2", "205"};
        job.CB_Firmware = c.CB_Firmware;
        job.CB_Read_Firm = c.CB_Read_Firm;
        job.CB_Conf = c.CB_Conf;
        job.CB_Read_Conf = c.CB_Read_Conf;
        job.Dir_Master = "/opt/tessaril/MASTER";
        job.Path_Project = "/opt/tessaril/PROJECTS/Plant";
        return job;
    }

    fs::path dir_;
};

TEST_P(EthernetJobFile, MatchesTheExpectedDocument)
{
    const auto& c = GetParam();
    ASSERT_TRUE(Compile_XML_Parameter_056(job_of(c), dir_));
    const auto written = read_whole_file(dir_ / "Ethernet_Update.xml");
    ASSERT_TRUE(written) << written.error();
    // Fixtures are read from the source tree named by TESSARIL_SOURCE_DIR, not from the build
    // folder.
    const auto expected = read_whole_file(fs::path(TESSARIL_SOURCE_DIR) / "tests/core/device_update/data" / c.fixture);
    ASSERT_TRUE(expected) << expected.error();
    // The comparison is exact, so any change in whitespace or element order breaks the test.
    EXPECT_EQ(*written, *expected);
}

INSTANTIATE_TEST_SUITE_P(Table, EthernetJobFile, ::testing::Values(
    JobCase{"job_everything.xml", true, true, true, true},
    JobCase{"job_configuration_only.xml", false, false, true, true},
    JobCase{"job_nothing.xml", false, true, false, true},
    JobCase{"job_firmware_without_configuration.xml", true, false, false, true}));

TEST(EthernetJob, SavingTwiceReplacesTheFile)
{
    const auto dir = fs::temp_directory_path() / ("tessaril_ethernet_twice_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    EthernetJob job;
    job.ip = {"10", "0", "0", "7"};
    ASSERT_TRUE(Compile_XML_Parameter_056(job, dir));
    job.ip = {"10", "0", "0", "8"};
    ASSERT_TRUE(Compile_XML_Parameter_056(job, dir));
    // value() throws if the file cannot be read, which fails the test.
    const auto text = read_whole_file(dir / "Ethernet_Update.xml").value();
    EXPECT_NE(text.find("<IP_Address_Dev>10.0.0.8</IP_Address_Dev>"), std::string::npos);
    // The old address must be gone entirely, so the second save replaces the file rather than
    // appending to it.
    EXPECT_EQ(text.find("10.0.0.7"), std::string::npos);
    fs::remove_all(dir);
}

TEST(EthernetJob, UnwritableFolderIsReportedWithTheFileName)
{
    const auto dir = fs::temp_directory_path() / ("tessaril_ethernet_plain_" + std::to_string(::getpid()));
    // A regular file takes the folder's path, so Ethernet_Update.xml cannot be created inside it.
    ASSERT_TRUE(write_file_safely(dir, "a regular file"));
    const auto result = Compile_XML_Parameter_056(EthernetJob{}, dir);
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().find("Ethernet_Update.xml"), std::string::npos) << result.error();
    fs::remove(dir);
}

} // namespace
} // namespace tessaril
