/*
 * Tests the file helpers. write_file_safely replaces a file's bytes or keeps the old file on
 * failure. The read functions apply a size limit and refuse folders, FIFOs, devices and broken
 * links, giving the path and a reason. write_files_together replaces a set of files, and a failure
 * at any step leaves the old set. A file-size limit imitates a full disk, and an injected rename
 * function fails chosen steps.
 */
#include "core/common/safe_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaril {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class SafeFile : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps concurrent test runs out of each other's folders, and anything left
        // by an earlier run is removed first.
        dir_ = fs::temp_directory_path() / ("tessaril_safe_file_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override
    {
        // Owner permissions are added back so that remove_all can open and empty the folder
        // whatever mode a test left.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir_);
    }

    // Every name in the folder with the content of regular files, so that one
    // comparison shows both changed bytes and files left behind.
    std::map<std::string, std::string> listing() const
    {
        std::map<std::string, std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const auto name = entry.path().filename().string();
            // is_regular_file follows links, so the symlink check makes a link show as not regular
            // rather than as its target's content.
            names[name] = entry.is_regular_file() && !entry.is_symlink()
                              ? read_whole_file(entry.path()).value()
                              : "(not a regular file)";
        }
        return names;
    }

    fs::path dir_;
};

// Runs `write` under a file-size limit of `limit` bytes, as a full disk would stop it.
template <class Write>
auto with_file_size_limit(rlim_t limit, Write write)
{
    // Going past RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process; ignoring it
    // makes the write fail with EFBIG instead.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = limit;
    ::setrlimit(RLIMIT_FSIZE, &small);
    auto result = write();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    return result;
}

TEST_F(SafeFile, WritesAndReadsBackExactBytes)
{
    // A NUL byte and a CR LF pair check that bytes pass through without text conversion.
    const std::string bytes("a\0b\r\n", 5);
    ASSERT_TRUE(write_file_safely(dir_ / "f.bin", bytes));
    EXPECT_EQ(read_whole_file(dir_ / "f.bin").value(), bytes);
    ASSERT_TRUE(write_file_safely(dir_ / "f.bin", "new"));
    EXPECT_EQ(read_whole_file(dir_ / "f.bin").value(), "new");
    // One entry after two writes shows that no temporary file remains beside the target.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator{}), 1);
    ASSERT_TRUE(write_file_safely(dir_ / "f.bin", std::string_view{}));
    EXPECT_EQ(read_whole_file(dir_ / "f.bin").value(), "");
}

TEST_F(SafeFile, FailedWriteKeepsTheOldFileAndNamesIt)
{
    ASSERT_TRUE(write_file_safely(dir_ / "keep.xml", "old"));
    // A file-size limit makes the write fail half-way, even for root.
    const auto result = with_file_size_limit(
        4096, [&] { return write_file_safely(dir_ / "keep.xml", std::string(10000, 'x')); });
    // The 10000 bytes cross the 4096-byte limit, so the write stops part-way; the error must name
    // the file and EFBIG, and the folder must hold only the old content.
    ASSERT_FALSE(result);
    EXPECT_THAT(result.error(), HasSubstr("keep.xml"));
    EXPECT_THAT(result.error(), HasSubstr(std::strerror(EFBIG)));
    EXPECT_EQ(listing(), (std::map<std::string, std::string>{{"keep.xml", "old"}}));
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

TEST_F(SafeFile, AbsentFileIsNothingAndALinkIsFollowed)
{
    // An absent file, even in an absent folder, is an empty optional and not an error.
    EXPECT_EQ(read_file_if_present(dir_ / "absent.xml").value(), std::nullopt);
    EXPECT_EQ(read_file_if_present(dir_ / "absent" / "f.xml").value(), std::nullopt);
    ASSERT_TRUE(write_file_safely(dir_ / "real.xml", "<r/>"));
    fs::create_symlink("real.xml", dir_ / "link.xml");
    EXPECT_EQ(read_file_if_present(dir_ / "link.xml").value(), "<r/>");
}

TEST_F(SafeFile, SizeLimitHoldsExactly)
{
    ASSERT_TRUE(write_file_safely(dir_ / "ten.txt", "0123456789"));
    // The limit is inclusive: ten bytes pass a limit of ten and fail a limit of nine.
    EXPECT_EQ(read_whole_file(dir_ / "ten.txt", 10).value(), "0123456789");
    const auto larger = read_whole_file(dir_ / "ten.txt", 9);
    ASSERT_FALSE(larger);
    EXPECT_THAT(larger.error(), HasSubstr("larger than 9 bytes"));
    // Files under /proc state a size of 0; the limit holds while reading.
    const auto proc = read_whole_file("/proc/self/maps", 16);
    ASSERT_FALSE(proc);
    EXPECT_THAT(proc.error(), HasSubstr("larger than 16 bytes"));
}

// One refused kind of path: a label for the test name, a function that creates it at the given
// path, and text the error must contain.
struct HostileName {
    const char* name;
    void (*make)(const fs::path& file);
    const char* reason;
};

void PrintTo(const HostileName& c, std::ostream* out) { *out << c.name; }

class ReadingRefuses : public SafeFile, public testing::WithParamInterface<HostileName> {};

// Each of these used to abort, block, read without end or pass for a missing file.
TEST_P(ReadingRefuses, WithTheFileAndTheReason)
{
    const auto file = dir_ / "ParGen.xml";
    GetParam().make(file);
    const auto read = read_file_if_present(file);
    ASSERT_FALSE(read);
    EXPECT_THAT(read.error(), HasSubstr(file.string()));
    EXPECT_THAT(read.error(), HasSubstr(GetParam().reason));
}

// The last lambda turns each row's label into the test name. LinkLoop points a link at its own
// name, and NameTooLong points at a 300-character name, longer than the 255 that Linux allows for
// one path component.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ReadingRefuses,
    testing::Values(
        HostileName{"Folder", [](const fs::path& f) { fs::create_directory(f); }, "it is a folder"},
        HostileName{"Fifo", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
                    "it is a FIFO"},
        HostileName{"DevZero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
                    "it is a device"},
        HostileName{"DanglingLink", [](const fs::path& f) { fs::create_symlink("absent.xml", f); },
                    "symbolic link to a file that does not exist"},
        HostileName{"LinkLoop", [](const fs::path& f) { fs::create_symlink(f.filename(), f); },
                    std::strerror(ELOOP)},
        HostileName{"NameTooLong",
                    [](const fs::path& f) { fs::create_symlink(std::string(300, 'x'), f); },
                    std::strerror(ENAMETOOLONG)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SafeFile, FifoAndDeviceTargetsAreWrittenToDirectly)
{
    const auto fifo = dir_ / "out.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening the read end without blocking first gives the FIFO a reader before write_file_safely
    // opens it for writing.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_TRUE(write_file_safely(fifo, "through the pipe"));
    char got[64] = {};
    // 16 is the length of "through the pipe", and afterwards the FIFO must still be a FIFO.
    EXPECT_EQ(::read(reader, got, sizeof got), 16);
    EXPECT_STREQ(got, "through the pipe");
    ::close(reader);
    EXPECT_TRUE(fs::is_fifo(fifo));

    ASSERT_TRUE(write_file_safely("/dev/null", "discarded"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    // Writing to /dev/null left nothing in the folder, and the FIFO was not replaced by a regular
    // file.
    EXPECT_EQ(listing(), (std::map<std::string, std::string>{{"out.fifo", "(not a regular file)"}}));
}

TEST_F(SafeFile, LinksStayAndFoldersAreRefused)
{
    ASSERT_TRUE(write_file_safely(dir_ / "real.csv", "old"));
    fs::create_symlink("real.csv", dir_ / "link.csv");
    // Writing through a link changes its target and keeps the link, a dangling link gets its
    // target created, and a folder is refused and stays empty.
    ASSERT_TRUE(write_file_safely(dir_ / "link.csv", "new"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.csv"));
    EXPECT_EQ(read_whole_file(dir_ / "real.csv").value(), "new");

    fs::create_symlink("made.csv", dir_ / "dangling.csv");
    ASSERT_TRUE(write_file_safely(dir_ / "dangling.csv", "made"));
    EXPECT_EQ(read_whole_file(dir_ / "made.csv").value(), "made");

    fs::create_directory(dir_ / "folder.csv");
    const auto folder = write_file_safely(dir_ / "folder.csv", "x");
    ASSERT_FALSE(folder);
    EXPECT_THAT(folder.error(), HasSubstr("folder.csv\": it is a folder"));
    EXPECT_TRUE(fs::is_empty(dir_ / "folder.csv"));
}

// Three images, the second the largest, the third not there before.
class FileSet : public SafeFile {
protected:
    void SetUp() override
    {
        SafeFile::SetUp();
        ASSERT_TRUE(write_file_safely(dir_ / "bank1.bin", "old 1"));
        ASSERT_TRUE(write_file_safely(dir_ / "bank3.bin", "old 3"));
        before_ = listing();
    }
    // bank2_ESP32.bin does not exist before the write, so the set mixes replaced files with a new
    // one.
    std::vector<FileBytes> files() const
    {
        return {{dir_ / "bank1.bin", new1_}, {dir_ / "bank3.bin", new3_}, {dir_ / "bank2_ESP32.bin", "new E"}};
    }

    const std::string new1_ = "new 1";
    // Only bank3's 10000 bytes exceed the 4096-byte limit used below, so that file is the one that
    // fails part-way.
    const std::string new3_ = std::string(10000, '3');
    std::map<std::string, std::string> before_;
};

TEST_F(FileSet, ReplacesEveryFile)
{
    ASSERT_TRUE(write_files_together(files()));
    EXPECT_EQ(listing(), (std::map<std::string, std::string>{
                             {"bank1.bin", new1_}, {"bank3.bin", new3_}, {"bank2_ESP32.bin", "new E"}}));
}

TEST_F(FileSet, FullDiskHalfWayLeavesTheOldSetByteForByte)
{
    const auto result = with_file_size_limit(4096, [&] { return write_files_together(files()); });
    ASSERT_FALSE(result);
    EXPECT_THAT(result.error(), HasSubstr("bank3.bin"));
    EXPECT_THAT(result.error(), HasSubstr(std::strerror(EFBIG)));
    // The failure must leave bank1 with its old bytes, and no bank2_ESP32.bin or temporary file
    // may remain.
    EXPECT_EQ(listing(), before_);
}

// Fails the rename step with the given number (from 1), once.
int failing_rename_step = 0;
int rename_steps = 0;

// Has the signature of ::rename so it can be passed as the rename step; it counts calls and fails
// the numbered one with EIO.
int rename_failing_once(const char* from, const char* to)
{
    if (++rename_steps == failing_rename_step) {
        errno = EIO;
        return -1;
    }
    return ::rename(from, to);
}

TEST_F(FileSet, FailureWhileReplacingPutsTheOldSetBack)
{
    // Moving the old files aside and the new ones in: 2 + 2 + 1 steps.
    for (failing_rename_step = 1; failing_rename_step <= 5; ++failing_rename_step) {
        SCOPED_TRACE(failing_rename_step);
        rename_steps = 0;
        // The detail overload takes the rename function, which lets each of the five steps fail in
        // turn.
        const auto result = safe_file_detail::write_files_together(files(), rename_failing_once);
        ASSERT_FALSE(result);
        EXPECT_THAT(result.error(), HasSubstr(std::strerror(EIO)));
        EXPECT_EQ(listing(), before_);
    }
}

TEST_F(FileSet, TargetThatIsNotARegularFileIsRefusedBeforeAnyChange)
{
    // A FIFO at the new file's path must stop the whole set before bank1 or bank3 is touched.
    ASSERT_EQ(::mkfifo((dir_ / "bank2_ESP32.bin").c_str(), 0600), 0);
    before_ = listing();
    const auto result = write_files_together(files());
    ASSERT_FALSE(result);
    EXPECT_THAT(result.error(), HasSubstr("bank2_ESP32.bin\": it is not a regular file"));
    EXPECT_EQ(listing(), before_);
}

} // namespace
} // namespace tessaril
