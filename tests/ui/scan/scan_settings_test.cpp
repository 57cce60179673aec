// The settings view of Scan & Decode: its first values, the converter's address
// from ParGen.xml, the full stop in the octets and the options a scan refuses.

#include "scan_fixture.h"

#include "ui/common/title_panel.h"

#include <QKeyEvent>

namespace tessaril::test {
namespace {

using ScanSettingsView = ScanWindowFixture;

// A fresh window shows Settings with only Start visible and the default converter, M-Bus and
// option values.
TEST_F(ScanSettingsView, OpensOnTheSettingsWithTheirFirstValues)
{
    open();
    TFScanDecode& w = window();
    EXPECT_EQ(w.view(), TFScanDecode::Settings);
    EXPECT_TRUE(w.Btn_StartScan->isVisible());
    for (QPushButton* hidden : {w.Btn_StopScan, w.Btn_AbortScan, w.Btn_NewScan, w.Btn_SaveConf})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    EXPECT_FALSE(w.P_TreeView->isVisible());
    EXPECT_EQ(w.CB_ScanBy->currentText(), "Primary Address");
    EXPECT_EQ(w.CB_HardwareType->currentText(), "Ethernet");
    // Ethernet is the only hardware type, and its choice is locked.
    EXPECT_FALSE(w.CB_HardwareType->isEnabled());
    // These octets are the defaults when ParGen.xml gives no address.
    EXPECT_EQ((QStringList{w.E_IP1->text(), w.E_IP2->text(), w.E_IP3->text(), w.E_IP4->text()}),
              (QStringList{"192", "168", "2", "205"}));
    EXPECT_EQ(w.CB_MBus_Baud->currentText(), "2400");
    EXPECT_EQ(w.CB_MBus_Parity->currentText(), "EVEN");
    EXPECT_EQ(w.E_Opt_App_Reset_Byte->text(), "");
    EXPECT_EQ(w.E_Opt_Cut_After->text(), "3");
    EXPECT_EQ(w.CB_Opt_Use_Fix_C_Field_Value->currentText(), "0x5X");
    for (QCheckBox* box : {w.CB_Opt_App_Reset, w.CB_Opt_SND_NKE, w.CB_Opt_Use_Fix_C_Field,
                           w.CB_Opt_Check_BCD_to_Int, w.CB_Opt_Enable_Remote_Scan})
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    EXPECT_EQ(w.windowTitle(), "Scan & Decode");
    EXPECT_EQ(w.P_Title->L_SW_Code->text(), "SCAN & DECODE");
}

TEST_F(ScanSettingsView, TheAddressComesFromParGenXmlAtEachShowing)
{
    open();
    // An edited octet is not saved on close. It survives only because the new ParGen.xml has no
    // element for it.
    window().E_IP4->setText("77");
    window().reject();
    // An element that is missing leaves its octet as it was.
    ASSERT_TRUE(write_file_safely(files().File_ParGen,
                                  "<Par_Gen><BACnet_IP1>10</BACnet_IP1><BACnet_IP2>1</BACnet_IP2>"
                                  "<BACnet_IP3>20</BACnet_IP3></Par_Gen>"));
    // The address is read again at this showing, not only at the first one.
    open();
    EXPECT_EQ((QStringList{window().E_IP1->text(), window().E_IP2->text(), window().E_IP3->text(),
                           window().E_IP4->text()}),
              (QStringList{"10", "1", "20", "77"}));
}

// The file is named with its reason, and what it means for the address is said in
// the window's language.
class UnreadableParGen : public ScanWindowFixture, public testing::WithParamInterface<const char*> {};

TEST_P(UnreadableParGen, IsNamedAndTheAddressStays)
{
    use_language(GetParam());
    const auto said = text(2574).toStdString();
    // A language other than English must give a sentence that differs from the catalogue default,
    // which proves the translation is used.
    if (std::string_view(GetParam()) != "English") {
        EXPECT_NE(said, Catalogue::default_text(2574)) << "the sentence is translated";
    }
    // The element is left unclosed, so the file cannot be parsed at all.
    ASSERT_TRUE(write_file_safely(files().File_ParGen, "<Par_Gen><BACnet_IP1>10</Par_Gen>"));
    // The error names the file's path and ends with the sentence 2574 after a blank line.
    prompter_.expect_error(testing::AllOf(testing::HasSubstr(files().File_ParGen.string()),
                                          testing::EndsWith("\n\n" + said)));
    open();
    // The error comes while the window is being shown, so the test waits for it to become visible
    // and lets the queued events run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window().isVisible(); }));
    QApplication::processEvents();
    // A file that cannot be read changes no octet, even though it starts with an IP1 of 10.
    EXPECT_EQ(window().E_IP1->text(), "192");
}

INSTANTIATE_TEST_SUITE_P(Languages, UnreadableParGen, testing::Values("English", "Italiano"),
                         [](const auto& info) { return std::string(info.param); });

// Typing a full stop in an octet field moves focus to the next octet instead of entering the
// character.
TEST_F(ScanSettingsView, TheFullStopIsNeverTypedAndLeadsThroughTheAddress)
{
    open();
    type(window().E_IP1, "10.");
    EXPECT_EQ(window().E_IP1->text(), "10");
    EXPECT_TRUE(window().E_IP2->hasFocus());
    type(window().E_IP2, "0.");
    EXPECT_EQ(window().E_IP2->text(), "0");
    EXPECT_TRUE(window().E_IP3->hasFocus());
    type(window().E_IP3, "1.");
    EXPECT_EQ(window().E_IP3->text(), "1");
    EXPECT_TRUE(window().E_IP4->hasFocus());
    // On the fourth octet there is no next field, so the full stop is only dropped.
    type(window().E_IP4, "5.");
    EXPECT_EQ(window().E_IP4->text(), "5");
    EXPECT_TRUE(window().E_IP4->hasFocus()) << "the last octet keeps the focus";
    // The reset byte field drops the full stop too, so "1.6" leaves "16".
    type(window().E_Opt_App_Reset_Byte, "1.6");
    EXPECT_EQ(window().E_Opt_App_Reset_Byte->text(), "16");
}

TEST_F(ScanSettingsView, AResetSubCodeOutOfRangeIsRefusedWith1343)
{
    open();
    window().CB_Opt_App_Reset->setChecked(true);
    // 300 is refused only while the reset option is checked.
    type(window().E_Opt_App_Reset_Byte, "300");
    prompter_.expect_error(text(1343));
    // Btn_StartScan is clicked directly, because the scan type is left as it is.
    click(window().Btn_StartScan);
    EXPECT_EQ(window().view(), TFScanDecode::Settings);
    EXPECT_FALSE(window().TR_ScanDecode->InScan());

    // Without the reset the sub-code is not read.
    window().CB_Opt_App_Reset->setChecked(false);
    SilentConverter converter("127.0.0.68");
    aim_at("127.0.0.68", converter.port());
    prompter_.expect_error(text(1329));
    click(window().Btn_StartScan);
    EXPECT_EQ(window().view(), TFScanDecode::Scanning);
    ASSERT_TRUE(reaches(TFScanDecode::Settings, 30000));
}

TEST_F(ScanSettingsView, ACutAfterThatIsNoNumberScansWithThree)
{
    start_simulator("127.0.0.69", "electricity_meter.json");
    open();
    // A non-numeric "cut after" value falls back to three frames instead of refusing the scan.
    type(window().E_Opt_Cut_After, "abc");
    start_scan(1);
    ASSERT_TRUE(reaches(TFScanDecode::Results));
    // The meter answers in three frames; the records of all three were read.
    const auto slaves = window().checked_slaves();
    ASSERT_EQ(slaves.size(), 1u);
    const auto& records = slaves[0].List_Var;
    // A frequency record is looked for as proof that the records of the later frames were decoded.
    EXPECT_TRUE(std::ranges::any_of(records, [](const TVariable_MBus& v) {
        return v.Desc_Type_Data.view().find("Frequency") != std::string_view::npos;
    }));

    // One frame only with "1".
    click(window().Btn_NewScan);
    // Cutting after one frame leaves fewer records than the three-frame read.
    type(window().E_Opt_Cut_After, "1");
    start_scan(1);
    ASSERT_TRUE(reaches(TFScanDecode::Results));
    EXPECT_LT(window().checked_slaves().at(0).List_Var.size(), records.size());
}

} // namespace
} // namespace tessaril::test
