/*
 * Implements the Set Communication dialog through member-pointer tables, each pairing a text, list
 * or check-box control with one CommSettings field. settings, load_controls and connect_changes
 * all walk the same tables, so a new setting needs one table row. Each showing reads ParGen.xml
 * and loads the controls under loading_, so On_Change does not count the load as an edit.
 * stack_groups places the groups that kGroupsByType lists for the chosen BACnet type, and
 * RePosition_Objects fits the scroll area, the buttons and the window to the screen. OK saves only
 * after Controllo_Dati passes; Cancel and Esc ask before dropping changes.
 */
#include "ui/comm_settings/tfpargen.h"

#include "core/comm_settings/comm_settings_check.h"
#include "core/comm_settings/comm_settings_messages.h"
#include "core/comm_settings/pargen_file.h"
#include "core/shell/catalogue.h"
#include "core/shell/project_folders.h"
#include "io/common/qt_text.h"
#include "ui/comm_settings/pargen_group.h"
#include "ui/common/prompter.h"
#include "ui/common/title_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <limits>

namespace tessaril {
namespace {

using D = TFParGen;
using S = CommSettings;

// Which setting each control holds.
struct TextBinding {
    // Member pointers keep the tables constexpr and shared by all instances; each use binds them
    // to this.
    QLineEdit* D::*edit;
    std::string S::*field;
};

struct ListBinding {
    QComboBox* D::*list;
    int S::*field;
};

struct FlagBinding {
    QCheckBox* D::*box;
    bool S::*field;
};

// Text settings are copied as they stand in both directions, with no parsing.
constexpr TextBinding kTextBindings[] = {
    {&D::E_IP1, &S::BACnet_IP1},
    {&D::E_IP2, &S::BACnet_IP2},
    {&D::E_IP3, &S::BACnet_IP3},
    {&D::E_IP4, &S::BACnet_IP4},
    {&D::E_SM1, &S::BACnet_SM1},
    {&D::E_SM2, &S::BACnet_SM2},
    {&D::E_SM3, &S::BACnet_SM3},
    {&D::E_SM4, &S::BACnet_SM4},
    {&D::E_GAT1, &S::BACnet_GAT1},
    {&D::E_GAT2, &S::BACnet_GAT2},
    {&D::E_GAT3, &S::BACnet_GAT3},
    {&D::E_GAT4, &S::BACnet_GAT4},
    {&D::E_PORT, &S::BACnet_PORT},
    {&D::E_BACnet_Name_Station, &S::BACnet_NAME_STA},
    {&D::E_BACnet_Dev_Ide, &S::BACnet_DEV_IDE},
    {&D::E_BACnet_Ser_ID, &S::BACnet_Ser_ID},
    {&D::E_BACnet_Ser_Name_Station, &S::BACnet_Ser_NAME_STA},
    {&D::E_BACnet_Ser_MaxMaster, &S::BACnet_Ser_Max_Master},
    {&D::E_BACnet_Ser_MaxInfoFrames, &S::BACnet_Ser_Max_Info_Frames},
    {&D::E_BACnet_Ser_Dev_Ide, &S::BACnet_Ser_DEV_IDE},
    {&D::E_BACnet_Ser_Network, &S::BACnet_Ser_Network},
    {&D::E_Eth2_IP1, &S::Eth2_IP1},
    {&D::E_Eth2_IP2, &S::Eth2_IP2},
    {&D::E_Eth2_IP3, &S::Eth2_IP3},
    {&D::E_Eth2_IP4, &S::Eth2_IP4},
    {&D::E_Eth2_SM1, &S::Eth2_SM1},
    {&D::E_Eth2_SM2, &S::Eth2_SM2},
    {&D::E_Eth2_SM3, &S::Eth2_SM3},
    {&D::E_Eth2_SM4, &S::Eth2_SM4},
    {&D::E_Eth2_GAT1, &S::Eth2_GAT1},
    {&D::E_Eth2_GAT2, &S::Eth2_GAT2},
    {&D::E_Eth2_GAT3, &S::Eth2_GAT3},
    {&D::E_Eth2_GAT4, &S::Eth2_GAT4},
    {&D::E_CD_Mbus, &S::Meter_Req_Delay},
    {&D::E_NSE_MBus, &S::Meter_NS_Error_Code},
    {&D::E_MBus_Ext_TimeOut, &S::Meter_Extention_TimeOut},
};

// A list stores the combo box index itself, so each list's item order must match the numbers the
// settings use; an empty selection is stored as -1.
constexpr ListBinding kListBindings[] = {
    {&D::CB_BACnet_Type, &S::BACnet_Type},
    {&D::CB_BACnet_Ser_Baud, &S::BACnet_Ser_Baudrate},
    {&D::CB_BACnet_Ser_Parity, &S::BACnet_Ser_Parity},
    {&D::CB_Baud_Mbus, &S::Meter_Baud},
    {&D::CB_Parity_Mbus, &S::Meter_Par},
    {&D::CB_MBus_Fix_CField_Val, &S::Use_Fix_C_Field_Value},
};

// Flags store the checked state as it is.
constexpr FlagBinding kFlagBindings[] = {
    {&D::CB_EN_GAT, &S::BACnet_EN_GAT},
    {&D::CB_BACnet_IP_Desc_Limit, &S::BACnet_IP_Desc_Limit},
    {&D::CB_BACnet_IP_EN_BBMD, &S::BACnet_EN_BBMD},
    {&D::CB_BACnet_IP_EN_FDR, &S::BACnet_EN_FDR},
    {&D::CB_BACnet_MSTP_Desc_Limit, &S::BACnet_MSTP_Desc_Limit},
    {&D::CB_MBus_Fix_CField, &S::Enable_Use_Fix_C_Field},
    {&D::CB_Ethernet_Reset_24h, &S::Reset_24H},
    {&D::CB_Eth2_GAT, &S::Eth2_EN_GAT},
};

// The BACnet/IP octets in the order the full stop walks through them.
constexpr QLineEdit* D::*kIpOctetOrder[] = {
    &D::E_IP1, &D::E_IP2, &D::E_IP3, &D::E_IP4, &D::E_SM1, &D::E_SM2,
    &D::E_SM3, &D::E_SM4, &D::E_GAT1, &D::E_GAT2, &D::E_GAT3, &D::E_GAT4,
};

// A gateway's octets and the check box that switches it on.
struct Gateway {
    QCheckBox* D::*box;
    std::array<QLineEdit* D::*, 4> octets;
};

// Both rows are always handled together; enable_gateway_octets re-evaluates each gateway whichever
// box was toggled.
constexpr Gateway kGateways[] = {
    {&D::CB_EN_GAT, {&D::E_GAT1, &D::E_GAT2, &D::E_GAT3, &D::E_GAT4}},
    {&D::CB_Eth2_GAT, {&D::E_Eth2_GAT1, &D::E_Eth2_GAT2, &D::E_Eth2_GAT3, &D::E_Eth2_GAT4}},
};

// The groups shown for each BACnet type, top to bottom.
constexpr std::array<std::array<ParGenGroup* D::*, 4>, 3> kGroupsByType = {{
    {&D::GB_BACnet_Type, &D::GB_BACnet, &D::GB_MBus, nullptr},
    {&D::GB_BACnet_Type, &D::GB_BACnet_Serial, &D::GB_MBus, nullptr},
    {&D::GB_BACnet_Type, &D::GB_BACnet_Serial, &D::GB_MBus, &D::GB_Eth2},
}};

constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 27;
constexpr int kTitleHeight = 62;
// Room kept for the window's title bar and borders while the window manager has not
// told their size yet.
constexpr int kFrameAllowance = 40;

} // namespace

// A group and the flag that remembers whether it is expanded.
struct TFParGen::GroupState {
    ParGenGroup* D::*group;
    bool D::*expanded;
};

// All five groups are listed here; stack_groups hides any group the current type does not list,
// and the collapse handlers find each group's flag here.
const TFParGen::GroupState TFParGen::kGroups[] = {
    {&D::GB_BACnet_Type, &D::GB_BACnet_Type_Visible},
    {&D::GB_BACnet, &D::GB_BACnet_Visible},
    {&D::GB_BACnet_Serial, &D::GB_BACnet_Serial_Visible},
    {&D::GB_MBus, &D::GB_MBus_Visible},
    {&D::GB_Eth2, &D::GB_Eth2_Visible},
};

TFParGen::TFParGen(const Catalogue& catalogue, const ProjectFiles& files,
                   std::string_view software_code, Prompter& prompter, QWidget* parent)
    : BuiltOnFirstShow(parent), CatalogueWindow(catalogue), files_(files),
      software_code_(qt_text(software_code)), prompter_(prompter)
{
    setObjectName("FParGen");
    texts_.title(this, kMsgParGenCaption);
    // Before build this only applies the texts; layout waits until built() is true.
    Set_Lang();
}

void TFParGen::build()
{
    P_Title = new TitlePanel(this);
    P_Title->set_code(software_code_);
    P_Title->setGeometry(0, 0, kClientWidth, kTitleHeight);
    groups_area = new QScrollArea(this);
    groups_area->setObjectName("groups_area");
    groups_area->setFrameShape(QFrame::NoFrame);
    // The width is fixed at kClientWidth; when the groups scroll, the window widens by the scroll
    // bar instead.
    groups_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    groups_area->setWidget(new QWidget);
    groups_area->widget()->setObjectName("groups");
    make_type_group();
    make_ip_group();
    make_serial_group();
    make_mbus_group();
    make_eth2_group();
    make_buttons();
    for (const GroupState& state : kGroups) {
        ParGenGroup* group = this->*state.group;
        // The lambdas capture the group, so one pair of handlers serves every group.
        connect(group, &ParGenGroup::collapse_clicked, this, [this, group] { Btn_GB_Collapse(group); });
        connect(group, &ParGenGroup::expand_clicked, this, [this, group] { Btn_GB_Expande(group); });
        texts_.hint(group->Btn_Collapse, kMsgParGenCollapse);
        texts_.hint(group->Btn_Expand, kMsgParGenExpand);
    }
    texts_.show(P_Title, kMsgParGenTitle);
    connect(Btn_OK, &QPushButton::clicked, this, &TFParGen::Btn_OK_Click);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TFParGen::Btn_Cancel_Click);
    // Change tracking is connected before the defaults are loaded, which is why load_controls
    // raises loading_.
    connect_changes();
    Set_Lang();
    load_controls(CommSettings{});
    RePosition_Objects();
}

void TFParGen::connect_changes()
{
    for (const TextBinding& b : kTextBindings)
        connect(this->*b.edit, &QLineEdit::textChanged, this, &TFParGen::On_Change);
    for (const ListBinding& b : kListBindings)
        connect(this->*b.list, &QComboBox::currentIndexChanged, this, &TFParGen::On_Change);
    for (const FlagBinding& b : kFlagBindings)
        connect(this->*b.box, &QCheckBox::toggled, this, &TFParGen::On_Change);
    // A type change re-stacks the groups at once, so the shown groups always follow the combo box.
    connect(CB_BACnet_Type, &QComboBox::currentIndexChanged, this, &TFParGen::RePosition_Objects);
    for (const Gateway& gateway : kGateways)
        connect(this->*gateway.box, &QCheckBox::toggled, this, &TFParGen::enable_gateway_octets);
}

void TFParGen::enable_gateway_octets()
{
    for (const Gateway& gateway : kGateways)
        for (QLineEdit* D::*octet : gateway.octets)
            (this->*octet)->setEnabled((this->*gateway.box)->isChecked());
}

void TFParGen::Set_Lang()
{
    apply_texts();
    // Caption widths change with the language, so new texts are laid out again.
    if (built())
        RePosition_Objects();
}

CommSettings TFParGen::settings() const
{
    CommSettings s;
    for (const TextBinding& b : kTextBindings)
        s.*b.field = (this->*b.edit)->text().toStdString();
    for (const ListBinding& b : kListBindings)
        s.*b.field = (this->*b.list)->currentIndex();
    for (const FlagBinding& b : kFlagBindings)
        s.*b.field = (this->*b.box)->isChecked();
    return s;
}

void TFParGen::load_controls(const CommSettings& s)
{
    // Every setter below may emit a change signal; loading_ keeps those signals from setting
    // Is_Change.
    loading_ = true;
    for (const TextBinding& b : kTextBindings)
        (this->*b.edit)->setText(qt_text(s.*b.field));
    for (const ListBinding& b : kListBindings)
        (this->*b.list)->setCurrentIndex(s.*b.field);
    for (const FlagBinding& b : kFlagBindings)
        (this->*b.box)->setChecked(s.*b.field);
    enable_gateway_octets();
    loading_ = false;
}

void TFParGen::showEvent(QShowEvent* event)
{
    // Every showing starts from the values a new configuration has, so no field keeps
    // a value of the configuration shown before when the file does not set it. A file
    // that cannot be read also gives those values, and the user is told.
    CommSettings working;
    const auto values = read_pargen_values(files_.File_ParGen);
    // An unreadable file (an error) and a file that gives no values (an empty optional) both apply
    // default ParGenValues to a fresh CommSettings.
    apply_pargen_values(values ? values->value_or(ParGenValues{}) : ParGenValues{}, working);
    load_controls(working);
    RePosition_Objects();
    // Also clears any edits left from an earlier showing that was cancelled.
    Is_Change = false;
    QDialog::showEvent(event);
    if (!values) {
        // Asked once the dialog is on the screen, so that No can close it.
        QTimer::singleShot(0, this, [this, reason = qt_text(values.error())] {
            warn_unreadable_file(reason);
        });
    }
}

void TFParGen::warn_unreadable_file(const QString& reason)
{
    const QString question = reason + "\n\n" + text(kMsgParGenUnreadableQuestion);
    // isVisible covers a dialog already closed before the deferred call ran; Yes keeps it open
    // with the default values.
    if (isVisible() && !prompter_.warning_yes_no(question, Prompter::Answer::No))
        reject();
}

int TFParGen::stack_groups()
{
    // Example: index -1 (no selection) uses row 0, and an index of 5 uses the last row.
    const int type = std::clamp(CB_BACnet_Type->currentIndex(), 0,
                                static_cast<int>(kGroupsByType.size()) - 1);
    const auto& shown = kGroupsByType[static_cast<std::size_t>(type)];
    for (const GroupState& state : kGroups)
        if (std::find(shown.begin(), shown.end(), state.group) == shown.end())
            (this->*state.group)->hide();
    int top = 0;
    int bottom = 0;
    for (ParGenGroup* D::*member : shown) {
        // nullptr fills the unused places of the fixed rows of four.
        if (!member)
            continue;
        ParGenGroup* group = this->*member;
        const int height = group->place(kGroupLeft, top, kClientWidth - 2 * kGroupLeft);
        group->show();
        bottom = top + height;
        // Example: groups 50, 137 and 120 tall start at 0, 56 and 199, and bottom is 319.
        top = bottom + kGroupGap;
    }
    // The inner widget gets exactly the stacked height, so the scroll range matches the groups.
    groups_area->widget()->resize(kClientWidth, bottom);
    return bottom;
}

int TFParGen::most_groups_height() const
{
    const QScreen* shown_on = screen();
    if (!shown_on)
        return std::numeric_limits<int>::max();
    // Uses the real frame height once the window manager reports it, but never less than
    // kFrameAllowance.
    const int frame = std::max(frameGeometry().height() - height(), kFrameAllowance);
    // Example: an available height of 1040 with frame 40 leaves 1040 − 40 − 70 − 13 − 41 = 876.
    const int room = shown_on->availableGeometry().height() - frame - kFirstGroupTop
                     - kButtonsGap - kBelowButtons;
    // Always leaves room for at least one collapsed group.
    return std::max(room, ParGenGroup::kCollapsedHeight);
}

void TFParGen::RePosition_Objects()
{
    // Builds the controls first if needed, so a layout can be asked for before the first showing.
    ensure_built();
    const int groups_height = stack_groups();
    const int most = most_groups_height();
    const bool scrolls = groups_height > most;
    const int width = scrolls ? kClientWidth + style()->pixelMetric(QStyle::PM_ScrollBarExtent)
                              : kClientWidth;
    const int shown_height = std::min(groups_height, most);
    groups_area->setGeometry(0, kFirstGroupTop, width, shown_height);
    P_Title->setGeometry(0, 0, width, kTitleHeight);

    // Example: shown height 319 puts the buttons at 402 and makes the window 443 tall; Cancel sits
    // at x 214 and OK at x 118.
    const int buttons_top = kFirstGroupTop + shown_height + kButtonsGap;
    const int cancel_left = width - kGroupLeft - kButtonWidth;
    Btn_Cancel->setGeometry(cancel_left, buttons_top, kButtonWidth, kButtonHeight);
    Btn_OK->setGeometry(cancel_left - kGroupGap - kButtonWidth, buttons_top, kButtonWidth,
                        kButtonHeight);
    // A fixed size stops the user from resizing; every re-layout sets it again.
    setFixedSize(width, buttons_top + kBelowButtons);
}

void TFParGen::Btn_GB_Collapse(ParGenGroup* group)
{
    for (const GroupState& state : kGroups)
        if (this->*state.group == group)
            this->*state.expanded = false;
    group->set_expanded(false);
    RePosition_Objects();
}

void TFParGen::Btn_GB_Expande(ParGenGroup* group)
{
    for (const GroupState& state : kGroups)
        if (this->*state.group == group)
            this->*state.expanded = true;
    group->set_expanded(true);
    RePosition_Objects();
}

bool TFParGen::Controllo_Dati()
{
    ensure_built();
    // Only the first failing check is reported.
    const auto failure = first_comm_settings_failure(settings());
    if (!failure)
        return true;
    QString message = text(failure->message) + qt_text(failure->character);
    // A character refused in a text names the field that holds it.
    if (failure->field != 0)
        message += " (" + as_label(text(failure->field)) + ")";
    prompter_.error(message);
    return false;
}

void TFParGen::Btn_OK_Click()
{
    if (!Controllo_Dati())
        return;
    const auto saved = save_comm_settings(files_.File_ParGen, settings());
    // On a failed save the dialog stays open with the reason, and the changes are kept.
    if (!saved) {
        prompter_.error(text(kMsgParGenNotSaved) + qt_text(saved.error()));
        return;
    }
    accept();
}

void TFParGen::Btn_Cancel_Click()
{
    // An unchanged dialog closes without asking; the question defaults to No.
    if (Is_Change && !prompter_.confirm_yes_no(text(kMsgParGenExitUnsaved), Prompter::Answer::No))
        return;
    reject();
}

void TFParGen::On_Change()
{
    if (!loading_)
        Is_Change = true;
}

void TFParGen::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Plain Esc goes through Cancel, so unsaved changes are asked about first.
        Btn_Cancel_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TFParGen::eventFilter(QObject* watched, QEvent* event)
{
    // The full stop is swallowed and never typed; watched is cast to QLineEdit, so this filter
    // belongs only on octet edits.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->text() == ".") {
        KeyPress(static_cast<QLineEdit*>(watched));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFParGen::KeyPress(QLineEdit* octet)
{
    const auto* const end = std::end(kIpOctetOrder);
    const auto* at = std::find_if(std::begin(kIpOctetOrder), end,
                                  [&](QLineEdit* D::*member) { return this->*member == octet; });
    // An octet outside the BACnet/IP order, or the last one, only loses the full stop.
    if (at == end || at + 1 == end)
        return;
    QLineEdit* next = this->*(*(at + 1));
    // Example: from E_SM4 with the gateway switched off, E_GAT1 is disabled and the focus stays
    // put.
    if (next->isEnabled() && next->isVisible()) {
        next->setFocus(Qt::TabFocusReason);
        groups_area->ensureWidgetVisible(next);
    }
}

bool TFParGen::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(event);
}

void TFParGen::FormActivate()
{
    // Moves only when the frame's top lies above the screen's top, setting y to 0 and keeping x.
    if (frameGeometry().top() < 0)
        move(x(), 0);
}

} // namespace tessaril
