// Set Communication as the user drives it: loading, the full stop in address
// octets, Cancel, the layout per BACnet type and the collapsed groups.

#include "pargen_fixture.h"

#include "core/common/safe_file.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <optional>

namespace tessaril::test {
namespace {

using D = TFParGen;

// Types `keys` one by one into whichever control has the focus.
void type_keys(const QString& keys)
{
    // Keys go one at a time to the current focus widget, because a full stop may move the focus
    // and the keys after it must follow.
    for (const QChar key : keys) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClicks(focus, QString(key));
    }
}

// One full stop case: the edit typed into, whether the gateway is on, the keys, and where the text
// and focus end.
struct FullStopCase {
    const char* name;
    QLineEdit* D::*from;
    bool gateway_on;
    const char* typed;
    const char* from_text;    // what `from` holds afterwards
    QLineEdit* D::*to;        // where the focus ends
    const char* to_text;      // what `to` holds afterwards
};

// GoogleTest prints the case by its name instead of its bytes.
void PrintTo(const FullStopCase& c, std::ostream* os) { *os << c.name; }

// E.g. "192.168" into E_IP1: "192" stays there, the full stop moves the focus to E_IP2, and "168"
// lands there. With the gateway off, E_SM4 has no next octet, so the full stop is dropped and the
// result is "010".
const FullStopCase kFullStopCases[] = {
    {"ip1_to_ip2", &D::E_IP1, false, "192.168", "192", &D::E_IP2, "168"},
    {"ip4_to_mask1", &D::E_IP4, false, "7.254", "7", &D::E_SM1, "254"},
    {"mask4_to_gateway1", &D::E_SM4, true, "0.10", "0", &D::E_GAT1, "10"},
    {"mask4_gateway_off", &D::E_SM4, false, "0.10", "010", &D::E_SM4, "010"},
    {"gateway4_is_last", &D::E_GAT4, true, "1.2", "12", &D::E_GAT4, "12"},
    {"ethernet_stays", &D::E_Eth2_IP1, false, "10.0", "100", &D::E_Eth2_IP1, "100"},
};

class ParGenFullStop : public ParGenFixture, public testing::WithParamInterface<FullStopCase> {};

TEST_P(ParGenFullStop, IsNeverTypedAndMovesOnInTheBACnetAddresses)
{
    const FullStopCase& c = GetParam();
    CommSettings settings;
    settings.BACnet_EN_GAT = c.gateway_on;
    write_file(settings);
    open();
    // The Ethernet edits belong to the newer MS/TP type, picked here by the start of its item
    // text.
    choose(dialog().CB_BACnet_Type, c.from == &D::E_Eth2_IP1 ? "BACnet MS/TP (" : "BACnet/IP");
    dialog().activateWindow();
    // Key clicks go to QApplication::focusWidget, which needs the dialog to be the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog()));
    QLineEdit* from = dialog().*c.from;
    from->setFocus();
    // Clearing first makes the typed keys the edit's whole text.
    from->clear();
    type_keys(c.typed);
    EXPECT_EQ(from->text(), c.from_text);
    EXPECT_EQ(QApplication::focusWidget(), dialog().*c.to);
    EXPECT_EQ((dialog().*c.to)->text(), c.to_text);
}

INSTANTIATE_TEST_SUITE_P(Octets, ParGenFullStop, testing::ValuesIn(kFullStopCases),
                         [](const auto& info) { return std::string(info.param.name); });

using ParGenDialog = ParGenFixture;

TEST_F(ParGenDialog, CancelAfterAChangeAsksAndNoKeepsTheValues)
{
    write_file(CommSettings{});
    // The file as written, used to prove that Cancel saved nothing.
    const std::string before = read_whole_file(pargen()).value();
    open();
    EXPECT_FALSE(dialog().Is_Change) << "loading is not a change";
    type(dialog().E_CD_Mbus, "250");
    EXPECT_TRUE(dialog().Is_Change);

    prompter_.expect_confirm(text(267), Prompter::Answer::No);
    press_cancel();
    // Verifying after each press fails at this step when the question was not asked.
    prompter_.verify();
    EXPECT_TRUE(dialog().isVisible());
    EXPECT_EQ(dialog().E_CD_Mbus->text(), "250");

    prompter_.expect_confirm(text(267), Prompter::Answer::Yes);
    press_cancel();
    prompter_.verify();
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_EQ(dialog().result(), QDialog::Rejected);
    EXPECT_EQ(read_whole_file(pargen()).value(), before);

    open();
    // The file still holds the default written at the start, so reloading shows it instead of the
    // typed 250.
    EXPECT_EQ(dialog().E_CD_Mbus->text(), "100") << "the next showing loads the file again";
}

TEST_F(ParGenDialog, CancelWithoutChangesAndTheCloseBoxDoNotAsk)
{
    open();
    press_cancel();
    EXPECT_FALSE(dialog().isVisible());
    open();
    click(dialog().CB_BACnet_IP_EN_BBMD);
    EXPECT_TRUE(dialog().Is_Change);
    dialog().close();
    EXPECT_FALSE(dialog().isVisible());
    // With no box scripted, any question from Cancel or from the close box fails the test, and no
    // file is written.
    EXPECT_FALSE(std::filesystem::exists(pargen()));
}

TEST_F(ParGenDialog, EscapeAnswersLikeCancel)
{
    open();
    type(dialog().E_PORT, "1");
    prompter_.expect_confirm(text(267), Prompter::Answer::No);
    // Escape must raise the same question as Cancel, and No keeps the dialog open.
    QTest::keyClick(dialog().E_PORT, Qt::Key_Escape);
    prompter_.verify();
    EXPECT_TRUE(dialog().isVisible());
}

// The configuration shown before: the newer MS/TP hardware with both gateways on and
// an Ethernet port of its own.
CommSettings previous_configuration()
{
    // Values that differ from the defaults, so any that leak into the next configuration show up.
    CommSettings previous;
    previous.BACnet_Type = kBACnetMstpNew;
    previous.BACnet_EN_GAT = true;
    previous.BACnet_GAT4 = "254";
    previous.BACnet_Ser_Network = "12";
    previous.Meter_Par = 0;
    previous.Eth2_IP1 = "10";
    previous.Eth2_IP4 = "77";
    previous.Eth2_SM3 = "0";
    previous.Eth2_EN_GAT = true;
    previous.Eth2_GAT1 = "10";
    previous.Eth2_GAT4 = "1";
    return previous;
}

// What the next configuration holds: no file, or a file of a type without the
// Ethernet port.
struct NextConfiguration {
    const char* name;
    std::optional<CommSettings> file;
};

void PrintTo(const NextConfiguration& c, std::ostream* os) { *os << c.name; }

CommSettings mstp_settings()
{
    CommSettings mstp;
    mstp.BACnet_Type = kBACnetMstp;
    mstp.BACnet_Ser_ID = "9";
    return mstp;
}

// Next configurations: no file at all, a default BACnet/IP file and an MS/TP file.
const NextConfiguration kNextConfigurations[] = {
    {"without_file", std::nullopt},
    {"bacnet_ip_file", CommSettings{}},
    {"mstp_file", mstp_settings()},
};

class ParGenNextConfiguration : public ParGenFixture,
                                public testing::WithParamInterface<NextConfiguration> {};

TEST_P(ParGenNextConfiguration, ShowsAndSavesNothingOfTheConfigurationBefore)
{
    write_file(previous_configuration());
    open();
    ASSERT_EQ(dialog().settings(), previous_configuration());
    press_cancel();

    // A sibling project folder, made the active one.
    const auto next = pargen().parent_path().parent_path() / "Office";
    std::filesystem::create_directories(next);
    activate(next);
    // Without a file the dialog must show the defaults.
    const CommSettings expected = GetParam().file.value_or(CommSettings{});
    if (GetParam().file)
        write_file(expected);
    open();
    EXPECT_EQ(dialog().settings(), expected);
    EXPECT_FALSE(dialog().E_Eth2_GAT1->isEnabled()) << "the Ethernet gateway is off";
    EXPECT_FALSE(dialog().Is_Change);

    choose(dialog().CB_BACnet_Type, "BACnet MS/TP (");
    press_ok();
    ASSERT_FALSE(dialog().isVisible());
    CommSettings saved;
    load_comm_settings(pargen(), saved);
    CommSettings fresh = expected;
    fresh.BACnet_Type = kBACnetMstpNew;
    // Only the type may differ from what was loaded; Ethernet values of the previous
    // configuration, such as 10.x.x.77, must not be saved.
    EXPECT_EQ(saved, fresh);
}

INSTANTIATE_TEST_SUITE_P(Files, ParGenNextConfiguration, testing::ValuesIn(kNextConfigurations),
                         [](const auto& info) { return std::string(info.param.name); });

// A ParGen.xml that is not well-formed loads the defaults; the user is told which file
// and why before OK could replace it, and may go on or leave.
class ParGenMalformedFile : public ParGenFixture, public testing::WithParamInterface<bool> {};

TEST_P(ParGenMalformedFile, WarnsWithTheFileAndTheReason)
{
    const bool go_on = GetParam();
    // The XML ends in the middle of an element.
    const std::string broken = "<Par_Gen><BACnet_PORT>47809</BACnet_PORT><BACnet_Type>2";
    ASSERT_TRUE(write_file_safely(pargen(), broken));
    // The warning is scripted before show() because the file is read when the dialog is shown.
    prompter_.expect_warning(
        testing::AllOf(testing::StartsWith("Cannot read \"" + pargen().string()
                                           + "\": it is not a well-formed XML document ("),
                       testing::EndsWith("Do you want to continue?")),
        go_on ? Prompter::Answer::Yes : Prompter::Answer::No);
    dialog().show();
    // The warning may arrive after show() returns, so the test waits until the script has been
    // used up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return prompter_.done(); }, 5000));
    prompter_.verify();

    // Yes keeps the dialog with the defaults; No rejects it and leaves the broken file as it was.
    EXPECT_EQ(dialog().isVisible(), go_on);
    if (!go_on) {
        EXPECT_EQ(dialog().result(), QDialog::Rejected);
        EXPECT_EQ(read_whole_file(pargen()).value(), broken);
        return;
    }
    EXPECT_EQ(dialog().settings(), CommSettings{});
    press_ok();
    ASSERT_FALSE(dialog().isVisible());
    // OK replaces the broken file with the defaults' text.
    EXPECT_EQ(read_whole_file(pargen()).value(), pargen_text(CommSettings{}));
}

INSTANTIATE_TEST_SUITE_P(Answers, ParGenMalformedFile, testing::Bool(),
                         [](const auto& info) { return info.param ? "yes" : "no"; });

// The groups each BACnet type shows, top to bottom.
struct TypeLayout {
    int type;
    std::vector<ParGenGroup* D::*> shown;
};

class ParGenLayout : public ParGenFixture, public testing::WithParamInterface<TypeLayout> {
protected:
    // The stacking rule: first group at 70, 6 pixels between groups, OK and Cancel
    // 13 below the last, the window 41 below their top, 312 wide.
    void expect_stacked(const std::vector<ParGenGroup* D::*>& shown)
    {
        // E.g. groups 57 and 100 high: the first at (8,70), the next at 70+57+6=133, buttons at
        // 133+100+6-6+13=246, window 287 high.
        int top = D::kFirstGroupTop;
        for (ParGenGroup* D::*member : shown) {
            const ParGenGroup* group = dialog().*member;
            SCOPED_TRACE(group->objectName().toStdString());
            EXPECT_TRUE(group->isVisible());
            const QPoint at = group->mapTo(&dialog(), QPoint(0, 0));
            EXPECT_EQ(at, QPoint(8, top));
            EXPECT_EQ(group->width(), 296);
            top = at.y() + group->height() + 6;
        }
        // Subtracting 6 removes the gap added after the last group.
        const int buttons = top - 6 + 13;
        EXPECT_EQ(dialog().Btn_OK->y(), buttons);
        EXPECT_EQ(dialog().Btn_Cancel->y(), buttons);
        EXPECT_EQ(dialog().size(), QSize(312, buttons + 41));
    }
};

// An expanded group ends 15 pixels below its last visible control.
int last_control_bottom(const ParGenGroup* group)
{
    int bottom = 0;
    // Only direct, visible children of the content count; geometry().bottom() is inclusive, hence
    // the +1.
    for (const QWidget* w : group->content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisibleTo(group->content))
            bottom = std::max(bottom, w->geometry().bottom() + 1);
    // The content's own offset inside the group is added.
    return group->content->y() + bottom;
}

TEST_P(ParGenLayout, GroupsOfTheTypeAreStacked)
{
    const TypeLayout& layout = GetParam();
    CommSettings settings;
    settings.BACnet_Type = layout.type;
    write_file(settings);
    open();
    expect_stacked(layout.shown);
    // Groups not listed for the type must be hidden.
    for (ParGenGroup* D::*member : {&D::GB_BACnet, &D::GB_BACnet_Serial, &D::GB_MBus, &D::GB_Eth2}) {
        if (std::find(layout.shown.begin(), layout.shown.end(), member) == layout.shown.end()) {
            EXPECT_FALSE((dialog().*member)->isVisible());
        }
    }
    EXPECT_EQ(dialog().GB_BACnet_Type->height(), 57);
    for (ParGenGroup* D::*member : layout.shown) {
        const ParGenGroup* group = dialog().*member;
        if (member == &D::GB_Eth2) {
            // The Ethernet group has a fixed height; the type group has its own, checked above.
            EXPECT_EQ(group->height(), 190);
        } else if (member != &D::GB_BACnet_Type) {
            EXPECT_EQ(group->height(), last_control_bottom(group) + 15)
                << group->objectName().toStdString();
        }
    }

    // Collapsing any group moves the ones below it up.
    std::vector<ParGenGroup* D::*> order = layout.shown;
    for (ParGenGroup* D::*member : order) {
        // Groups are collapsed one after another, and the stacking is rechecked after each, so by
        // the end all of them are collapsed.
        click((dialog().*member)->Btn_Collapse);
        EXPECT_EQ((dialog().*member)->height(), ParGenGroup::kCollapsedHeight);
        EXPECT_TRUE((dialog().*member)->Btn_Expand->isVisible());
        EXPECT_FALSE((dialog().*member)->Btn_Collapse->isVisible());
        expect_stacked(layout.shown);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Types, ParGenLayout,
    testing::Values(TypeLayout{kBACnetIp, {&D::GB_BACnet_Type, &D::GB_BACnet, &D::GB_MBus}},
                    TypeLayout{kBACnetMstp, {&D::GB_BACnet_Type, &D::GB_BACnet_Serial, &D::GB_MBus}},
                    TypeLayout{kBACnetMstpNew,
                               {&D::GB_BACnet_Type, &D::GB_BACnet_Serial, &D::GB_MBus, &D::GB_Eth2}}),
    [](const auto& info) { return "type_" + std::to_string(info.param.type); });

TEST_F(ParGenDialog, ACollapsedGroupStaysCollapsedAfterReopening)
{
    open();
    const int expanded = dialog().GB_MBus->height();
    click(dialog().GB_MBus->Btn_Collapse);
    // The collapsed state is stored in the dialog and survives OK and reopening.
    EXPECT_FALSE(dialog().GB_MBus_Visible);
    EXPECT_FALSE(dialog().E_CD_Mbus->isVisible());
    press_ok();
    ASSERT_FALSE(dialog().isVisible());

    open();
    EXPECT_EQ(dialog().GB_MBus->height(), ParGenGroup::kCollapsedHeight);
    EXPECT_FALSE(dialog().E_CD_Mbus->isVisible());
    click(dialog().GB_MBus->Btn_Expand);
    EXPECT_TRUE(dialog().GB_MBus_Visible);
    // Expanding restores the height from before collapsing.
    EXPECT_EQ(dialog().GB_MBus->height(), expanded);
    EXPECT_TRUE(dialog().E_CD_Mbus->isVisible());
}

TEST_F(ParGenDialog, ChangingTheTypeRelaysOutAtOnceAndKeepsBothGroupsValues)
{
    open();
    type(dialog().E_PORT, "47810");
    choose(dialog().CB_BACnet_Type, "BACnet MS/TP");
    EXPECT_TRUE(dialog().GB_BACnet_Serial->isVisible());
    EXPECT_FALSE(dialog().GB_BACnet->isVisible());
    // bottom() is inclusive, so one pixel plus the 6-pixel gap gives the 7.
    EXPECT_EQ(dialog().GB_BACnet_Serial->y(), dialog().GB_BACnet_Type->geometry().bottom() + 7);
    type(dialog().E_BACnet_Ser_ID, "12");
    press_ok();
    ASSERT_FALSE(dialog().isVisible());
    CommSettings saved;
    load_comm_settings(pargen(), saved);
    EXPECT_EQ(saved.BACnet_Type, kBACnetMstp);
    EXPECT_EQ(saved.BACnet_PORT, "47810");
    // The port typed in the now hidden BACnet/IP group is saved along with the serial ID.
    EXPECT_EQ(saved.BACnet_Ser_ID, "12");
}

TEST_F(ParGenDialog, ListsHoldTheirItemsAndTakeNoTypedText)
{
    // The controls are built without showing the dialog.
    dialog().ensure_built();
    const std::vector<std::pair<QComboBox*, QStringList>> lists = {
        {dialog().CB_BACnet_Type, {"BACnet/IP", "BACnet MS/TP", "BACnet MS/TP (NEW Q618)"}},
        {dialog().CB_BACnet_Ser_Baud,
         {"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200", "76800"}},
        {dialog().CB_BACnet_Ser_Parity, {"NONE", "ODD", "EVEN"}},
        {dialog().CB_Baud_Mbus, {"300", "600", "1200", "2400", "4800", "9600", "19200", "38400"}},
        {dialog().CB_Parity_Mbus, {"NONE", "ODD", "EVEN"}},
        {dialog().CB_MBus_Fix_CField_Val, {"0x5X", "0x7X"}},
    };
    for (const auto& [list, items] : lists) {
        QStringList shown;
        for (int i = 0; i < list->count(); ++i)
            shown << list->itemText(i);
        EXPECT_EQ(shown, items) << list->objectName().toStdString();
        // A list that cannot be edited takes no typed text.
        EXPECT_FALSE(list->isEditable());
    }
}

// A language change reaches every text, whether the controls were built before it
// or are built at the first showing after it.
class ParGenLanguageChange : public ParGenFixture, public testing::WithParamInterface<bool> {};

TEST_P(ParGenLanguageChange, ReachesEveryText)
{
    const bool built_before = GetParam();
    if (built_before)
        dialog().ensure_built();
    // Catalogue entries are replaced by number with Italian texts.
    ASSERT_TRUE(catalogue_.replace(198, " Contatori "));
    ASSERT_TRUE(catalogue_.replace(2338, "Estensione timeout ms"));
    ASSERT_TRUE(catalogue_.replace(204, "Comprimi"));
    ASSERT_TRUE(catalogue_.replace(123, "Imposta Comunicazione"));
    // Set_Lang runs either after the controls exist or before they are built at the first showing.
    dialog().Set_Lang();
    EXPECT_EQ(dialog().windowTitle(), "Imposta Comunicazione");
    if (!built_before)
        open();
    EXPECT_EQ(dialog().GB_MBus->title(), " Contatori ");
    EXPECT_EQ(dialog().findChild<QLabel*>("L_MBus_Ext_TimeOut")->text(), "Estensione timeout ms");
    EXPECT_EQ(dialog().GB_Eth2->Btn_Collapse->toolTip(), "Comprimi");
}

INSTANTIATE_TEST_SUITE_P(Building, ParGenLanguageChange, testing::Values(true, false),
                         [](const auto& info) { return info.param ? "AfterBuilding" : "BeforeBuilding"; });

// On a screen too low for every group the window keeps inside the screen: the groups
// scroll, OK and Cancel stay in view below them.
TEST_F(ParGenDialog, OnA768PixelScreenTheGroupsScrollAndTheButtonsStayInView)
{
    CommSettings settings;
    settings.BACnet_Type = kBACnetMstpNew;
    write_file(settings);
    open();
    const int natural_height = dialog().height();
    // The test proves nothing if the dialog fits 768 pixels anyway.
    ASSERT_GT(natural_height, 768) << "the dialog fits 768 pixels anyway";

    const ScreenSize low(1024, 768);
    dialog().close();
    // The dialog is closed and reopened so it is placed again while `low` exists.
    open();
    const QRect screen = dialog().screen()->availableGeometry();
    EXPECT_LE(dialog().frameGeometry().height(), screen.height());
    EXPECT_TRUE(screen.contains(dialog().frameGeometry())) << "the dialog is placed on the screen";
    QScrollArea* area = dialog().groups_area;
    for (QPushButton* button : {dialog().Btn_OK, dialog().Btn_Cancel}) {
        EXPECT_TRUE(button->isVisible());
        EXPECT_TRUE(dialog().rect().contains(button->geometry()));
        // The buttons sit below the scroll area, not inside it.
        EXPECT_GE(button->y(), area->geometry().bottom());
    }
    // The last group can be scrolled into view, and nothing hides under the scroll bar.
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
    // The viewport keeps the full client width, so the scroll bar covers none of the groups.
    EXPECT_EQ(area->viewport()->width(), D::kClientWidth);
    // Scrolling to the end must bring the last group fully into the viewport.
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    const QRect last(dialog().GB_Eth2->mapTo(area->viewport(), QPoint(0, 0)),
                     dialog().GB_Eth2->size());
    EXPECT_TRUE(area->viewport()->rect().contains(last));
}

TEST_F(ParGenDialog, AWindowAboveTheScreenComesDownToItsTop)
{
    open();
    dialog().move(40, -60);
    // FormActivate moves a window that is above the screen down to its top and leaves x unchanged.
    dialog().FormActivate();
    EXPECT_EQ(dialog().frameGeometry().top(), 0);
    EXPECT_EQ(dialog().x(), 40);
}

} // namespace
} // namespace tessaril::test
