// Scan & Decode's three views in English and Italian: every text shows in full
// and no control covers another.

#include "scan_fixture.h"

#include "window_fit.h"

namespace tessaril::test {
namespace {

// Each run takes a language name as its parameter. The same name is used in the shot's file name.
class ScanScreenshots : public ScanWindowFixture, public testing::WithParamInterface<const char*> {
protected:
    void shoot_view(const char* view)
    {
        // Lets pending layout and paint events run, so the shot shows the window as it settles.
        QApplication::processEvents();
        shoot(&window(), QString("scan_%1_%2").arg(view, GetParam()));
    }
};

TEST_P(ScanScreenshots, SettingsScanningAndResults)
{
    use_language(GetParam());
    start_simulator("127.0.0.61", "line.json");
    open();
    shoot_view("settings");

    start_scan(0);
    // Waits for more than fourteen progress lines, so the scanning shot shows a filled list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return progress_lines().size() > 14; }, 30000));
    shoot_view("scanning");
    click(window().Btn_AbortScan);
    ASSERT_TRUE(reaches(TFScanDecode::Results));

    // A secondary scan of the same line fills the results with three meters for the last shot.
    click(window().Btn_NewScan);
    start_scan(1);
    ASSERT_TRUE(reaches(TFScanDecode::Results));
    QTreeWidgetItem* meter = window().VST->topLevelItem(0);
    ASSERT_NE(meter, nullptr);
    // Expands the first meter, its second record and the third meter, so both record and detail
    // lines appear in the shot.
    meter->setExpanded(true);
    meter->child(1)->setExpanded(true);
    window().VST->topLevelItem(2)->setExpanded(true);
    shoot_view("results");
}

INSTANTIATE_TEST_SUITE_P(Languages, ScanScreenshots, testing::Values("English", "Italiano"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
} // namespace tessaril::test
