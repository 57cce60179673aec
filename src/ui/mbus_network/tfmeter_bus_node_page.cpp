// The network editor's node page: its controls, showing a node, and the node
// button that adds or modifies one.

#include "ui/mbus_network/tfmeter_bus.h"

#include "io/shell/qt_text.h"
#include "ui/common/prompter.h"
#include "ui/mbus_network/list_choice.h"
#include "ui/mbus_network/named_widget.h"
#include "ui/mbus_network/meter_bus_tree.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidgetItem>

namespace tessaril {
namespace {

// A check box's state as the node's 0/1 byte.
std::uint8_t flag_of(const QCheckBox* box)
{
    return box->isChecked() ? 1 : 0;
}

} // namespace

// Builds the node page's controls as children of the page, each given its object name. The page
// starts with "1" in both address edits, primary addressing chosen and the node enabled.
QWidget* TFMeter_Bus::make_node_page()
{
    auto* page = new QWidget(this);
    page->setObjectName("TS_Nodes");
    CB_Enable_Node = named<QCheckBox>(page, "CB_Enable_Node");
    L_New_Node_Desc = named<QLabel>(page, "L_New_Node_Desc");
    E_New_Node_Desc = named<QLineEdit>(page, "E_New_Node_Desc");
    RB_ID_Primary = named<QRadioButton>(page, "RB_ID_Primary");
    E_New_Node_ID_Pri = named<QLineEdit>(page, "E_New_Node_ID_Pri");
    RB_ID_Secondary = named<QRadioButton>(page, "RB_ID_Secondary");
    E_New_Node_ID_Sec = named<QLineEdit>(page, "E_New_Node_ID_Sec");
    CB_Node_State = named<QCheckBox>(page, "CB_Node_State");
    CB_NS_VarType = named<QComboBox>(page, "CB_NS_VarType");
    CB_Ident_Num = named<QCheckBox>(page, "CB_Ident_Num");
    L_Swap_IN = named<QLabel>(page, "L_Swap_IN");
    CB_Swap_IN = named<QComboBox>(page, "CB_Swap_IN");
    CB_BCDtoINT_IN = named<QCheckBox>(page, "CB_BCDtoINT_IN");
    CB_SND_NKE = named<QCheckBox>(page, "CB_SND_NKE");
    CB_Reset_App = named<QCheckBox>(page, "CB_Reset_App");
    L_Var_Type = named<QLabel>(page, "L_Var_Type");
    CB_Var_Type = named<QComboBox>(page, "CB_Var_Type");
    L_Cut_After = named<QLabel>(page, "L_Cut_After");
    // The cut-after list and its frames label sit in one inner widget with zero margins, so the
    // form treats them as a single field.
    auto* cut_after = named<QWidget>(page, "P_Cut_After");
    CB_Cut_After = named<QComboBox>(cut_after, "CB_Cut_After");
    L_Frames = named<QLabel>(cut_after, "L_Frames");
    auto* cut_row = new QHBoxLayout(cut_after);
    cut_row->setContentsMargins(0, 0, 0, 0);
    cut_row->addWidget(CB_Cut_After);
    cut_row->addWidget(L_Frames);
    cut_row->addStretch();
    btn_Add_Node = named<QPushButton>(page, "btn_Add_Node");
    // With auto-default off, the node button does not become the default button when it gets the
    // focus, so Enter in an edit box does not press it.
    btn_Add_Node->setAutoDefault(false);
    E_New_Node_ID_Pri->setText("1");
    E_New_Node_ID_Sec->setText("1");
    RB_ID_Primary->setChecked(true);
    CB_Enable_Node->setChecked(true);

    // Each row holds a label or null, a field, a message number and two flags. Every node row has
    // true in both flags.
    node_rows_ = {
        {nullptr, CB_Enable_Node, 293, true, true},
        {L_New_Node_Desc, E_New_Node_Desc, 294, true, true},
        {nullptr, RB_ID_Primary, 295, true, true},
        {nullptr, RB_ID_Secondary, 296, true, true},
        {nullptr, CB_Node_State, 297, true, true},
        {nullptr, CB_Ident_Num, 298, true, true},
        {L_Swap_IN, CB_Swap_IN, 299, true, true},
        {nullptr, CB_BCDtoINT_IN, 300, true, true},
        {nullptr, CB_SND_NKE, 301, true, true},
        {nullptr, CB_Reset_App, 302, true, true},
        {L_Var_Type, CB_Var_Type, 303, true, true},
        {L_Cut_After, cut_after, 304, true, true},
        {nullptr, L_Frames, 305, true, true},
    };
    // The radio buttons and the node-state box stand in the label column of their edit or list.
    auto* form = new QFormLayout;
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
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(10, 10, 10, 10);
    column->addLayout(form);
    column->addWidget(btn_Add_Node, 0, Qt::AlignRight);
    column->addStretch();
    return page;
}

// Resets only the check boxes and the node-state kind; the enable box is checked again. The
// description and address edits keep their text.
void TFMeter_Bus::clear_node_page()
{
    for (QCheckBox* box : {CB_SND_NKE, CB_Reset_App, CB_Node_State, CB_Ident_Num, CB_BCDtoINT_IN})
        box->setChecked(false);
    CB_Enable_Node->setChecked(true);
    CB_NS_VarType->setCurrentIndex(0);
}

// Shows every field the page holds. Secondary addressing checks the second radio button and any
// other id type checks the first. Both addresses are shown whichever type is chosen.
void TFMeter_Bus::show_node(const TNodo& node)
{
    CB_Enable_Node->setChecked(node.Enable);
    E_New_Node_Desc->setText(qt_text(node.Description));
    const bool secondary = node.Node_ID_Type == kSecondaryAddressing;
    RB_ID_Primary->setChecked(!secondary);
    RB_ID_Secondary->setChecked(secondary);
    E_New_Node_ID_Pri->setText(QString::number(node.Node_ID_Primary));
    E_New_Node_ID_Sec->setText(QString::number(node.Node_ID_Secondary));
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

// Returns the raw input the rules check: the enable state, the id type (kSecondaryAddressing or 0)
// and the two address texts, not yet parsed.
NodePageInput TFMeter_Bus::node_page_input() const
{
    return {CB_Enable_Node->isChecked(),
            static_cast<std::uint8_t>(RB_ID_Secondary->isChecked() ? kSecondaryAddressing : 0),
            E_New_Node_ID_Pri->text().toStdString(), E_New_Node_ID_Sec->text().toStdString()};
}

// Returns the node index and whether a variable is selected. For example, a variable of the third
// node gives {2, true}; the root gives {-1, false}.
NodeSelection TFMeter_Bus::node_selection() const
{
    return {IND_NODO, IND_VAR >= 0};
}

// Takes the node by value, so fields the page does not show, its variables among them, come
// through from the argument. A list with no choice keeps the argument's value through chosen_or.
// IN_VarType is set to 0 in every case.
TNodo TFMeter_Bus::node_from_page(TNodo node, const NodeAddresses& addresses) const
{
    node.Enable = CB_Enable_Node->isChecked();
    node.Description = E_New_Node_Desc->text().toStdString();
    node.Node_ID_Primary = addresses.primary;
    node.Node_ID_Secondary = addresses.secondary;
    node.Node_ID_Type = node_page_input().id_type;
    node.Node_State = flag_of(CB_Node_State);
    node.NS_VarType = chosen_or(CB_NS_VarType, node.NS_VarType);
    node.Ident_Num = flag_of(CB_Ident_Num);
    node.Swap_Ident = chosen_or(CB_Swap_IN, node.Swap_Ident);
    node.BCDtoINT_IN = flag_of(CB_BCDtoINT_IN);
    node.Send_SNK = flag_of(CB_SND_NKE);
    node.Reset_App = flag_of(CB_Reset_App);
    node.Var_List_Type = chosen_or(CB_Var_Type, node.Var_List_Type);
    node.Cut_After = chosen_or(CB_Cut_After, node.Cut_After);
    node.IN_VarType = 0;
    return node;
}

// The checks run in order: the data rules, then the address texts are parsed. Only after both pass
// does the list change, so a refused entry leaves the list and the tree untouched.
void TFMeter_Bus::btn_Add_NodeClick()
{
    const NodePageInput page = node_page_input();
    if (const auto refused = Controllo_Dati_New_Nodo(page, Nodi_List, node_selection())) {
        prompter_.error(text(*refused));
        return;
    }
    const auto addresses = read_node_addresses(page.primary_text, page.secondary_text);
    if (!addresses) {
        prompter_.error(qt_text(addresses.error()));
        return;
    }
    // The label shows the address of the chosen type. For example, with secondary addressing and
    // "12345678" in the secondary edit, that text is shown even though the primary edit also holds
    // a number.
    const QString address = qt_text(page.id_type == kSecondaryAddressing ? page.secondary_text
                                                                         : page.primary_text);
    const bool modify = IND_NODO >= 0 && IND_VAR < 0;
    if (modify) {
        TNodo& node = Nodi_List[static_cast<std::size_t>(IND_NODO)];
        // The node is rebuilt from itself, which keeps its variable list. NODE_ID is then
        // relabelled so the tree matches the list.
        node = node_from_page(std::move(node), *addresses);
        NODE_ID->setText(0, node_label(address, qt_text(node.Description)));
        Sposta_Oggetti_Var(node.Var_List_Type);
    } else {
        // A new node starts from TNodo{} defaults for any field the page does not set.
        append_node(node_from_page(TNodo{}, *addresses), address);
    }
    changed();
}

} // namespace tessaril
