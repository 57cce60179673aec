// The network editor's tree menu and keys: copy and paste of variables and
// nodes through the program's clipboards, and deleting.

#include "ui/mbus_network/tfmeter_bus.h"

#include "core/mbus_network/editor_messages.h"
#include "ui/common/prompter.h"
#include "ui/mbus_network/tfnewidnode.h"

#include <QAction>
#include <QMenu>
#include <QTreeWidget>

namespace tessaril {
namespace {

// Makes a keyboard action owned by the tree. Qt::WidgetShortcut keeps its keys active only while
// the tree has the focus, so Ctrl+C and Ctrl+V typed in an edit box on a page stay with that edit
// box.
QAction* tree_action(QTreeWidget* tree, const char* name, const QKeySequence& keys)
{
    auto* action = new QAction(tree);
    action->setObjectName(name);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WidgetShortcut);
    tree->addAction(action);
    return action;
}

// True when index is a valid position in a container of `size`. The negative test comes first, so
// -1 ("nothing selected") is never cast to a huge unsigned value and taken as in range.
bool in_range(int index, std::size_t size)
{
    return index >= 0 && static_cast<std::size_t>(index) < size;
}

} // namespace

// Builds the tree's context menu in three groups split by separators: variable copy and paste,
// node copy and paste, then delete. The actions are made with empty captions, and the captions
// come from the table below.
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
    // Each menu action is paired with its message number and given to texts_ in one pass, so every
    // caption comes from the catalogue.
    const std::pair<QAction*, int> captions[] = {
        {CopyVariable1, kMsgCopyVariable}, {PasteVariable1, kMsgPasteVariable}, {CopyNode1, kMsgCopyNode},
        {PasteNode1, kMsgPasteNode},       {DeleteItems1, kMsgDeleteItems}};
    for (const auto& [action, message] : captions)
        texts_.action(action, message);
    // One Delete action serves both the menu and the Delete key. It is added to the tree so its
    // shortcut works without opening the menu, and only while the tree has the focus.
    DeleteItems1->setShortcut(QKeySequence::Delete);
    DeleteItems1->setShortcutContext(Qt::WidgetShortcut);
    TW->addAction(DeleteItems1);
    connect(tree_action(TW, "copy_key", QKeySequence::Copy), &QAction::triggered, this,
            &TFMeter_Bus::copy_selected);
    connect(tree_action(TW, "paste_key", QKeySequence::Paste), &QAction::triggered, this,
            &TFMeter_Bus::paste_copied);

    // With a custom policy the tree emits customContextMenuRequested with a point in viewport
    // coordinates. itemAt and mapToGlobal both take that point as it is.
    TW->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TW, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // A right click selects the item under it first, as a left click would.
        if (QTreeWidgetItem* item = TW->itemAt(at))
            TW->setCurrentItem(item);
        PM_CopyPaste->popup(TW->viewport()->mapToGlobal(at));
    });
}

// Each paste entry is enabled only while the clipboard holds something of its kind. The clipboard
// belongs to the program, so a copy made in an earlier showing still enables it.
void TFMeter_Bus::update_paste_actions()
{
    PasteVariable1->setEnabled(clipboard_.Copy_Var.has_value());
    PasteNode1->setEnabled(clipboard_.Copy_Node.has_value());
}

// Two checks come before copying. First the node index is checked against the list, then the
// variable index against that node's list. For example, with three nodes, the selection {node 2,
// variable -1} passes the first check and fails the second, giving the "select a variable"
// message.
void TFMeter_Bus::CopyVariable1Click()
{
    const TreePlace selected = selection();
    if (!in_range(selected.node, nodes().size())) {
        prompter_.error(text(kMsgSelectVariableOfNode));
        return;
    }
    const auto& variables = nodes()[static_cast<std::size_t>(selected.node)].Var_List;
    if (!in_range(selected.variable, variables.size())) {
        prompter_.error(text(kMsgSelectVariable));
        return;
    }
    // This replaces any variable copied earlier. A node copied earlier stays in the clipboard, and
    // last_copied now makes Ctrl+V paste the variable.
    clipboard_.Copy_Var = variables[static_cast<std::size_t>(selected.variable)];
    clipboard_.last_copied = NetworkClipboard::Kind::Variable;
    update_paste_actions();
}

// Appends the copied variable at the end of the selected node's list. Only selected.node is read,
// so when a variable is selected its node is the target.
void TFMeter_Bus::PasteVariable1Click()
{
    if (!clipboard_.Copy_Var) {
        prompter_.error(text(kMsgCopyVariableFirst));
        return;
    }
    const TreePlace selected = selection();
    if (!in_range(selected.node, nodes().size())) {
        prompter_.error(text(kMsgSelectNodeForPaste));
        return;
    }
    // The clipboard keeps its copy, so the same variable can be pasted again and again.
    tree_->append_variable(static_cast<std::size_t>(selected.node), *clipboard_.Copy_Var);
    changed();
}

// Gives two different messages: one when no node is selected (negative index), another when the
// index lies outside the list.
void TFMeter_Bus::CopyNode1Click()
{
    const TreePlace selected = selection();
    if (selected.node < 0) {
        prompter_.error(text(kMsgSelectNode));
        return;
    }
    if (!in_range(selected.node, nodes().size())) {
        prompter_.error(text(kMsgSelectNodeInList));
        return;
    }
    clipboard_.Copy_Node = nodes()[static_cast<std::size_t>(selected.node)];
    clipboard_.last_copied = NetworkClipboard::Kind::Node;
    update_paste_actions();
}

// Returns with no message when no node is copied. Otherwise the New Node ID dialog is prepared
// with the copy and the current list; cancelling it leaves the list and the changed flag as they
// were.
void TFMeter_Bus::PasteNode1Click()
{
    if (!clipboard_.Copy_Node)
        return;
    new_node_id_->prepare(*clipboard_.Copy_Node, nodes());
    if (new_node_id_->exec() != QDialog::Accepted)
        return;
    // Every field of the copy, a wireless meter's kept attributes among them, and
    // the addressing chosen in the dialog.
    TNodo node = *clipboard_.Copy_Node;
    // The clipboard is copied, not moved from, so it still holds the node for further pastes. Only
    // the three addressing fields come from the dialog.
    node.Node_ID_Type = new_node_id_->id_type();
    node.Node_ID_Primary = new_node_id_->addresses().primary;
    node.Node_ID_Secondary = new_node_id_->addresses().secondary;
    tree_->append_node(std::move(node));
    changed();
}

// The depth of the selection picks what is deleted. Nothing selected (node -1) removes every node;
// a node with no variable selected removes that node; a selected variable removes only that
// variable. Each case asks first, with No as the default answer, and a No returns before anything
// changes.
void TFMeter_Bus::btn_Delete_ItemClick()
{
    const TreePlace selected = selection();
    if (selected.node < 0) {
        if (!prompter_.confirm_yes_no(text(kMsgDeleteAllNodes), Prompter::Answer::No))
            return;
        tree_->remove_all_nodes();
    } else if (selected.variable < 0) {
        if (!prompter_.confirm_yes_no(text(kMsgDeleteNode), Prompter::Answer::No))
            return;
        tree_->remove_node(static_cast<std::size_t>(selected.node));
    } else {
        if (!prompter_.confirm_yes_no(text(kMsgDeleteVariable), Prompter::Answer::No))
            return;
        tree_->remove_variable(static_cast<std::size_t>(selected.node),
                               static_cast<std::size_t>(selected.variable));
    }
    // The pages are filled again from whatever the tree selects now, since the removed item may
    // have been the selected one.
    TWClick();
    changed();
}

// For Ctrl+C, a selected variable copies the variable. Any other selection goes to node copy,
// which reports when no node is selected.
void TFMeter_Bus::copy_selected()
{
    if (selection().variable >= 0)
        CopyVariable1Click();
    else
        CopyNode1Click();
}

// Ctrl+V follows the kind copied last, not the current selection. While nothing has been copied
// (None), the key does nothing.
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
