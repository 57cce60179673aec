#include "core/common/safe_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace tessaril {
namespace {

namespace fs = std::filesystem;

class SafeFile : public testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("tessaril_safe_file_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override
    {
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

TEST_F(SafeFile, WritesAndReadsBackExactBytes)
{
    const std::string bytes("a\0b\r\n", 5);
    ASSERT_TRUE(write_file_safely(dir_ / "f.bin", bytes));
    EXPECT_EQ(read_whole_file(dir_ / "f.bin").value(), bytes);
    ASSERT_TRUE(write_file_safely(dir_ / "f.bin", "new"));
    EXPECT_EQ(read_whole_file(dir_ / "f.bin").value(), "new");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator{}), 1);
    ASSERT_TRUE(write_file_safely(dir_ / "f.bin", std::string_view{}));
    EXPECT_EQ(read_whole_file(dir_ / "f.bin").value(), "");
}

TEST_F(SafeFile, FailedWriteKeepsTheOldFileAndNamesIt)
{
    ASSERT_TRUE(write_file_safely(dir_ / "keep.xml", "old"));
    // A file-size limit makes the write fail half-way, even for root.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const auto result = write_file_safely(dir_ / "keep.xml", std::string(10000, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().find("keep.xml"), std::string::npos);
    EXPECT_EQ(read_whole_file(dir_ / "keep.xml").value(), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator{}), 1);
}

TEST_F(SafeFile, MissingFolderIsReported)
{
    const auto result = write_file_safely(dir_ / "absent" / "f.xml", "x");
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().find("f.xml"), std::string::npos);
    EXPECT_FALSE(read_whole_file(dir_ / "absent.xml"));
    const auto folder = read_whole_file(dir_);
    ASSERT_FALSE(folder);
    EXPECT_NE(folder.error().find(dir_.string()), std::string::npos);
}

} // namespace
} // namespace tessaril
