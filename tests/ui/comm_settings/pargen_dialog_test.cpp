// Set Communication as the user drives it: loading, the full stop in address
// octets, Cancel, the layout per BACnet type and the collapsed groups.

#include "pargen_fixture.h"

#include "core/common/safe_file.h"

#include <QApplication>
#include <QLabel>

namespace tessaril::test {
namespace {

using D = TFParGen;

// Types `keys` one by one into whichever control has the focus.
void type_keys(const QString& keys)
{
    for (const QChar key : keys) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClicks(focus, QString(key));
    }
}

struct FullStopCase {
    const char* name;
    QLineEdit* D::*from;
    bool gateway_on;
    const char* typed;
    const char* from_text;    // what `from` holds afterwards
    QLineEdit* D::*to;        // where the focus ends
    const char* to_text;      // what `to` holds afterwards
};

void PrintTo(const FullStopCase& c, std::ostream* os) { *os << c.name; }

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
    choose(dialog().CB_BACnet_Type, c.from == &D::E_Eth2_IP1 ? "BACnet MS/TP (" : "BACnet/IP");
    dialog().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog()));
    QLineEdit* from = dialog().*c.from;
    from->setFocus();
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
    const std::string before = read_whole_file(pargen()).value();
    open();
    EXPECT_FALSE(dialog().Is_Change) << "loading is not a change";
    type(dialog().E_CD_Mbus, "250");
    EXPECT_TRUE(dialog().Is_Change);

    prompter_.expect_confirm(text(267), Prompter::Answer::No);
    press_cancel();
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
    EXPECT_FALSE(std::filesystem::exists(pargen()));
}

TEST_F(ParGenDialog, EscapeAnswersLikeCancel)
{
    open();
    type(dialog().E_PORT, "1");
    prompter_.expect_confirm(text(267), Prompter::Answer::No);
    QTest::keyClick(dialog().E_PORT, Qt::Key_Escape);
    prompter_.verify();
    EXPECT_TRUE(dialog().isVisible());
}

TEST_F(ParGenDialog, ANewConfigurationShowsTheDefaultsButKeepsTheEthernetGroup)
{
    CommSettings first;
    first.BACnet_Type = kBACnetMstpNew;
    first.BACnet_Ser_Network = "12";
    first.Meter_Par = 0;
    first.Eth2_IP4 = "77";
    write_file(first);
    open();
    EXPECT_EQ(dialog().settings(), first);
    press_cancel();

    const auto second = pargen().parent_path().parent_path() / "Office";
    std::filesystem::create_directories(second);
    activate(second);
    open();
    CommSettings expected;
    expected.Eth2_IP4 = "77";
    EXPECT_EQ(dialog().settings(), expected);
    EXPECT_TRUE(dialog().GB_BACnet->isVisible());
    EXPECT_FALSE(dialog().Is_Change);
}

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
        int top = D::kFirstGroupTop;
        for (ParGenGroup* D::*member : shown) {
            const ParGenGroup* group = dialog().*member;
            SCOPED_TRACE(group->objectName().toStdString());
            EXPECT_TRUE(group->isVisible());
            EXPECT_EQ(group->geometry().topLeft(), QPoint(8, top));
            EXPECT_EQ(group->width(), 296);
            top = group->geometry().bottom() + 1 + 6;
        }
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
    for (const QWidget* w : group->content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisibleTo(group->content))
            bottom = std::max(bottom, w->geometry().bottom() + 1);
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
    for (ParGenGroup* D::*member : {&D::GB_BACnet, &D::GB_BACnet_Serial, &D::GB_MBus, &D::GB_Eth2}) {
        if (std::find(layout.shown.begin(), layout.shown.end(), member) == layout.shown.end()) {
            EXPECT_FALSE((dialog().*member)->isVisible());
        }
    }
    EXPECT_EQ(dialog().GB_BACnet_Type->height(), 57);
    for (ParGenGroup* D::*member : layout.shown) {
        const ParGenGroup* group = dialog().*member;
        if (member == &D::GB_Eth2) {
            EXPECT_EQ(group->height(), 190);
        } else if (member != &D::GB_BACnet_Type) {
            EXPECT_EQ(group->height(), last_control_bottom(group) + 15)
                << group->objectName().toStdString();
        }
    }

    // Collapsing any group moves the ones below it up.
    std::vector<ParGenGroup* D::*> order = layout.shown;
    for (ParGenGroup* D::*member : order) {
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
    EXPECT_FALSE(dialog().GB_MBus_Visible);
    EXPECT_FALSE(dialog().E_CD_Mbus->isVisible());
    press_ok();
    ASSERT_FALSE(dialog().isVisible());

    open();
    EXPECT_EQ(dialog().GB_MBus->height(), ParGenGroup::kCollapsedHeight);
    EXPECT_FALSE(dialog().E_CD_Mbus->isVisible());
    click(dialog().GB_MBus->Btn_Expand);
    EXPECT_TRUE(dialog().GB_MBus_Visible);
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
    EXPECT_EQ(dialog().GB_BACnet_Serial->y(), dialog().GB_BACnet_Type->geometry().bottom() + 7);
    type(dialog().E_BACnet_Ser_ID, "12");
    press_ok();
    ASSERT_FALSE(dialog().isVisible());
    CommSettings saved;
    load_comm_settings(pargen(), saved);
    EXPECT_EQ(saved.BACnet_Type, kBACnetMstp);
    EXPECT_EQ(saved.BACnet_PORT, "47810");
    EXPECT_EQ(saved.BACnet_Ser_ID, "12");
}

TEST_F(ParGenDialog, ListsHoldTheirItemsAndTakeNoTypedText)
{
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
        EXPECT_FALSE(list->isEditable());
    }
}

TEST_F(ParGenDialog, LanguageChangeReachesEveryText)
{
    ASSERT_TRUE(catalogue_.replace(198, " Contatori "));
    ASSERT_TRUE(catalogue_.replace(2338, "Estensione timeout ms"));
    ASSERT_TRUE(catalogue_.replace(204, "Comprimi"));
    ASSERT_TRUE(catalogue_.replace(123, "Imposta Comunicazione"));
    dialog().Set_Lang();
    EXPECT_EQ(dialog().GB_MBus->title(), " Contatori ");
    EXPECT_EQ(dialog().findChild<QLabel*>("L_MBus_Ext_TimeOut")->text(), "Estensione timeout ms");
    EXPECT_EQ(dialog().GB_Eth2->Btn_Collapse->toolTip(), "Comprimi");
    EXPECT_EQ(dialog().windowTitle(), "Imposta Comunicazione");
}

TEST_F(ParGenDialog, AWindowAboveTheScreenComesDownToItsTop)
{
    open();
    dialog().move(40, -60);
    dialog().FormActivate();
    EXPECT_EQ(dialog().frameGeometry().top(), 0);
    EXPECT_EQ(dialog().x(), 40);
}

} // namespace
} // namespace tessaril::test
