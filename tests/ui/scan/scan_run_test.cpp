// Scans run from the window against the simulated converter: the progress list,
// the results, a converter that is not there, stopping, aborting and closing.

#include "scan_fixture.h"

#include "ui/scan/scan_progress_delegate.h"

#include <QRegularExpression>

namespace tessaril::test {
namespace {

using ScanRun = ScanWindowFixture;

// The window's part of a primary scan over a short range: the engine's own tests
// run every address.
constexpr int kLastAddress = 8;

// Only the meter at primary address 5 answers in heat_meter.json, so the progress list holds one
// found line among eight not-found lines.
TEST_F(ScanRun, PrimaryScanListsEveryAddressAndShowsTheMeterAt5)
{
    start_simulator("127.0.0.62", "heat_meter.json");
    // Limits the primary scan to addresses 0 through 8, which gives nine progress lines.
    window().TR_ScanDecode->Set_Last_Primary(kLastAddress);
    open();
    // Index 0 of the scan-by choice is "Primary Address"; index 1 is the secondary scan.
    start_scan(0);
    // The view turns to Scanning as soon as the scan starts, before any address has answered.
    EXPECT_EQ(window().view(), TFScanDecode::Scanning);
    EXPECT_TRUE(window().LB_AvailableDevice->isVisible());
    ASSERT_TRUE(reaches(TFScanDecode::Results));

    const QStringList lines = progress_lines();
    ASSERT_EQ(lines.size(), kLastAddress + 1);
    for (int address = 0; address <= kLastAddress; ++address) {
        SCOPED_TRACE(address);
        // look_of splits a line at its tab into first and second parts and picks the colour the
        // delegate draws it in.
        const auto look = ScanProgressDelegate::look_of(lines[address]);
        const QString id = QString("ID = %1").arg(address);
        // A found address ends in a bare tab and is drawn blue. Every other address carries "[NOT
        // FOUND]" after the tab and is drawn red.
        if (address == 5) {
            EXPECT_EQ(lines[address], id + "\t");
            EXPECT_EQ(look.colour, QColor(Qt::blue));
            EXPECT_EQ(look.second, QString());
        } else {
            EXPECT_EQ(lines[address], id + "\t[NOT FOUND]");
            EXPECT_EQ(look.colour, QColor(Qt::red));
            EXPECT_EQ(look.first, id);
            EXPECT_EQ(look.second, "[NOT FOUND]");
        }
    }

    // The count label and the tree both show the single meter that was found.
    EXPECT_EQ(window().L_Num_Slave->text(), "1");
    EXPECT_TRUE(window().VST->isVisible());
    EXPECT_FALSE(window().LB_AvailableDevice->isVisible());
    ASSERT_EQ(window().VST->topLevelItemCount(), 1);
    QTreeWidgetItem* meter = window().VST->topLevelItem(0);
    EXPECT_EQ(meter->text(0), "Primary Address = 5 - Secondary Address = 12345678 - "
                              "Manufacturer = KAM(11309) - Version = 8 - Type = 4");
    const auto slaves = window().TR_ScanDecode->Slaves();
    // The meter item has one child for each record of the decoded slave.
    ASSERT_EQ(meter->childCount(), static_cast<int>(slaves.at(0).List_Var.size()));
    // child(1) is the meter's second record. Its text joins the value and the decoded type.
    QTreeWidgetItem* energy = meter->child(1);
    EXPECT_EQ(energy->text(0), "Value = 37351000 - Type = Energy Wh (U0S0T0)");
    // The record is expanded the way a user opens it before its twelve detail lines are checked.
    energy->setExpanded(true);
    ASSERT_EQ(energy->childCount(), 12);
    EXPECT_EQ(energy->child(0)->text(0), "Storage Number = 0");
    EXPECT_EQ(energy->child(11)->text(0), "DATA = $E7910000");
    // The simulator logs leaving analyzer mode once the scan has ended.
    EXPECT_TRUE(simulator().printed("analyzer mode off"));
}

TEST_F(ScanRun, AScanThatFindsNothingEndsOnTheResultsWithZero)
{
    const fs::path empty = folder() / "no_meters.json";
    // A meters file with an empty list makes a converter on which no secondary address answers.
    ASSERT_TRUE(write_file_safely(empty, R"({"meters": []})"));
    start_simulator("127.0.0.63", empty);
    open();
    start_scan(1);
    ASSERT_TRUE(reaches(TFScanDecode::Results));
    // With no meter found, only the two catalogue texts 1327 and 1328 that frame a secondary scan
    // are listed.
    EXPECT_EQ(progress_lines(), (QStringList{text(1327), text(1328)}));
    EXPECT_EQ(window().L_Num_Slave->text(), "0");
    EXPECT_EQ(window().VST->topLevelItemCount(), 0);
}

TEST_F(ScanRun, AConverterThatDoesNotAnswerShows1329AndTheSettings)
{
    // SilentConverter takes the port but never replies, so every address times out.
    SilentConverter converter("127.0.0.64");
    aim_at("127.0.0.64", converter.port());
    open();
    prompter_.expect_error(text(1329));
    start_scan(0);
    EXPECT_EQ(window().view(), TFScanDecode::Scanning);
    // After the error, the window falls back to Settings. The 30 s bound leaves room for the
    // time-outs.
    ASSERT_TRUE(reaches(TFScanDecode::Settings, 30000));
    EXPECT_TRUE(window().Btn_StartScan->isVisible());
}

TEST_F(ScanRun, AnAddressThatIsNoAddressIsRefusedBeforeTheScan)
{
    open();
    aim_at("127.0.0.abc", 10000);
    // The expected error is the catalogue text 2573 followed by the address exactly as it was
    // typed.
    prompter_.expect_error(text(2573) + "127.0.0.abc");
    start_scan(0);
    EXPECT_EQ(window().view(), TFScanDecode::Settings);
    // The refusal comes before any worker starts, so the scanner never enters the scanning state.
    EXPECT_FALSE(window().TR_ScanDecode->InScan());
}

// The scanning view counts: the address asked, how many of all are done, and once
// one is done the time left, until the results show.
TEST_F(ScanRun, TheScanningViewShowsTheAddressAskedTheCountAndTheTimeLeft)
{
    start_simulator("127.0.0.68", "heat_meter.json");
    window().TR_ScanDecode->Set_Last_Primary(kLastAddress);
    QStringList counts;
    // Reads the count label at each Scan_Progress signal. Tying the connection to the window as
    // context ends it together with the window.
    QObject::connect(window().TR_ScanDecode, &TMBusScanDecode::Scan_Progress, &window(),
                     [&] { counts << window().L_ScanCount->text(); });
    open();
    start_scan(0);
    // The count label shows only in the Scanning view.
    EXPECT_TRUE(window().L_ScanCount->isVisible());
    ASSERT_TRUE(reaches(TFScanDecode::Results));
    EXPECT_FALSE(window().L_ScanCount->isVisible());

    // One progress signal per address 0 through 8.
    ASSERT_EQ(counts.size(), kLastAddress + 1);
    // Before any address is done, no time left can be estimated, so it reads "--".
    EXPECT_EQ(counts[0], "Asking: 0   Done: 0 / 9   Time left: --");
    // The backreference makes "Asking" and "Done" the same digit at each signal. The time left is
    // "N s" or "N min SS s". For example, the fourth signal reads "Asking: 3   Done: 3 / 9   Time
    // left: 12 s".
    const QRegularExpression counted(R"(^Asking: (\d) {3}Done: \1 / 9 {3}Time left: (\d+ s|\d+ min \d\d s)$)");
    for (int address = 1; address <= kLastAddress; ++address) {
        const auto match = counted.match(counts[address]);
        ASSERT_TRUE(match.hasMatch()) << counts[address].toStdString();
        EXPECT_EQ(match.captured(1).toInt(), address);
    }
}

// Stop finishes the address in progress and closes the primary scan; abort ends
// at once. Either way the converter leaves analyzer mode and the meters read so
// far are the results.
class StopOrAbort : public ScanWindowFixture,
                    public testing::WithParamInterface<QPushButton* TFScanDecode::*> {};

TEST_P(StopOrAbort, EndsOnTheResultsWithAnalyzerModeOff)
{
    start_simulator("127.0.0.65", "line.json");
    open();
    start_scan(0);
    // Meter 5 has been read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return progress_lines().size() > 6; }, 30000));
    // The parameter is a pointer to the button member, so one body covers both Stop and Abort.
    click(window().*GetParam());
    ASSERT_TRUE(reaches(TFScanDecode::Results));
    // Fewer than 251 progress lines shows that the button cut the scan short.
    EXPECT_LT(progress_lines().size(), 251);
    // The meters read before the button are the results, and the count label agrees with the tree.
    EXPECT_EQ(window().VST->topLevelItemCount(), window().L_Num_Slave->text().toInt());
    EXPECT_GE(window().VST->topLevelItemCount(), 1);
    EXPECT_TRUE(simulator().printed("analyzer mode off"));
}

INSTANTIATE_TEST_SUITE_P(Buttons, StopOrAbort,
                         testing::Values(&TFScanDecode::Btn_StopScan, &TFScanDecode::Btn_AbortScan),
                         [](const auto& info) {
                             // Index 0 is Btn_StopScan and index 1 is Btn_AbortScan, matching the
                             // order of the values above.
                             return info.index == 0 ? std::string("Stop") : std::string("Abort");
                         });

TEST_F(ScanRun, ClosingDuringAScanSwitchesAnalyzerModeOffAndTheNextShowingScansAgain)
{
    start_simulator("127.0.0.66", "heat_meter.json");
    open();
    start_scan(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return progress_lines().size() > 2; }, 30000));
    // Closing with reject while addresses are still being asked.
    window().reject();
    EXPECT_FALSE(window().isVisible());
    ASSERT_TRUE(simulator().printed("analyzer mode off"));
    // Reopening only scans again once the old worker has left its scan. Starting earlier would be
    // refused with 1326.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window().TR_ScanDecode->InScan(); }, 10000));

    open();
    // A new showing starts on Settings, not on the view that was left.
    EXPECT_EQ(window().view(), TFScanDecode::Settings);
    start_scan(1);
    ASSERT_TRUE(reaches(TFScanDecode::Results));
    // A secondary scan lists the found secondary address between the two framing texts.
    EXPECT_EQ(progress_lines(), (QStringList{text(1327), "ID = 12345678", text(1328)}));
    EXPECT_EQ(window().L_Num_Slave->text(), "1");
    // Analyzer mode went on once for each scan. The second switch-off can come after the results
    // show, so it is waited for.
    EXPECT_EQ(analyzer_changes("on"), 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return analyzer_changes("off") == 2; }, 10000));
}

TEST_F(ScanRun, AScanStartedWhileTheClosedOneStillEndsIsRefusedWith1326)
{
    // With the remote option every time-out is 10 s longer, so switching analyzer
    // mode off on a converter that does not answer takes a while.
    SilentConverter converter("127.0.0.67");
    aim_at("127.0.0.67", converter.port());
    open();
    // The remote option lengthens every time-out, so the closed scan takes a while to end against
    // the silent converter.
    window().CB_Opt_Enable_Remote_Scan->setChecked(true);
    start_scan(0);
    window().reject();
    open();
    // Starting while the closed scan is still ending is refused, and the view stays on Settings.
    prompter_.expect_error(text(1326));
    start_scan(0);
    EXPECT_EQ(window().view(), TFScanDecode::Settings);

    // Once the old scan has ended, the same start is accepted and fails only because the converter
    // is silent.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window().TR_ScanDecode->InScan(); }, 30000));
    prompter_.expect_error(text(1329));
    start_scan(0);
    EXPECT_EQ(window().view(), TFScanDecode::Scanning);
    ASSERT_TRUE(reaches(TFScanDecode::Settings, 30000));
}

} // namespace
} // namespace tessaril::test
