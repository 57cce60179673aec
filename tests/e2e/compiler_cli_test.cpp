// tessaril-cli compile, inspect and ede over the example building: every output
// is compared with a committed file, so any change to an image is a reviewable
// diff. TESSARIL_UPDATE_GOLDEN=1 rewrites the committed files instead.

#include "core/common/safe_file.h"

#include <QProcess>
#include <QStringList>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace tessaril {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

const fs::path kSource = TESSARIL_SOURCE_DIR;
const fs::path kGolden = kSource / "tests" / "data" / "compiler" / "golden" / "building";
const char* const kImages[] = {"bank1.bin", "bank2.bin", "bank3.bin", "bank1_ESP32.bin", "bank2_ESP32.bin"};

struct Run {
    int exit_code;
    std::string out;
    std::string err;
};

Run cli(const QStringList& arguments)
{
    QProcess process;
    process.start(QString::fromStdString((fs::path(TESSARIL_BINARY_DIR) / "bin" / "tessaril-cli").string()),
                  arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}

QString q(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

bool updating_golden()
{
    const char* flag = std::getenv("TESSARIL_UPDATE_GOLDEN");
    return flag && std::string(flag) == "1";
}

// Compares `actual` with the committed file, or rewrites it when updating.
void expect_golden(const std::string& actual, const std::string& name)
{
    if (updating_golden()) {
        fs::create_directories(kGolden);
        ASSERT_TRUE(write_file_safely(kGolden / name, actual));
        return;
    }
    const auto expected = read_whole_file(kGolden / name);
    ASSERT_TRUE(expected) << expected.error();
    EXPECT_TRUE(*expected == actual) << name << " differs from " << (kGolden / name).string();
}

// The EDE file without its time stamp line.
std::string without_time_stamp(const std::string& ede)
{
    const auto start = ede.find("TIMESTAMP_OF_LAST_CHANGE;");
    const auto end = ede.find("\r\n", start);
    return start == std::string::npos ? ede : ede.substr(0, start) + ede.substr(end + 2);
}

class CompilerCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("tessaril_cli_compiler_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        project_ = dir_ / "building";
        fs::copy(kSource / "examples" / "building", project_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    fs::path project_;
};

TEST_F(CompilerCli, ExampleBuildingImagesListingsAndEdeMatchTheCommittedFiles)
{
    const auto compile = cli({"compile", q(project_)});
    ASSERT_EQ(compile.exit_code, 0) << compile.err;
    EXPECT_EQ(compile.err, "");
    for (const auto* name : kImages) {
        SCOPED_TRACE(name);
        const auto bytes = read_whole_file(project_ / "bin" / name);
        ASSERT_TRUE(bytes) << bytes.error();
        expect_golden(*bytes, name);
        const auto inspect = cli({"inspect", q(project_ / "bin" / name), "--json"});
        EXPECT_EQ(inspect.exit_code, 0) << inspect.err;
        expect_golden(inspect.out, std::string(name) + ".json");
    }

    const auto ede = cli({"ede", q(project_), q(dir_ / "building.csv")});
    ASSERT_EQ(ede.exit_code, 0) << ede.err;
    const auto written = read_whole_file(dir_ / "building.csv");
    ASSERT_TRUE(written);
    EXPECT_THAT(*written, ::testing::ContainsRegex("\r\nTIMESTAMP_OF_LAST_CHANGE;[0-9][0-9]:[0-9][0-9]:[0-9][0-9] "
                                                   "[0-9][0-9]/[0-9][0-9]/[0-9][0-9][0-9][0-9];;;;;;\r\n"));
    expect_golden(without_time_stamp(*written), "building.csv");
}

TEST_F(CompilerCli, TextListingNamesTheSettingsAndObjects)
{
    ASSERT_EQ(cli({"compile", q(project_)}).exit_code, 0);
    const auto inspect = cli({"inspect", q(project_ / "bin" / "bank3.bin")});
    EXPECT_EQ(inspect.exit_code, 0);
    EXPECT_THAT(inspect.out, HasSubstr("station_name: Building-A MBus\n"));
    EXPECT_THAT(inspect.out, HasSubstr("byte_sum_correct: yes\n"));
    EXPECT_THAT(inspect.out, HasSubstr("Device10050_AppReset_SUBCODE\n"));
}

TEST_F(CompilerCli, RefusedCompileExitsWithTheReasonAndKeepsOldImages)
{
    ASSERT_TRUE(write_file_safely(project_ / "ParGen.xml", "<Par_Gen><Meter_Par>2</Meter_Par></Par_Gen>"));
    fs::create_directories(project_ / "bin");
    ASSERT_TRUE(write_file_safely(project_ / "bin" / "bank3.bin", "old"));
    const auto run = cli({"compile", q(project_)});
    EXPECT_EQ(run.exit_code, 3);
    EXPECT_THAT(run.err, HasSubstr("Meter_Baud is missing"));
    EXPECT_EQ(read_whole_file(project_ / "bin" / "bank3.bin").value(), "old");
    EXPECT_FALSE(fs::exists(project_ / "bin" / "bank1.bin"));
}

TEST_F(CompilerCli, ErrorsAndUsage)
{
    ASSERT_TRUE(write_file_safely(dir_ / "bank3.bin", "short"));
    struct Case {
        QStringList arguments;
        int exit_code;
        const char* error;
    };
    const Case cases[] = {
        {{"compile"}, 1, "usage: tessaril-cli compile PROJECT_DIR"},
        {{"compile", q(dir_ / "absent")}, 3, "is not a configuration folder"},
        {{"inspect"}, 1, "usage: tessaril-cli inspect IMAGE [--json]"},
        {{"inspect", q(dir_ / "bank3.bin"), "--yaml"}, 1, "usage"},
        {{"inspect", q(dir_ / "bank3.bin")}, 3, "5 bytes is not the size or layout of that bank image"},
        {{"inspect", q(dir_ / "absent.bin")}, 3, "absent.bin"},
        {{"ede", q(project_)}, 1, "usage: tessaril-cli ede PROJECT_DIR OUT.csv"},
        {{"ede", q(project_), q(dir_ / "no" / "such" / "out.csv")}, 3, "out.csv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const auto run = cli(c.arguments);
        EXPECT_EQ(run.exit_code, c.exit_code);
        EXPECT_THAT(run.err, HasSubstr(c.error));
    }
}

} // namespace
} // namespace tessaril
