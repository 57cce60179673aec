// tessaril-cli compile, inspect and ede over the example building: every output
// is compared with a committed file, so any change to an image is a reviewable
// diff. TESSARIL_UPDATE_GOLDEN=1 rewrites the committed files instead. Where the
// outputs go: standard output for "-", a FIFO kept as a FIFO, and under a
// file-size limit a message, with every old file as it was and nothing left behind.

#include "core/common/safe_file.h"

#include <QProcess>
#include <QStringList>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaril {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// TESSARIL_SOURCE_DIR points at the source tree, so updating the golden files rewrites them in the
// checkout rather than in the build folder.
const fs::path kSource = TESSARIL_SOURCE_DIR;
const fs::path kGolden = kSource / "tests" / "data" / "compiler" / "golden" / "building";
// These are the images compile writes into the project's bin folder. Each one is compared, and so
// is its JSON listing, which makes ten golden files.
const char* const kImages[] = {"bank1.bin", "bank2.bin", "bank3.bin", "bank1_ESP32.bin", "bank2_ESP32.bin"};

struct Run {
    int exit_code;
    std::string out;
    std::string err;
    // True when QProcess reports CrashExit, meaning the program was ended by a signal; exit_code
    // then means nothing.
    bool crashed;
};

// Runs tessaril-cli; with a `file_size_limit`, under that RLIMIT_FSIZE and with
// SIGXFSZ at its default (ending the program), so the program must set it up itself.
Run cli(const QStringList& arguments, rlim_t file_size_limit = RLIM_INFINITY)
{
    QProcess process;
    // The modifier runs in the child between fork and exec, so the limit applies only to
    // tessaril-cli and not to the test itself.
    if (file_size_limit != RLIM_INFINITY)
        process.setChildProcessModifier([file_size_limit] {
            // With the default action, going past the limit kills the program unless it ignores or
            // handles SIGXFSZ itself; `crashed` then turns true.
            std::signal(SIGXFSZ, SIG_DFL);
            // The soft and hard limits are both set, so the child cannot raise its limit back.
            const rlimit limit{file_size_limit, file_size_limit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
    process.start(QString::fromStdString((fs::path(TESSARIL_BINARY_DIR) / "bin" / "tessaril-cli").string()),
                  arguments);
    // On a timeout the expectation fails, but whatever output exists is still read and returned.
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString(), process.exitStatus() == QProcess::CrashExit};
}

QString q(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

// Only the exact value "1" switches to update mode; "true" or "0" keep the comparison.
bool updating_golden()
{
    const char* flag = std::getenv("TESSARIL_UPDATE_GOLDEN");
    return flag && std::string(flag) == "1";
}

// Compares `actual` with the committed file, or rewrites it when updating.
void expect_golden(const std::string& actual, const std::string& name)
{
    // In update mode the output is written and the function returns without comparing, so the test
    // passes whatever the output is.
    if (updating_golden()) {
        fs::create_directories(kGolden);
        ASSERT_TRUE(write_file_safely(kGolden / name, actual));
        return;
    }
    const auto expected = read_whole_file(kGolden / name);
    ASSERT_TRUE(expected) << expected.error();
    // The bytes are compared with == rather than EXPECT_EQ, so a differing binary image reports
    // only its name and path instead of dumping both images.
    EXPECT_TRUE(*expected == actual) << name << " differs from " << (kGolden / name).string();
}

// The EDE file without its time stamp line.
std::string without_time_stamp(const std::string& ede)
{
    // The time stamp changes on every run, so the span from "TIMESTAMP_OF_LAST_CHANGE;" through
    // the next CRLF is cut out.
    const auto start = ede.find("TIMESTAMP_OF_LAST_CHANGE;");
    const auto end = ede.find("\r\n", start);
    // For example, "A\r\nTIMESTAMP_OF_LAST_CHANGE;x\r\nB" becomes "A\r\nB". Text without a stamp
    // is returned unchanged.
    return start == std::string::npos ? ede : ede.substr(0, start) + ede.substr(end + 2);
}

// Each test gets a fresh copy of the example building under a folder named by pid, so a test may
// edit ParGen.xml and bin freely.
class CompilerCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("tessaril_cli_compiler_" + std::to_string(::getpid()));
        // Clears anything left by an earlier run that had the same pid.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        project_ = dir_ / "building";
        fs::copy(kSource / "examples" / "building", project_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Every name in `folder` with its bytes.
    static std::map<std::string, std::string> listing(const fs::path& folder)
    {
        // A sorted map means two listings compare equal only with the same names and the same
        // bytes. A leftover temporary file, or a FIFO replaced by a file, shows as a difference.
        std::map<std::string, std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names[entry.path().filename().string()] =
                entry.is_regular_file() ? read_whole_file(entry.path()).value() : "(not a regular file)";
        return names;
    }

    // The EDE written to a regular file, without its time stamp.
    std::string ede_file()
    {
        // This is the reference EDE, written to a regular file, that the stdout and FIFO tests
        // compare against.
        const auto run = cli({"ede", q(project_), q(dir_ / "building.csv")});
        EXPECT_EQ(run.exit_code, 0) << run.err;
        return without_time_stamp(read_whole_file(dir_ / "building.csv").value());
    }

    fs::path dir_;
    fs::path project_;
};

TEST_F(CompilerCli, ExampleBuildingImagesListingsAndEdeMatchTheCommittedFiles)
{
    // A clean compile must succeed and say nothing on standard error.
    const auto compile = cli({"compile", q(project_)});
    ASSERT_EQ(compile.exit_code, 0) << compile.err;
    EXPECT_EQ(compile.err, "");
    for (const auto* name : kImages) {
        SCOPED_TRACE(name);
        const auto bytes = read_whole_file(project_ / "bin" / name);
        ASSERT_TRUE(bytes) << bytes.error();
        expect_golden(*bytes, name);
        // The JSON listing of each image is held to its own golden file as well.
        const auto inspect = cli({"inspect", q(project_ / "bin" / name), "--json"});
        EXPECT_EQ(inspect.exit_code, 0) << inspect.err;
        expect_golden(inspect.out, std::string(name) + ".json");
    }

    // The EDE file in both layouts; "--layout 2" is the default's file.
    struct EdeGolden {
        QStringList layout;
        const char* golden;
        int fields; // per line
    };
    // The first two rows share building.csv, which shows that leaving out --layout gives layout 2.
    const EdeGolden layouts[] = {
        {{}, "building.csv", 7},
        {{"--layout", "2"}, "building.csv", 7},
        {{"--layout", "2.3"}, "building_layout_2.3.csv", 17},
    };
    for (const auto& [layout, golden, fields] : layouts) {
        SCOPED_TRACE(layout.join(' ').toStdString());
        // Every row writes the same output path; each read takes the file that row just wrote.
        const auto ede = cli(QStringList{"ede", q(project_), q(dir_ / "building.csv")} + layout);
        ASSERT_EQ(ede.exit_code, 0) << ede.err;
        const auto written = read_whole_file(dir_ / "building.csv");
        ASSERT_TRUE(written);
        // The stamp line must be a time and a date in digits, followed by fields - 2 further
        // semicolons: 5 for layout 2 and 15 for 2.3.
        EXPECT_THAT(*written, ::testing::ContainsRegex(
                                  "\r\nTIMESTAMP_OF_LAST_CHANGE;[0-9][0-9]:[0-9][0-9]:[0-9][0-9] "
                                  "[0-9][0-9]/[0-9][0-9]/[0-9][0-9][0-9][0-9];"
                                  + std::string(fields - 2, ';') + "\r\n"));
        expect_golden(without_time_stamp(*written), golden);
    }
}

TEST_F(CompilerCli, TextListingNamesTheSettingsAndObjects)
{
    // inspect reads bank3.bin from bin, so a compile must come first.
    ASSERT_EQ(cli({"compile", q(project_)}).exit_code, 0);
    const auto inspect = cli({"inspect", q(project_ / "bin" / "bank3.bin")});
    EXPECT_EQ(inspect.exit_code, 0);
    EXPECT_THAT(inspect.out, HasSubstr("station_name: Building-A MBus\n"));
    EXPECT_THAT(inspect.out, HasSubstr("byte_sum_correct: yes\n"));
    EXPECT_THAT(inspect.out, HasSubstr("Device10050_AppReset_SUBCODE\n"));
}

TEST_F(CompilerCli, RefusedCompileExitsWithTheReasonAndKeepsOldImages)
{
    // This ParGen.xml lacks Meter_Baud, so compile must refuse the folder.
    ASSERT_TRUE(write_file_safely(project_ / "ParGen.xml", "<Par_Gen><Meter_Par>2</Meter_Par></Par_Gen>"));
    fs::create_directories(project_ / "bin");
    // The content "old" marks an earlier image that the refused compile must not touch.
    ASSERT_TRUE(write_file_safely(project_ / "bin" / "bank3.bin", "old"));
    const auto run = cli({"compile", q(project_)});
    // 3 is the input-error exit code; usage faults give 1.
    EXPECT_EQ(run.exit_code, 3);
    EXPECT_THAT(run.err, HasSubstr("Meter_Baud is missing"));
    EXPECT_EQ(read_whole_file(project_ / "bin" / "bank3.bin").value(), "old");
    // A refused compile neither replaces the old images nor writes new ones.
    EXPECT_FALSE(fs::exists(project_ / "bin" / "bank1.bin"));
}

TEST_F(CompilerCli, ErrorsAndUsage)
{
    // "short" is 5 bytes, which matches the "5 bytes" in the expected inspect message.
    ASSERT_TRUE(write_file_safely(dir_ / "bank3.bin", "short"));
    struct Case {
        QStringList arguments;
        int exit_code;
        const char* error;
    };
    // Exit code 1 is for wrong arguments and 3 for unusable input, such as an absent folder or
    // file or an out.csv whose folder is missing.
    const Case cases[] = {
        {{"compile"}, 1, "usage: tessaril-cli compile PROJECT_DIR"},
        {{"compile", q(dir_ / "absent")}, 3, "is not a configuration folder"},
        {{"inspect"}, 1, "usage: tessaril-cli inspect IMAGE [--json]"},
        {{"inspect", q(dir_ / "bank3.bin"), "--yaml"}, 1, "usage"},
        {{"inspect", q(dir_ / "bank3.bin")}, 3, "5 bytes is not the size or layout of that bank image"},
        {{"inspect", q(dir_ / "absent.bin")}, 3, "absent.bin"},
        {{"ede", q(project_)}, 1, "usage: tessaril-cli ede PROJECT_DIR OUT.csv [--layout 2|2.3]"},
        {{"ede", q(project_), q(dir_ / "no" / "such" / "out.csv")}, 3, "out.csv"},
        {{"ede", q(project_), q(dir_ / "out.csv"), "--layout", "2.4"}, 1, "--layout takes 2 or 2.3"},
        {{"ede", q(project_), q(dir_ / "out.csv"), "--layout"}, 1, "--layout takes 2 or 2.3"},
        {{"ede", "--layout", "2.3", q(project_)}, 1, "takes a configuration folder and a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const auto run = cli(c.arguments);
        EXPECT_EQ(run.exit_code, c.exit_code);
        EXPECT_THAT(run.err, HasSubstr(c.error));
    }
    // None of the refused ede calls may create out.csv.
    EXPECT_FALSE(fs::exists(dir_ / "out.csv"));
}

TEST_F(CompilerCli, EdeToStandardOutput)
{
    // "-" means standard output, not a file named "-".
    const auto run = cli({"ede", q(project_), "-"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    // Apart from the time stamp, the output on stdout must equal the file output.
    EXPECT_EQ(without_time_stamp(run.out), ede_file());
    EXPECT_FALSE(fs::exists(project_ / "-"));
    // No file named "-" may appear in the project or in the working folder.
    EXPECT_FALSE(fs::exists("-"));

    // Options are also accepted before the positional arguments.
    const auto standard = cli({"ede", "--layout", "2.3", q(project_), "-"});
    ASSERT_EQ(standard.exit_code, 0) << standard.err;
    EXPECT_EQ(without_time_stamp(standard.out), read_whole_file(kGolden / "building_layout_2.3.csv").value());
}

TEST_F(CompilerCli, EdeToAFifoWritesThroughItAndKeepsIt)
{
    const auto fifo = dir_ / "ede.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Open for reading first, so the program's open for writing finds a reader.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const auto run = cli({"ede", q(project_), q(fifo)});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    std::string received;
    char chunk[4096];
    // Reads until read returns 0, once the program has closed its end, or fails. With O_NONBLOCK
    // an empty pipe whose writer is still open ends the loop too.
    for (ssize_t got; (got = ::read(reader, chunk, sizeof chunk)) > 0;)
        received.append(chunk, static_cast<std::size_t>(got));
    ::close(reader);
    // The FIFO must still be a FIFO, written through rather than replaced by a regular file.
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(without_time_stamp(received), ede_file());
}

TEST_F(CompilerCli, FileSizeLimitDuringCompileLeavesTheOldImagesByteForByte)
{
    // This first compile creates the old images that the limited compile must protect.
    ASSERT_EQ(cli({"compile", q(project_)}).exit_code, 0);
    const auto bin = project_ / "bin";
    const auto old_images = listing(bin);
    // Another station name changes the images, so a partial replacement would show.
    auto settings = read_whole_file(project_ / "ParGen.xml").value();
    const auto name = settings.find("Building-A MBus");
    ASSERT_NE(name, std::string::npos);
    // 15 is the length of "Building-A MBus", which is replaced in place by a name of the same
    // length.
    settings.replace(name, 15, "Building-B MBus");
    ASSERT_TRUE(write_file_safely(project_ / "ParGen.xml", settings));

    // The smaller images fit, bank3.bin does not: the disk is full half-way.
    const auto run = cli({"compile", q(project_)}, 100000);
    // Since SIGXFSZ is at its default, a crash means the program did not set up its own handling
    // and was killed mid-write.
    ASSERT_FALSE(run.crashed) << "ended by a signal";
    EXPECT_EQ(run.exit_code, 3);
    // The message quotes the bank3.bin path and then strerror(EFBIG), the error the refused write
    // returns.
    EXPECT_THAT(run.err, HasSubstr("bank3.bin\": " + std::string(std::strerror(EFBIG))));
    // Equal listings show that no image was replaced and no temporary file was left behind.
    EXPECT_EQ(listing(bin), old_images);
}

TEST_F(CompilerCli, FileSizeLimitDuringEdeKeepsTheOldFile)
{
    ASSERT_TRUE(write_file_safely(dir_ / "out.csv", "old"));
    const auto before = listing(dir_);
    // A 1000-byte limit is too small for the EDE file.
    const auto run = cli({"ede", q(project_), q(dir_ / "out.csv")}, 1000);
    ASSERT_FALSE(run.crashed) << "ended by a signal";
    EXPECT_EQ(run.exit_code, 3);
    EXPECT_THAT(run.err, HasSubstr("out.csv\": " + std::string(std::strerror(EFBIG))));
    // The old out.csv keeps its bytes and nothing else is added to the folder.
    EXPECT_EQ(listing(dir_), before);
}

} // namespace
} // namespace tessaril
