// Ser_52310_Update against the simulated boot loader on a pseudo-terminal.

#include "serial_sim.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace tessaril::e2e {
namespace {

// Two minutes for a whole updater run; a run that takes longer is killed and reported as
// unfinished.
constexpr int kUpdateTimeoutMs = 120000;

// Result of one updater run: whether it ended in time, the lines starting with "INIT" in printed
// order, and whether it printed "sequence ended".
struct UpdateRun {
    bool finished = false;
    QStringList status_lines;
    bool sequence_ended = false;
    QStringList output; // every line printed
};

class SerialUpdate : public ::testing::Test {
protected:
    // Builds the MASTER and PROJECTS/Plant/bin layout in a fresh temporary folder; the boot
    // loader's link is made at ttyBOOT inside it, so each test has its own port.
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(dir_.path()).mkpath("MASTER"));
        ASSERT_TRUE(QDir(dir_.path()).mkpath("PROJECTS/Plant/bin"));
        firmware_file_ = dir_.filePath("MASTER/sim52310_Ser.sim");
        image_file_ = dir_.filePath("PROJECTS/Plant/bin/bank1.bin");
        port_ = dir_.filePath("ttyBOOT");
    }

    void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // Runs the updater without a display, lets it quit by itself when done and shortens its
    // pauses; its arguments are the port, the four switches, then the firmware and image files.
    UpdateRun run_updater(const QStringList& switches)
    {
        QProcess updater;
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("SER_52310_UPDATE_QUIT_WHEN_DONE", "1");
        environment.insert("SER_52310_UPDATE_PAUSE_SCALE", "0.05"); // the sequence's pauses, not the device's time-outs
        updater.setProcessEnvironment(environment);
        updater.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        updater.start(built_program("Ser_52310_Update"),
                      QStringList{port_} + switches + QStringList{firmware_file_, image_file_});
        UpdateRun run;
        run.finished = updater.waitForFinished(kUpdateTimeoutMs);
        // The output is still read after a kill, so a run that timed out still shows what it
        // printed.
        if (!run.finished)
            updater.kill();
        // Empty lines are dropped; status lines keep their order, so front() is the first state
        // shown and back() the last.
        run.output = QString::fromUtf8(updater.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        for (const auto& line : run.output) {
            if (line.startsWith("INIT"))
                run.status_lines << line;
            run.sequence_ended |= line == "sequence ended";
        }
        return run;
    }

    // Lists only files, so a read-back copy left next to the originals would show up.
    QStringList files_in(const QString& folder) const
    {
        return QDir(dir_.filePath(folder)).entryList(QDir::Files);
    }

    QTemporaryDir dir_;
    QString firmware_file_;
    QString image_file_;
    QString port_;
};

TEST_F(SerialUpdate, WritesAndVerifiesFirmwareAndImage)
{
    // Seeds 3 and 5 give firmware and image different contents, so a swap between the two areas
    // would fail the comparison.
    const auto firmware = pattern(1000, 3);
    const auto image = pattern(600, 5);
    write(firmware_file_, firmware);
    write(image_file_, image);
    SimBootLoader device(port_, dir_.filePath("dump"));
    ASSERT_TRUE(device.ready());

    const auto run = run_updater({"FW", "FR", "PW", "PR"});
    ASSERT_TRUE(run.finished);
    EXPECT_TRUE(run.sequence_ended);
    ASSERT_FALSE(run.status_lines.isEmpty());
    EXPECT_EQ(run.status_lines.front(), "INIT : Waiting... | FIRMWARE : Waiting... | PROJECT : Waiting...");
    EXPECT_TRUE(run.status_lines.contains("INIT : OK | FIRMWARE : Read in Progress... | PROJECT : Waiting..."));
    EXPECT_EQ(run.status_lines.back(), "INIT : OK | FIRMWARE : OK | PROJECT : OK");

    // The memory dump is written only when the simulator ends, so it is stopped before program()
    // is read.
    ASSERT_TRUE(device.stop());
    const auto memory = device.program();
    // Firmware lands at 0x4000 and the image at 0x24000 in a 0x40000-byte program memory; 1000
    // firmware bytes fill 0x4000 to 0x43E7, and the next 24, up to 0x4400, must be zeros.
    ASSERT_EQ(memory.size(), 0x40000);
    EXPECT_EQ(memory.mid(0x4000, 1000), firmware);
    EXPECT_EQ(memory.mid(0x4000 + 1000, 24), QByteArray(24, '\0')) << "last block zero-filled";
    EXPECT_EQ(memory.mid(0x24000, 600), image);
    EXPECT_EQ(files_in("MASTER"), QStringList{"sim52310_Ser.sim"}) << "read-back file left";
    EXPECT_EQ(files_in("PROJECTS/Plant/bin"), QStringList{"bank1.bin"}) << "read-back file left";
}

TEST_F(SerialUpdate, OtherDeviceKindIsProtectedAndNothingIsWritten)
{
    write(firmware_file_, pattern(1000, 3));
    write(image_file_, pattern(600, 5));
    // A kind code other than the default 0x97 must make the updater refuse every step.
    SimBootLoader device(port_, dir_.filePath("dump"), "0x85");
    ASSERT_TRUE(device.ready());

    const auto run = run_updater({"FW", "FR", "PW", "PR"});
    ASSERT_TRUE(run.finished);
    ASSERT_FALSE(run.status_lines.isEmpty());
    EXPECT_EQ(run.status_lines.back(), "INIT : PROTECTION | FIRMWARE : PROTECTION | PROJECT : PROTECTION");

    ASSERT_TRUE(device.stop());
    // One frame means the session stopped after reading the kind; the firmware area still holds
    // 0xFF, the value these tests expect where nothing was written.
    EXPECT_EQ(device.frames(), 1) << "only the kind code is read";
    EXPECT_EQ(device.program().mid(0x4000, 1000), QByteArray(1000, '\xFF'));
}

TEST_F(SerialUpdate, MissingFirmwareFileSkipsTheImage)
{
    // Only the image is written, so the firmware step fails first and the image step never leaves
    // Waiting.
    write(image_file_, pattern(600, 5));
    SimBootLoader device(port_, dir_.filePath("dump"));
    ASSERT_TRUE(device.ready());

    const auto run = run_updater({"fw", "FR", "pw", "PR"});
    ASSERT_TRUE(run.finished);
    EXPECT_TRUE(run.sequence_ended);
    ASSERT_FALSE(run.status_lines.isEmpty());
    EXPECT_EQ(run.status_lines.back(), "INIT : OK | FIRMWARE : File Firmware not found | PROJECT : Waiting...");

    ASSERT_TRUE(device.stop());
    EXPECT_EQ(device.frames(), 1);
    EXPECT_EQ(device.program().mid(0x24000, 600), QByteArray(600, '\xFF'));
}

// No simulator runs here: the port path names nothing, so opening it fails before any frame is
// sent.
TEST_F(SerialUpdate, PortThatCannotBeOpenedIsDeviceNotFound)
{
    write(firmware_file_, pattern(100, 3));
    port_ = dir_.filePath("no-such-port");
    const auto run = run_updater({"FW", "NO", "NO", "NO"});
    ASSERT_TRUE(run.finished);
    ASSERT_FALSE(run.status_lines.isEmpty());
    EXPECT_EQ(run.status_lines.back(), "INIT : Device Not Found | FIRMWARE : Waiting... | PROJECT : Not Used");
}

// A run that ends without writing anything: its switches and files, the last status
// line (none when the window never shows) and a text it prints.
struct RefusedRun {
    const char* name;
    QStringList switches;
    int firmware_size; // -1: no file
    int image_size;
    bool device;       // a boot loader answers on the port
    // Null when the window never shows, which the test checks as no status line at all.
    const char* last_status;
    // Must appear in exactly one printed line.
    const char* printed;
};

void PrintTo(const RefusedRun& c, std::ostream* out) { *out << c.name; }

// Shares the SerialUpdate folder and helpers; each table row is one parameter, named through
// PrintTo.
class SerialUpdateRefused : public SerialUpdate, public ::testing::WithParamInterface<RefusedRun> {};

TEST_P(SerialUpdateRefused, EndsWithItsReasonAndWritesNothing)
{
    const auto& c = GetParam();
    // A negative size leaves the file absent, while zero writes an empty file.
    if (c.firmware_size >= 0)
        write(firmware_file_, pattern(c.firmware_size, 3));
    if (c.image_size >= 0)
        write(image_file_, pattern(c.image_size, 5));
    // Optional, so the case without a device starts no simulator and points the port at a missing
    // path instead.
    std::optional<SimBootLoader> device;
    if (c.device) {
        device.emplace(port_, dir_.filePath("dump"));
        ASSERT_TRUE(device->ready());
    } else {
        port_ = dir_.filePath("no-such-port");
    }

    const auto run = run_updater(c.switches);
    ASSERT_TRUE(run.finished) << "the run did not end by itself";
    if (c.last_status) {
        EXPECT_TRUE(run.sequence_ended);
        ASSERT_FALSE(run.status_lines.isEmpty());
        EXPECT_EQ(run.status_lines.back(), c.last_status);
    } else {
        EXPECT_TRUE(run.status_lines.isEmpty());
    }
    // filter() matches substrings, so printed may be a fragment of a longer line, as with the
    // port's error text; on failure the whole output is shown.
    EXPECT_TRUE(run.output.filter(c.printed).size() == 1) << run.output.join('\n').toStdString();

    if (device) {
        ASSERT_TRUE(device->stop());
        // At most one frame means the kind code may have been read but nothing written; the first
        // 0x100 bytes of both areas must still be 0xFF.
        EXPECT_LE(device->frames(), 1) << "only the kind code may be read";
        EXPECT_EQ(device->program().mid(0x4000, 0x100), QByteArray(0x100, '\xFF'));
        EXPECT_EQ(device->program().mid(0x24000, 0x100), QByteArray(0x100, '\xFF'));
    }
}

// The oversized image is 0x18001 bytes, one more than the 98304 (0x18000) bytes the message gives
// for section 1.
INSTANTIATE_TEST_SUITE_P(Table, SerialUpdateRefused, ::testing::Values(
    RefusedRun{"empty_firmware_skips_the_image", {"FW", "FR", "PW", "PR"}, 0, 600, true,
               "INIT : OK | FIRMWARE : Error | PROJECT : Waiting...", "sim52310_Ser.sim: the file is empty"},
    RefusedRun{"image_larger_than_its_room", {"NO", "NO", "PW", "PR"}, -1, 0x18001, true,
               "INIT : OK | FIRMWARE : Not Used | PROJECT : Error",
               "bank1.bin: 98305 bytes do not fit in section 1 (98304 bytes)"},
    RefusedRun{"nothing_to_do", {"NO", "NO", "NO", "NO"}, 100, 100, true, nullptr,
               "Error!!! No update must do into device."},
    RefusedRun{"port_that_cannot_be_opened", {"FW", "NO", "NO", "NO"}, 100, -1, false,
               "INIT : Device Not Found | FIRMWARE : Waiting... | PROJECT : Not Used",
               ": No such file or directory"}));

} // namespace
} // namespace tessaril::e2e
