// The network editor's tree menu and keys: copy and paste of variables and
// nodes through the program's clipboards, and deleting.

#include "ui/mbus_network/tfmeter_bus.h"

#include "io/shell/qt_text.h"
#include "ui/common/prompter.h"
#include "ui/mbus_network/meter_bus_tree.h"
#include "ui/mbus_network/tfnewidnode.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace tessaril {
namespace {

QAction* tree_action(QTreeWidget* tree, const char* name, const QKeySequence& keys)
{
    auto* action = new QAction(tree);
    action->setObjectName(name);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WidgetShortcut);
    tree->addAction(action);
    return action;
}

bool in_range(int index, std::size_t size)
{
    return index >= 0 && static_cast<std::size_t>(index) < size;
}

} // namespace

void TFMeter_Bus::make_popup_menu()
{
    PM_CopyPaste = new QMenu(this);
    PM_CopyPaste->setObjectName("PM_CopyPaste");
    CopyVariable1 = PM_CopyPaste->addAction(QString(), this, &TFMeter_Bus::CopyVariable1Click);
    PasteVariable1 = PM_CopyPaste->addAction(QString(), this, &TFMeter_Bus::PasteVariable1Click);
    PM_CopyPaste->addSeparator();
    CopyNode1 = PM_CopyPaste->addAction(QString(), this, &TFMeter_Bus::CopyNode1Click);
    PasteNode1 = PM_CopyPaste->addAction(QString(), this, &TFMeter_Bus::PasteNode1Click);
    PM_CopyPaste->addSeparator();
    DeleteItems1 = PM_CopyPaste->addAction(QString(), this, &TFMeter_Bus::btn_Delete_ItemClick);
    DeleteItems1->setShortcut(QKeySequence::Delete);
    DeleteItems1->setShortcutContext(Qt::WidgetShortcut);
    TW->addAction(DeleteItems1);
    connect(tree_action(TW, "copy_key", QKeySequence::Copy), &QAction::triggered, this,
            &TFMeter_Bus::copy_selected);
    connect(tree_action(TW, "paste_key", QKeySequence::Paste), &QAction::triggered, this,
            &TFMeter_Bus::paste_copied);

    TW->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TW, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // A right click selects the item under it first, as a left click would.
        if (QTreeWidgetItem* item = TW->itemAt(at))
            TW->setCurrentItem(item);
        PM_CopyPaste->popup(TW->viewport()->mapToGlobal(at));
    });
}

void TFMeter_Bus::update_paste_actions()
{
    PasteVariable1->setEnabled(clipboard_.Copy_Var.has_value());
    PasteNode1->setEnabled(clipboard_.Copy_Node.has_value());
}

void TFMeter_Bus::CopyVariable1Click()
{
    if (!in_range(IND_NODO, Nodi_List.size())) {
        prompter_.error(text(345));
        return;
    }
    const auto& variables = Nodi_List[static_cast<std::size_t>(IND_NODO)].Var_List;
    if (!in_range(IND_VAR, variables.size())) {
        prompter_.error(text(344));
        return;
    }
    clipboard_.Copy_Var = variables[static_cast<std::size_t>(IND_VAR)];
    clipboard_.last_copied = NetworkClipboard::Kind::Variable;
    update_paste_actions();
}

void TFMeter_Bus::PasteVariable1Click()
{
    if (!clipboard_.Copy_Var) {
        prompter_.error(text(348));
        return;
    }
    if (!in_range(IND_NODO, Nodi_List.size())) {
        prompter_.error(text(349));
        return;
    }
    append_variable(*clipboard_.Copy_Var);
    changed();
}

void TFMeter_Bus::CopyNode1Click()
{
    if (IND_NODO < 0) {
        prompter_.error(text(346));
        return;
    }
    if (!in_range(IND_NODO, Nodi_List.size())) {
        prompter_.error(text(347));
        return;
    }
    clipboard_.Copy_Node = Nodi_List[static_cast<std::size_t>(IND_NODO)];
    clipboard_.last_copied = NetworkClipboard::Kind::Node;
    update_paste_actions();
}

void TFMeter_Bus::PasteNode1Click()
{
    if (!clipboard_.Copy_Node)
        return;
    new_node_id_->prepare(*clipboard_.Copy_Node, Nodi_List);
    if (new_node_id_->exec() != QDialog::Accepted)
        return;
    TNodo node = *clipboard_.Copy_Node;
    node.Node_ID_Type = new_node_id_->id_type();
    node.Node_ID_Primary = new_node_id_->addresses().primary;
    node.Node_ID_Secondary = new_node_id_->addresses().secondary;
    const QLineEdit* address = node.Node_ID_Type == kSecondaryAddressing
                                   ? new_node_id_->E_New_Node_ID_Sec
                                   : new_node_id_->E_New_Node_ID_Pri;
    append_node(std::move(node), address->text());
    changed();
}

void TFMeter_Bus::btn_Delete_ItemClick()
{
    QTreeWidgetItem* removed = SELECT_NODE;
    if (IND_NODO < 0) {
        if (!prompter_.confirm_yes_no(text(341), Prompter::Answer::No))
            return;
        const QSignalBlocker quiet(TW);
        qDeleteAll(NODE_ORIG->takeChildren());
        Nodi_List.clear();
    } else if (IND_VAR < 0) {
        if (!prompter_.confirm_yes_no(text(342), Prompter::Answer::No))
            return;
        const QSignalBlocker quiet(TW);
        delete removed;
        Nodi_List.erase(Nodi_List.begin() + IND_NODO);
    } else {
        if (!prompter_.confirm_yes_no(text(343), Prompter::Answer::No))
            return;
        const QSignalBlocker quiet(TW);
        delete removed;
        auto& variables = Nodi_List[static_cast<std::size_t>(IND_NODO)].Var_List;
        variables.erase(variables.begin() + IND_VAR);
    }
    set_selection(TW->currentItem());
    changed();
}

void TFMeter_Bus::copy_selected()
{
    if (IND_VAR >= 0)
        CopyVariable1Click();
    else
        CopyNode1Click();
}

void TFMeter_Bus::paste_copied()
{
    switch (clipboard_.last_copied) {
    case NetworkClipboard::Kind::Variable:
        PasteVariable1Click();
        break;
    case NetworkClipboard::Kind::Node:
        PasteNode1Click();
        break;
    case NetworkClipboard::Kind::None:
        break;
    }
}

} // namespace tessaril
