/*
 * Edits one Meter-Bus node on a page of named controls with captions, laid out as a form.
 * show_node copies a TNodo into the controls. node_from_page writes them back into a copy of a
 * given node, taking the addresses from the caller, while input() hands over the raw address
 * texts. fill_lists fills the lists only once; it should run before show_node, since show_choice
 * shows no item on an empty list and chosen_or then keeps the stored value.
 */
#include "ui/mbus_network/meter_bus_node_page.h"

#include "core/mbus_network/editor_messages.h"
#include "core/mbus_network/value_lists.h"
#include "io/common/qt_text.h"
#include "ui/common/window_texts.h"
#include "ui/mbus_network/list_choice.h"
#include "ui/mbus_network/named_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tessaril {
namespace {

// A check box's state as the node's 0/1 byte.
std::uint8_t flag_of(const QCheckBox* box)
{
    // A checked box gives 1, an unchecked one 0.
    return box->isChecked() ? 1 : 0;
}

} // namespace

MeterBusNodePage::MeterBusNodePage(WindowTexts& texts, QWidget* parent) : QWidget(parent)
{
    setObjectName("TS_Nodes");
    CB_Enable_Node = named<QCheckBox>(this, "CB_Enable_Node");
    L_New_Node_Desc = named<QLabel>(this, "L_New_Node_Desc");
    E_New_Node_Desc = named<QLineEdit>(this, "E_New_Node_Desc");
    RB_ID_Primary = named<QRadioButton>(this, "RB_ID_Primary");
    E_New_Node_ID_Pri = named<QLineEdit>(this, "E_New_Node_ID_Pri");
    RB_ID_Secondary = named<QRadioButton>(this, "RB_ID_Secondary");
    E_New_Node_ID_Sec = named<QLineEdit>(this, "E_New_Node_ID_Sec");
    CB_Node_State = named<QCheckBox>(this, "CB_Node_State");
    CB_NS_VarType = named<QComboBox>(this, "CB_NS_VarType");
    CB_Ident_Num = named<QCheckBox>(this, "CB_Ident_Num");
    L_Swap_IN = named<QLabel>(this, "L_Swap_IN");
    CB_Swap_IN = named<QComboBox>(this, "CB_Swap_IN");
    CB_BCDtoINT_IN = named<QCheckBox>(this, "CB_BCDtoINT_IN");
    CB_SND_NKE = named<QCheckBox>(this, "CB_SND_NKE");
    CB_Reset_App = named<QCheckBox>(this, "CB_Reset_App");
    L_Var_Type = named<QLabel>(this, "L_Var_Type");
    CB_Var_Type = named<QComboBox>(this, "CB_Var_Type");
    L_Cut_After = named<QLabel>(this, "L_Cut_After");
    // This container holds the Cut After list and its "frames" label on one row, and serves as the
    // field of the Cut After form row.
    auto* cut_after = named<QWidget>(this, "P_Cut_After");
    CB_Cut_After = named<QComboBox>(cut_after, "CB_Cut_After");
    L_Frames = named<QLabel>(cut_after, "L_Frames");
    auto* cut_row = new QHBoxLayout(cut_after);
    cut_row->setContentsMargins(0, 0, 0, 0);
    cut_row->addWidget(CB_Cut_After);
    cut_row->addWidget(L_Frames);
    cut_row->addStretch();
    btn_Add_Node = named<QPushButton>(this, "btn_Add_Node");
    // The button does not become the default button when it takes focus.
    btn_Add_Node->setAutoDefault(false);
    // A new node starts enabled, with primary addressing and both addresses set to 1.
    E_New_Node_ID_Pri->setText("1");
    E_New_Node_ID_Sec->setText("1");
    RB_ID_Primary->setChecked(true);
    CB_Enable_Node->setChecked(true);

    // Each control is paired with its message number, so the texts can be applied again when the
    // language changes.
    for (const auto& [control, message] : captions())
        texts.show(control, message);
    lay_out(cut_after);
}

std::vector<std::pair<QWidget*, int>> MeterBusNodePage::captions() const
{
    // Only labels, check boxes and radio buttons take a caption here; edits, lists and
    // btn_Add_Node get none from this list.
    return {
        {CB_Enable_Node, kMsgEnableNode},         {L_New_Node_Desc, kMsgNodeDescription},
        {RB_ID_Primary, kMsgPrimaryIdNode},       {RB_ID_Secondary, kMsgSecondaryIdNode},
        {CB_Node_State, kMsgNodeState},           {CB_Ident_Num, kMsgIdentificationNumber},
        {L_Swap_IN, kMsgSwapIdentification},      {CB_BCDtoINT_IN, kMsgBcdIdentification},
        {CB_SND_NKE, kMsgSendSndNke},             {CB_Reset_App, kMsgSendResetApp},
        {L_Var_Type, kMsgVariablesList},          {L_Cut_After, kMsgCutAfter},
        {L_Frames, kMsgFrames},
    };
}

void MeterBusNodePage::lay_out(QWidget* cut_after)
{
    // The radio buttons and the node-state box stand in the label column of their edit or list.
    auto* form = new QFormLayout;
    // Lets the edits and lists widen to the page's width.
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setVerticalSpacing(5);
    form->addRow(CB_Enable_Node);
    form->addRow(L_New_Node_Desc, E_New_Node_Desc);
    form->addRow(RB_ID_Primary, E_New_Node_ID_Pri);
    form->addRow(RB_ID_Secondary, E_New_Node_ID_Sec);
    form->addRow(CB_Node_State, CB_NS_VarType);
    form->addRow(CB_Ident_Num);
    form->addRow(L_Swap_IN, CB_Swap_IN);
    form->addRow(CB_BCDtoINT_IN);
    form->addRow(CB_SND_NKE);
    form->addRow(CB_Reset_App);
    form->addRow(L_Var_Type, CB_Var_Type);
    form->addRow(L_Cut_After, cut_after);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->addLayout(form);
    column->addWidget(btn_Add_Node, 0, Qt::AlignRight);
    column->addStretch();
}

void MeterBusNodePage::fill_lists()
{
    // The guard matters because fill_choices appends: a second call would list every item twice.
    if (lists_filled_)
        return;
    lists_filled_ = true;
    fill_choices(CB_NS_VarType, node_state_kind_list());
    fill_choices(CB_Swap_IN, swap_ident_list());
    fill_choices(CB_Var_Type, var_list_type_list());
    QStringList frames;
    // Item texts run from "1" to kMaxCutAfterFrames, while Cut_After stores the position, one less
    // than the number shown: a stored 2 shows "3".
    for (int count = 1; count <= kMaxCutAfterFrames; ++count)
        frames << QString::number(count);
    CB_Cut_After->addItems(frames);
}

void MeterBusNodePage::clear()
{
    // Only the flags are reset and the node-state list returns to its first item; the description,
    // the addresses and the other lists are left as they are.
    for (QCheckBox* box : {CB_SND_NKE, CB_Reset_App, CB_Node_State, CB_Ident_Num, CB_BCDtoINT_IN})
        box->setChecked(false);
    CB_Enable_Node->setChecked(true);
    CB_NS_VarType->setCurrentIndex(0);
}

void MeterBusNodePage::show_node(const TNodo& node)
{
    CB_Enable_Node->setChecked(node.Enable);
    E_New_Node_Desc->setText(qt_text(node.Description));
    // Any Node_ID_Type other than kSecondaryAddressing shows as primary.
    const bool secondary = node.Node_ID_Type == kSecondaryAddressing;
    RB_ID_Primary->setChecked(!secondary);
    RB_ID_Secondary->setChecked(secondary);
    E_New_Node_ID_Pri->setText(QString::number(node.Node_ID_Primary));
    E_New_Node_ID_Sec->setText(QString::number(node.Node_ID_Secondary));
    // Any nonzero flag shows as checked; node_from_page writes 1 back, so a stored 2 comes back as
    // 1.
    CB_Node_State->setChecked(node.Node_State != 0);
    show_choice(CB_NS_VarType, node.NS_VarType);
    CB_Ident_Num->setChecked(node.Ident_Num != 0);
    show_choice(CB_Swap_IN, node.Swap_Ident);
    CB_BCDtoINT_IN->setChecked(node.BCDtoINT_IN != 0);
    CB_SND_NKE->setChecked(node.Send_SNK != 0);
    CB_Reset_App->setChecked(node.Reset_App != 0);
    show_choice(CB_Var_Type, node.Var_List_Type);
    show_choice(CB_Cut_After, node.Cut_After);
}

NodePageInput MeterBusNodePage::input() const
{
    // id_type is kSecondaryAddressing or 0; the address texts are handed over unparsed.
    return {CB_Enable_Node->isChecked(),
            static_cast<std::uint8_t>(RB_ID_Secondary->isChecked() ? kSecondaryAddressing : 0),
            E_New_Node_ID_Pri->text().toStdString(), E_New_Node_ID_Sec->text().toStdString()};
}

std::string MeterBusNodePage::description() const
{
    return E_New_Node_Desc->text().toStdString();
}

// `node` is taken by value, so fields the page does not show keep their values; the addresses come
// already checked from the caller, not from the edits.
TNodo MeterBusNodePage::node_from_page(TNodo node, const NodeAddresses& addresses) const
{
    node.Enable = CB_Enable_Node->isChecked();
    node.Description = description();
    node.Node_ID_Primary = addresses.primary;
    node.Node_ID_Secondary = addresses.secondary;
    node.Node_ID_Type = input().id_type;
    node.Node_State = flag_of(CB_Node_State);
    // A list that shows no item keeps the node's stored position unchanged.
    node.NS_VarType = chosen_or(CB_NS_VarType, node.NS_VarType);
    node.Ident_Num = flag_of(CB_Ident_Num);
    node.Swap_Ident = chosen_or(CB_Swap_IN, node.Swap_Ident);
    node.BCDtoINT_IN = flag_of(CB_BCDtoINT_IN);
    node.Send_SNK = flag_of(CB_SND_NKE);
    node.Reset_App = flag_of(CB_Reset_App);
    node.Var_List_Type = chosen_or(CB_Var_Type, node.Var_List_Type);
    node.Cut_After = chosen_or(CB_Cut_After, node.Cut_After);
    // IN_VarType is always reset to 0, whatever the node held.
    node.IN_VarType = 0;
    return node;
}

} // namespace tessaril
