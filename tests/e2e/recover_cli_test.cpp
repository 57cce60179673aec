// tessaril-cli recover over the example building: the configuration rebuilt from
// its own images compiles to them again; an existing folder is never written
// into; a broken image is refused with nothing written; images of two compiles
// mixed up are recovered, and the parts that differ are listed.

#include "scan_programs.h"

#include "core/common/safe_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QProcess>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>

namespace tessaril {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using scan_e2e::run_program;

// Root of the source tree; each test copies the example building from its examples folder, so the
// committed example is never written to.
const fs::path kSource = TESSARIL_SOURCE_DIR;
// The images SetUp's compile leaves in bin/, each of which the first test expects recover to
// rebuild byte for byte.
const char* const kImages[] = {"bank1.bin", "bank2.bin", "bank3.bin", "bank1_ESP32.bin", "bank2_ESP32.bin"};

QString q(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

class RecoverCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id in the name keeps runs in separate processes apart; remove_all first
        // clears what an earlier run with the same id left, since fs::copy will not copy into a
        // populated folder.
        dir_ = fs::temp_directory_path() / ("tessaril_cli_recover_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        building_ = dir_ / "building";
        fs::copy(kSource / "examples" / "building", building_);
        // Every test reads the images in building_/bin, so a failed compile stops the test here.
        ASSERT_EQ(cli({"compile", q(building_)}).exit_code, 0);
    }
    void TearDown() override { fs::remove_all(dir_); }

    static scan_e2e::Run cli(const QStringList& arguments) { return run_program("tessaril-cli", arguments); }

    fs::path dir_;
    fs::path building_;
};

TEST_F(RecoverCli, ExampleBuildingRecoveredFromItsOwnImagesCompilesToThemAgain)
{
    const auto recovered = dir_ / "recovered";
    const auto run = cli({"recover", q(building_ / "bin"), q(recovered)});
    ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
    for (const auto* name : kImages) {
        EXPECT_THAT(run.out.toStdString(), HasSubstr(std::string(name) + ": the same, byte for byte\n"));
        EXPECT_EQ(read_whole_file(recovered / "bin" / name).value(), read_whole_file(building_ / "bin" / name).value())
            << name;
    }
    // ParGen.xml must come back identical, so no setting may be lost between compiling and
    // recovering.
    EXPECT_EQ(read_whole_file(recovered / "ParGen.xml").value(), read_whole_file(building_ / "ParGen.xml").value())
        << "every setting the example holds is in its images";
    EXPECT_THAT(run.out.toStdString(), HasSubstr("BACnet_BDT.xml Mnemonic of 2 rows"));
}

TEST_F(RecoverCli, AnExistingFolderIsRefusedAndLeftAsItWas)
{
    const auto existing = dir_ / "existing";
    fs::create_directory(existing);
    ASSERT_TRUE(write_file_safely(existing / "M_Bus.xml", "mine"));
    const auto run = cli({"recover", q(building_ / "bin"), q(existing)});
    EXPECT_EQ(run.exit_code, 3);
    EXPECT_THAT(run.err.toStdString(), HasSubstr("exists already"));
    EXPECT_EQ(read_whole_file(existing / "M_Bus.xml").value(), "mine");
    // Exactly one entry remains: recover added nothing beside the file that was there.
    EXPECT_EQ(std::distance(fs::directory_iterator(existing), fs::directory_iterator()), 1);
}

TEST_F(RecoverCli, ABrokenImageIsRefusedAndNothingIsWritten)
{
    auto bank3 = read_whole_file(building_ / "bin" / "bank3.bin").value();
    // Flipping one bit keeps the image's size and layout but no longer matches the stored sum, so
    // the refusal must come from the sum check.
    bank3[0x18800 + 1788] ^= 1; // a letter of the station name, under the settings block's byte sum
    ASSERT_TRUE(write_file_safely(dir_ / "bank3.bin", bank3));
    const auto run = cli({"recover", q(dir_ / "bank3.bin"), q(dir_ / "recovered")});
    EXPECT_EQ(run.exit_code, 3);
    EXPECT_THAT(run.err.toStdString(), HasSubstr("bank3.bin: the byte sum of its settings block is wrong"));
    EXPECT_THAT(run.err.toStdString(), HasSubstr("nothing was written"));
    // The refusal comes before any output: not even the target folder is made.
    EXPECT_FALSE(fs::exists(dir_ / "recovered"));
}

TEST_F(RecoverCli, ImagesOfTwoCompilesAreRecoveredAndThePartsThatDifferListed)
{
    const auto mixed = dir_ / "mixed";
    fs::create_directory(mixed);
    // bank3.bin is taken from the first compile, before the station name changes.
    fs::copy_file(building_ / "bin" / "bank3.bin", mixed / "bank3.bin");
    auto settings = read_whole_file(building_ / "ParGen.xml").value();
    // "Building-B" has the 10 characters of "Building-A", so only that name changes; the second
    // compile then gives the bank1.bin that mixed/ takes.
    settings.replace(settings.find("Building-A"), 10, "Building-B");
    ASSERT_TRUE(write_file_safely(building_ / "ParGen.xml", settings));
    ASSERT_EQ(cli({"compile", q(building_)}).exit_code, 0);
    fs::copy_file(building_ / "bin" / "bank1.bin", mixed / "bank1.bin");

    const auto run = cli({"recover", q(mixed), q(dir_ / "recovered")});
    // Exit code 3 even though the folder is written, because the rebuilt configuration does not
    // compile back to the images given.
    EXPECT_EQ(run.exit_code, 3);
    EXPECT_THAT(run.out.toStdString(), HasSubstr("bank3.bin: the same, byte for byte\n"));
    // The two names differ in one letter, so the station name differs in one byte and the block's
    // byte sum in one more.
    EXPECT_THAT(run.out.toStdString(), HasSubstr("bank1.bin: differs in\n"
                                                          "  settings station_name (1 byte from offset 0x59)\n"
                                                          "  settings byte_sum (1 byte from offset 0x7FC)\n"));
    EXPECT_THAT(run.err.toStdString(), HasSubstr("compiles to other images"));
    EXPECT_TRUE(fs::exists(dir_ / "recovered" / "M_Bus.xml")) << "the recovered folder stays for a look";
}

TEST_F(RecoverCli, RecompiledImagesThatCannotBeWrittenAreNamedAsSuch)
{
    // Files may grow to 64 KiB: the configuration files fit, bank3.bin does not.
    QProcess process;
    // Runs in the child before tessaril-cli starts. With SIGXFSZ ignored, a write past the
    // file-size limit fails with an error instead of killing the process, so the program can
    // report it.
    process.setChildProcessModifier([] {
        std::signal(SIGXFSZ, SIG_IGN);
        // 65536 bytes for both the soft and the hard limit, so the child cannot raise it.
        const rlimit limit{64 * 1024, 64 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    // QProcess is used directly because the child modifier is needed; run_program offers no hook
    // for it.
    process.start(scan_e2e::program("tessaril-cli"), {"recover", q(building_ / "bin"), q(dir_ / "recovered")});
    ASSERT_TRUE(process.waitForFinished(120000));
    const auto err = process.readAllStandardError().toStdString();
    EXPECT_EQ(process.exitCode(), 3);
    EXPECT_THAT(err, HasSubstr("tessaril-cli: could not write bin/: "));
    EXPECT_THAT(err, HasSubstr("bank"));
    // A write failure must not be misreported as a failed compile.
    EXPECT_THAT(err, ::testing::Not(HasSubstr("did not compile")));
}

TEST_F(RecoverCli, Usage)
{
    const auto run = cli({"recover", q(building_ / "bin")});
    // With only one of the two folders given, recover prints its usage and exits with 1.
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_THAT(run.err.toStdString(), HasSubstr("usage: tessaril-cli recover IMAGE_OR_BIN_DIR NEW_PROJECT_DIR"));
}

} // namespace
} // namespace tessaril
