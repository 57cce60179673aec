// The controls of Set Communication, group by group, top to bottom.

#include "ui/comm_settings/tfpargen.h"

#include "core/comm_settings/comm_settings.h"
#include "core/comm_settings/comm_settings_messages.h"
#include "io/common/qt_text.h"
#include "ui/comm_settings/pargen_group.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

namespace tessaril {
namespace {

// Pixel width that octets() gives each edit of an address row.
constexpr int kOctetWidth = 40;
// Least width that add_pair gives a field in the grid's second column.
constexpr int kFieldWidth = 110;
// Fixed expanded heights of the two groups that do not follow their controls.
constexpr int kTypeGroupHeight = 57;
constexpr int kEth2GroupHeight = 190;

} // namespace

// Makes a word-wrapping label owned by the window and named so it can be found by object name. It
// registers the label with texts_ so the label shows message `message` now and again after every
// language change.
QLabel* TFParGen::caption(const char* name, int message)
{
    auto* label = new QLabel(this);
    label->setObjectName(name);
    label->setWordWrap(true);
    texts_.show(label, message);
    return label;
}

// Works like caption(), but the message is the check box's own text, so no separate label is
// needed.
QCheckBox* TFParGen::check_box(const char* name, int message)
{
    auto* box = new QCheckBox(this);
    box->setObjectName(name);
    texts_.show(box, message);
    return box;
}

// An edit has no catalogue text of its own; its caption is a separate label or check box placed
// beside or above it.
QLineEdit* TFParGen::edit(const char* name)
{
    auto* line = new QLineEdit(this);
    line->setObjectName(name);
    return line;
}

// Adds the items in span order, so item i becomes index i of the box; an empty span gives an empty
// box.
QComboBox* TFParGen::list(const char* name, std::span<const std::string_view> items)
{
    auto* box = new QComboBox(this);
    box->setObjectName(name);
    for (const auto item : items)
        box->addItem(qt_text(item));
    return box;
}

void TFParGen::add_pair(ParGenGroup* group, QWidget* caption, QWidget* field)
{
    // Each call appends a row after the rows already in use, so the order of the add_* calls is
    // the order on screen from top to bottom.
    const int row = group->grid->rowCount();
    group->grid->addWidget(caption, row, 0);
    // Fields line up at one width. A field with a minimumWidth of 0 gets 110, while one with a
    // minimumWidth of 150 keeps 150.
    field->setFixedWidth(std::max(field->minimumWidth(), kFieldWidth));
    group->grid->addWidget(field, row, 1);
}

// Puts the caption on one row and the field on the row below it, both spanning the two columns.
// This is for fields too wide for the second column, such as address rows and names.
void TFParGen::add_stacked(ParGenGroup* group, QWidget* caption, QWidget* field)
{
    add_wide(group, caption);
    add_wide(group, field);
}

void TFParGen::add_wide(ParGenGroup* group, QWidget* control)
{
    // Spans both grid columns of a new row, for check boxes and other controls that carry their
    // own text.
    group->grid->addWidget(control, group->grid->rowCount(), 0, 1, 2);
}

// Builds one row of address edits joined by "." labels. Each edit is recorded in octet_edits_ and
// has this window installed as its event filter. The row is parented to the group's content widget
// so it can go into the group's grid.
QWidget* TFParGen::octets(ParGenGroup* group, std::initializer_list<QLineEdit*> edits)
{
    auto* row = new QWidget(group->content);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(2);
    bool first = true;
    for (QLineEdit* octet : edits) {
        // A dot goes before every edit but the first, so four edits give three dots.
        if (!first)
            line->addWidget(new QLabel(".", row));
        first = false;
        octet->setFixedWidth(kOctetWidth);
        octet->setAlignment(Qt::AlignCenter);
        // Routes this edit's events through the window's eventFilter before the edit sees them.
        octet->installEventFilter(this);
        octet_edits_.push_back(octet);
        line->addWidget(octet);
    }
    // The trailing stretch keeps the fixed-width edits packed on the left instead of spreading
    // them across the row.
    line->addStretch();
    return row;
}

void TFParGen::make_type_group()
{
    // The group's height is fixed at kTypeGroupHeight. The IP, serial and M-Bus groups pass 0
    // instead, so their height follows their controls.
    GB_BACnet_Type = new ParGenGroup("GB_BACnet_Type", kTypeGroupHeight, groups_area->widget());
    texts_.show(GB_BACnet_Type, kMsgParGenTypeGroup);
    CB_BACnet_Type = list("CB_BACnet_Type", kBACnetTypeItems);
    add_pair(GB_BACnet_Type, caption("L_BACnet_Type", kMsgParGenType), CB_BACnet_Type);
    // This is set after add_pair, so 190 overrides the width add_pair gave the list; swapping the
    // two lines would leave it at the add_pair width.
    CB_BACnet_Type->setFixedWidth(190);
}

void TFParGen::make_ip_group()
{
    GB_BACnet = new ParGenGroup("GB_BACnet", 0, groups_area->widget());
    texts_.show(GB_BACnet, kMsgParGenBACnet);
    E_IP1 = edit("E_IP1");
    E_IP2 = edit("E_IP2");
    E_IP3 = edit("E_IP3");
    E_IP4 = edit("E_IP4");
    E_SM1 = edit("E_SM1");
    E_SM2 = edit("E_SM2");
    E_SM3 = edit("E_SM3");
    E_SM4 = edit("E_SM4");
    CB_EN_GAT = check_box("CB_EN_GAT", kMsgParGenGateway);
    E_GAT1 = edit("E_GAT1");
    E_GAT2 = edit("E_GAT2");
    E_GAT3 = edit("E_GAT3");
    E_GAT4 = edit("E_GAT4");
    E_PORT = edit("E_PORT");
    E_BACnet_Name_Station = edit("E_BACnet_Name_Station");
    // The edit refuses typing or pasting beyond kBACnetNameMaxLength characters.
    E_BACnet_Name_Station->setMaxLength(static_cast<int>(kBACnetNameMaxLength));
    E_BACnet_Dev_Ide = edit("E_BACnet_Dev_Ide");
    CB_BACnet_IP_Desc_Limit = check_box("CB_BACnet_IP_Desc_Limit", kMsgParGenIpDescLimit);
    CB_BACnet_IP_EN_BBMD = check_box("CB_BACnet_IP_EN_BBMD", kMsgParGenEnableBbmd);
    CB_BACnet_IP_EN_FDR = check_box("CB_BACnet_IP_EN_FDR", kMsgParGenAcceptFdr);

    // The order of these calls is the order of the rows: address, mask, gateway, port, name,
    // identifier, then the check boxes.
    add_stacked(GB_BACnet, caption("L_IP", kMsgParGenIpAddress), octets(GB_BACnet, {E_IP1, E_IP2, E_IP3, E_IP4}));
    add_stacked(GB_BACnet, caption("L_SM", kMsgParGenSubnetMask), octets(GB_BACnet, {E_SM1, E_SM2, E_SM3, E_SM4}));
    // The gateway check box stands in as the caption above the gateway octets.
    add_stacked(GB_BACnet, CB_EN_GAT, octets(GB_BACnet, {E_GAT1, E_GAT2, E_GAT3, E_GAT4}));
    add_pair(GB_BACnet, caption("L_PORT", kMsgParGenPort), E_PORT);
    add_stacked(GB_BACnet, caption("L_BACnet_Name_Station", kMsgParGenDeviceName), E_BACnet_Name_Station);
    add_pair(GB_BACnet, caption("L_BACnet_Dev_Ide", kMsgParGenDeviceIdentifier), E_BACnet_Dev_Ide);
    add_wide(GB_BACnet, CB_BACnet_IP_Desc_Limit);
    add_wide(GB_BACnet, CB_BACnet_IP_EN_BBMD);
    // The group ends at "Enable BBMD": "Accept FDR" keeps the value of the file
    // but is not offered.
    add_wide(GB_BACnet, CB_BACnet_IP_EN_FDR);
    CB_BACnet_IP_EN_FDR->hide();
}

void TFParGen::make_serial_group()
{
    GB_BACnet_Serial = new ParGenGroup("GB_BACnet_Serial", 0, groups_area->widget());
    texts_.show(GB_BACnet_Serial, kMsgParGenSerial);
    CB_BACnet_Ser_Baud = list("CB_BACnet_Ser_Baud", kSerBaudrateItems);
    CB_BACnet_Ser_Parity = list("CB_BACnet_Ser_Parity", kParityItems);
    E_BACnet_Ser_Name_Station = edit("E_BACnet_Ser_Name_Station");
    // The serial device name is held to its own limit, kBACnetSerNameMaxLength.
    E_BACnet_Ser_Name_Station->setMaxLength(static_cast<int>(kBACnetSerNameMaxLength));
    E_BACnet_Ser_ID = edit("E_BACnet_Ser_ID");
    E_BACnet_Ser_MaxMaster = edit("E_BACnet_Ser_MaxMaster");
    E_BACnet_Ser_MaxInfoFrames = edit("E_BACnet_Ser_MaxInfoFrames");
    E_BACnet_Ser_Dev_Ide = edit("E_BACnet_Ser_Dev_Ide");
    E_BACnet_Ser_Network = edit("E_BACnet_Ser_Network");
    CB_BACnet_MSTP_Desc_Limit = check_box("CB_BACnet_MSTP_Desc_Limit", kMsgParGenMstpDescLimit);

    add_pair(GB_BACnet_Serial, caption("L_BACnet_Ser_Baud", kMsgParGenSerBaudrate), CB_BACnet_Ser_Baud);
    add_pair(GB_BACnet_Serial, caption("L_BACnet_Ser_Parity", kMsgParGenSerParity), CB_BACnet_Ser_Parity);
    add_stacked(GB_BACnet_Serial, caption("L_BACnet_Ser_Name_Station", kMsgParGenSerDeviceName),
                E_BACnet_Ser_Name_Station);
    add_pair(GB_BACnet_Serial, caption("L_BACnet_Ser_ID", kMsgParGenMacAddress), E_BACnet_Ser_ID);
    add_pair(GB_BACnet_Serial, caption("L_BACnet_Ser_MaxMaster", kMsgParGenMaxMaster), E_BACnet_Ser_MaxMaster);
    add_pair(GB_BACnet_Serial, caption("L_BACnet_Ser_MaxInfoFrames", kMsgParGenMaxInfoFrames),
             E_BACnet_Ser_MaxInfoFrames);
    add_pair(GB_BACnet_Serial, caption("L_BACnet_Ser_Dev_Ide", kMsgParGenDeviceInstance), E_BACnet_Ser_Dev_Ide);
    add_pair(GB_BACnet_Serial, caption("L_BACnet_Ser_Network", kMsgParGenNetwork), E_BACnet_Ser_Network);
    add_wide(GB_BACnet_Serial, CB_BACnet_MSTP_Desc_Limit);
}

void TFParGen::make_mbus_group()
{
    GB_MBus = new ParGenGroup("GB_MBus", 0, groups_area->widget());
    texts_.show(GB_MBus, kMsgParGenMBus);
    CB_Baud_Mbus = list("CB_Baud_Mbus", kMeterBaudItems);
    CB_Parity_Mbus = list("CB_Parity_Mbus", kParityItems);
    E_CD_Mbus = edit("E_CD_Mbus");
    E_NSE_MBus = edit("E_NSE_MBus");
    CB_MBus_Fix_CField = check_box("CB_MBus_Fix_CField", kMsgParGenFixCField);
    CB_MBus_Fix_CField_Val = list("CB_MBus_Fix_CField_Val", kFixCFieldItems);
    E_MBus_Ext_TimeOut = edit("E_MBus_Ext_TimeOut");
    CB_Ethernet_Reset_24h = check_box("CB_Ethernet_Reset_24h", kMsgParGenReset24h);

    add_pair(GB_MBus, caption("L_Baud_Mbus", kMsgParGenMBusBaudrate), CB_Baud_Mbus);
    add_pair(GB_MBus, caption("L_Parity_Mbus", kMsgParGenMBusParity), CB_Parity_Mbus);
    add_pair(GB_MBus, caption("L_CD_Mbus", kMsgParGenCyclicDelay), E_CD_Mbus);
    // This label is built by hand instead of through caption() because its text takes two
    // messages. It is kept in L_NSE_MBus_ so it stays reachable after building.
    L_NSE_MBus_ = new QLabel(this);
    L_NSE_MBus_->setObjectName("L_NSE_MBus");
    L_NSE_MBus_->setWordWrap(true);
    texts_.show(L_NSE_MBus_, {kMsgParGenNodeState, kMsgParGenNodeState2});
    add_pair(GB_MBus, L_NSE_MBus_, E_NSE_MBus);
    // The check box sits in the caption column, with the list of its values beside it.
    add_pair(GB_MBus, CB_MBus_Fix_CField, CB_MBus_Fix_CField_Val);
    add_pair(GB_MBus, caption("L_MBus_Ext_TimeOut", kMsgParGenExtensionTimeOut), E_MBus_Ext_TimeOut);
    add_wide(GB_MBus, CB_Ethernet_Reset_24h);
}

void TFParGen::make_eth2_group()
{
    // Unlike the IP group, this group's height is fixed at kEth2GroupHeight instead of following
    // its three address rows.
    GB_Eth2 = new ParGenGroup("GB_Eth2", kEth2GroupHeight, groups_area->widget());
    texts_.show(GB_Eth2, kMsgParGenEthernet);
    E_Eth2_IP1 = edit("E_Eth2_IP1");
    E_Eth2_IP2 = edit("E_Eth2_IP2");
    E_Eth2_IP3 = edit("E_Eth2_IP3");
    E_Eth2_IP4 = edit("E_Eth2_IP4");
    E_Eth2_SM1 = edit("E_Eth2_SM1");
    E_Eth2_SM2 = edit("E_Eth2_SM2");
    E_Eth2_SM3 = edit("E_Eth2_SM3");
    E_Eth2_SM4 = edit("E_Eth2_SM4");
    CB_Eth2_GAT = check_box("CB_Eth2_GAT", kMsgParGenEthGateway);
    E_Eth2_GAT1 = edit("E_Eth2_GAT1");
    E_Eth2_GAT2 = edit("E_Eth2_GAT2");
    E_Eth2_GAT3 = edit("E_Eth2_GAT3");
    E_Eth2_GAT4 = edit("E_Eth2_GAT4");

    add_stacked(GB_Eth2, caption("L_Eth2_IP", kMsgParGenEthIpAddress),
                octets(GB_Eth2, {E_Eth2_IP1, E_Eth2_IP2, E_Eth2_IP3, E_Eth2_IP4}));
    add_stacked(GB_Eth2, caption("L_Eth2_SM", kMsgParGenEthSubnetMask),
                octets(GB_Eth2, {E_Eth2_SM1, E_Eth2_SM2, E_Eth2_SM3, E_Eth2_SM4}));
    add_stacked(GB_Eth2, CB_Eth2_GAT,
                octets(GB_Eth2, {E_Eth2_GAT1, E_Eth2_GAT2, E_Eth2_GAT3, E_Eth2_GAT4}));
}

void TFParGen::make_buttons()
{
    // The buttons are only made and named here; they are placed elsewhere. OK answers Enter as the
    // default button.
    Btn_OK = new QPushButton(this);
    Btn_OK->setObjectName("Btn_OK");
    Btn_OK->setDefault(true);
    Btn_Cancel = new QPushButton(this);
    Btn_Cancel->setObjectName("Btn_Cancel");
    // Clearing autoDefault stops Cancel from taking Enter when it has focus, so Enter keeps going
    // to OK.
    Btn_Cancel->setAutoDefault(false);
    texts_.show(Btn_OK, kMsgParGenOk);
    texts_.show(Btn_Cancel, kMsgParGenCancel);
}

} // namespace tessaril
