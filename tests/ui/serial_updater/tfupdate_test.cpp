/*
 * Tests that TFUpdate reads its command line and sets itself up from it: a serial port, four
 * action words (firmware write and read, project write and read, or NO), then the firmware and
 * project files. A table of argument lists checks the flags, the panel, the size and the start
 * timer. Other tests check the kept names, the pause scale, the texts and colours of the status
 * lines, and a run that ends because the port cannot be opened. Message boxes are scripted with
 * ScriptedPrompter.
 */
#include "ui/serial_updater/tfupdate.h"

#include "scripted_prompter.h"

#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <ostream>

namespace tessaril {
namespace {

using test::ScriptedPrompter;

// One row of the table: the arguments, whether the automatic panel and timer are expected, whether
// the constructor ends the run, and the four expected action flags.
struct StartCase {
    const char* name;
    QStringList arguments;
    bool automatic;
    bool ended;
    bool PFirm, PRFirm, PProj, PRProj;
};

// Lets gtest name a failing row by its name instead of printing its bytes.
void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }

class FormCreate : public ::testing::TestWithParam<StartCase> {};

TEST_P(FormCreate, ChoosesThePanelFromTheCommandLine)
{
    const auto& c = GetParam();
    ScriptedPrompter prompter;
    // The constructor itself shows this box when all four words are NO, so the expectation has to
    // be queued before the window exists.
    if (c.ended)
        prompter.expect_error("Error!!! No update must do into device.");
    TFUpdate window(c.arguments, prompter);
    // Checked right after construction, so the box must have come from the constructor.
    prompter.verify();

    EXPECT_EQ(window.ended(), c.ended);
    const auto& line = window.command_line();
    // PCount is the number of arguments given: 0 for no_arguments and 7 for the other rows.
    EXPECT_EQ(line.PCount, c.arguments.size());
    EXPECT_EQ(line.PFirm, c.PFirm);
    EXPECT_EQ(line.PRFirm, c.PRFirm);
    EXPECT_EQ(line.PProj, c.PProj);
    EXPECT_EQ(line.PRProj, c.PRProj);
    // isVisibleTo checks against the window, so the window does not need to be shown on screen.
    EXPECT_EQ(window.Panel_Auto->isVisibleTo(&window), c.automatic);
    EXPECT_EQ(window.T_Avvio_Auto->isActive(), c.automatic);
    if (c.automatic) {
        EXPECT_EQ(window.size(), QSize(402, 162));
        EXPECT_EQ(window.T_Avvio_Auto->interval(), 300);
        EXPECT_TRUE(window.T_Avvio_Auto->isSingleShot());
    } else if (!c.ended) {
        EXPECT_TRUE(window.Panel_Maintenance->isVisibleTo(&window));
        EXPECT_EQ(window.size(), QSize(442, 237));
    }
}

// The firmware and project files, appended after the port and the four words.
const QStringList kFiles{"/m/sim52310_Ser.sim", "/p/bin/bank1.bin"};

// lower_case shows that the words are read without regard to case. verify_without_write_dropped
// shows that PR is cleared when PW is NO.
INSTANTIATE_TEST_SUITE_P(Table, FormCreate, ::testing::Values(
    StartCase{"no_arguments", {}, false, false, false, false, false, false},
    StartCase{"four_times_NO", QStringList{"COM3", "NO", "NO", "NO", "NO"} + kFiles, false, true,
              false, false, false, false},
    StartCase{"everything", QStringList{"\\\\.\\COM3", "FW", "FR", "PW", "PR"} + kFiles, true, false,
              true, true, true, true},
    StartCase{"lower_case", QStringList{"/dev/ttyUSB0", "fw", "fr", "pw", "pr"} + kFiles, true, false,
              true, true, true, true},
    StartCase{"verify_without_write_dropped", QStringList{"COM3", "FW", "NO", "NO", "PR"} + kFiles, true,
              false, true, false, false, false}));

TEST(FormCreate, KeepsPortAndFileNames)
{
    ScriptedPrompter prompter;
    TFUpdate window(QStringList{"\\\\.\\COM3", "FW", "FR", "PW", "PR"} + kFiles, prompter);
    EXPECT_EQ(window.command_line().Com_Port, "\\\\.\\COM3");
    EXPECT_EQ(window.command_line().Firm_File, "/m/sim52310_Ser.sim");
    EXPECT_EQ(window.command_line().Proj_File, "/p/bin/bank1.bin");
    EXPECT_EQ(window.windowTitle(), "DU52310 Serial Update");
    EXPECT_EQ(window.StaticText1->text(), "Ver. 1.100");
    EXPECT_EQ(window.GPB->value(), 0);
}

TEST(FormCreate, PauseScaleShortensTheSequencesOwnPauses)
{
    ScriptedPrompter prompter;
    // The start timer's 300 ms is multiplied by the scale: 300 × 0.05 = 15 ms. The same prompter
    // serves both windows because no box is expected.
    for (const auto& [scale, start_ms] : {std::pair{1.0, 300}, std::pair{0.05, 15}}) {
        TFUpdate window(QStringList{"COM3", "FW", "FR", "PW", "PR"} + kFiles, prompter, scale);
        EXPECT_EQ(window.T_Avvio_Auto->interval(), start_ms) << "scale " << scale;
    }
}

// The colour a status line draws its text in, as 0xRRGGBB.
QRgb colour_of(const QLabel* label)
{
    // QColor::rgb puts alpha in the top byte, so the mask keeps only RRGGBB to compare with the
    // literals below.
    return label->palette().color(QPalette::WindowText).rgb() & 0xFFFFFF;
}

TEST(Show_Status, SetsTextsAndColoursOfAllThreeLines)
{
    using I = boot::InitCode;
    using L = boot::LineCode;
    ScriptedPrompter prompter;
    TFUpdate window(QStringList{"COM3", "FW", "FR", "PW", "PR"} + kFiles, prompter);
    QStringList reported;
    // status_changed carries the three line texts, which are kept here to compare as one list.
    QObject::connect(&window, &TFUpdate::status_changed,
                     [&](const QString& i, const QString& f, const QString& p) { reported = {i, f, p}; });

    window.Show_Status({I::Waiting, L::NotUsed, L::EraseMemory});
    EXPECT_EQ(reported, (QStringList{"Waiting...", "Not Used", "Erase Memory"}));
    EXPECT_EQ(colour_of(window.LInit), 0x000000U);
    EXPECT_EQ(colour_of(window.LFirm), 0x808080U);
    EXPECT_EQ(colour_of(window.LProj), 0xffff00U);

    window.Show_Status({I::Protection, L::FirmwareProtection, L::ProjectProtection});
    EXPECT_EQ(reported, (QStringList{"PROTECTION", "PROTECTION", "PROTECTION"}));
    EXPECT_EQ(colour_of(window.LProj), 0xff0000U);

    window.Show_Status({I::Ok, L::Writing, L::Reading});
    EXPECT_EQ(window.LInit->text(), "OK");
    EXPECT_EQ(colour_of(window.LInit), 0x00ff00U);
    EXPECT_EQ(window.LFirm->text(), "Write in Progress...");
    EXPECT_EQ(colour_of(window.LFirm), 0x008000U);
    EXPECT_EQ(window.LProj->text(), "Read in Progress...");
    EXPECT_EQ(colour_of(window.LProj), 0x0000ffU);
}

TEST(AutomaticSequence, PortThatCannotBeOpenedEndsTheRunWithThePortsReason)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A path inside a new, empty temporary folder, so it surely does not exist and opening it
    // fails with ENOENT.
    const auto port = dir.filePath("ttyNONE");
    ScriptedPrompter prompter;
    // The project words are NO, which is why LProj is expected to read "Not Used".
    TFUpdate window(QStringList{port, "FW", "FR", "NO", "NO"} + kFiles, prompter);
    QSignalSpy ended(&window, &TFUpdate::sequence_ended);
    QSignalSpy failure(&window, &TFUpdate::failure_shown);

    // The sequence starts from the single-shot timer after construction, so the test waits for its
    // end signal.
    ASSERT_TRUE(ended.wait(10000));
    EXPECT_EQ(window.LInit->text(), "Device Not Found");
    EXPECT_EQ(window.LFirm->text(), "Waiting...");
    EXPECT_EQ(window.LProj->text(), "Not Used");
    ASSERT_EQ(failure.size(), 1);
    // The second argument of failure_shown is the system's reason alone, without the step.
    EXPECT_EQ(failure.at(0).at(1).toString(), "No such file or directory");
    // The hint holds the full reason with its step, while the label's text is only checked for how
    // it begins.
    EXPECT_EQ(window.LReason->toolTip(), "opening the port " + port + ": No such file or directory");
    EXPECT_TRUE(window.LReason->text().startsWith("opening the port"));
}

} // namespace
} // namespace tessaril
