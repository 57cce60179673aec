/*
 * Keeps a vector of node records and a QTreeWidget in step: load makes one root item with one
 * child item per node, and each edit function changes a record and the item at the same row
 * together, so child i of the root always shows nodes_[i]. A node with variables gets a pending
 * mark and an expand arrow instead of variable items; make_variable_items builds them from the
 * record, and every variable edit calls it first so the node's child rows match its Var_List.
 * Signals from the tree are blocked while items are cleared or removed.
 */
#include "ui/mbus_network/meter_bus_tree.h"

#include "core/mbus_network/wireless_attributes.h"
#include "io/common/qt_text.h"

#include <QSignalBlocker>
#include <QStyle>
#include <QTreeWidget>

namespace tessaril {
namespace {

// Set on a node item whose variable items are not made yet.
constexpr int kVariablesPendingRole = Qt::UserRole + 1;

QTreeWidgetItem* variable_item(const TVariabile& variable)
{
    return new QTreeWidgetItem(QStringList(variable_label(qt_text(variable.Description))));
}

std::size_t as_index(int index)
{
    return static_cast<std::size_t>(index);
}

} // namespace

QString node_label(const QString& address, const QString& description)
{
    // E.g. node_label("5", "Boiler") gives "ID 5 - Boiler".
    return "ID " + address + " - " + description;
}

QString variable_label(const QString& description)
{
    return "VAR - " + description;
}

MeterBusTree::MeterBusTree(QTreeWidget* tree) : tree_(tree) {}

void MeterBusTree::set_wireless_mark(const QString& mark)
{
    wireless_mark_ = mark;
    // Before the first load there are no items to relabel; the mark is kept for the items load
    // makes later.
    if (!root_)
        return;
    // Only wireless labels carry the mark, so only those items are redrawn; child i of the root
    // shows nodes_[i].
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        if (is_wireless(nodes_[i]))
            show_node(root_->child(static_cast<int>(i)), nodes_[i]);
}

QString MeterBusTree::node_text(const TNodo& node) const
{
    QString text = node_label(QString::number(address_in_use(node)), qt_text(node.Description));
    if (is_wireless(node))
        text += wireless_mark_;
    return text;
}

void MeterBusTree::show_node(QTreeWidgetItem* item, const TNodo& node) const
{
    item->setText(0, node_text(node));
    // The mark at the end of a long label may be cut off: the icon stays in sight.
    const bool wireless = is_wireless(node);
    // A non-wireless node gets an empty icon, which also clears one left on an item whose node was
    // modified.
    item->setIcon(0, wireless ? tree_->style()->standardIcon(QStyle::SP_DriveNetIcon) : QIcon());
    item->setToolTip(0, wireless ? item->text(0) : QString());
}

QTreeWidgetItem* MeterBusTree::new_node_item(const TNodo& node) const
{
    auto* item = new QTreeWidgetItem;
    show_node(item, node);
    if (!node.Var_List.empty()) {
        // Qt hides the arrow of a childless item; forcing it lets a node whose variable items are
        // not made yet still be expanded.
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        item->setData(0, kVariablesPendingRole, true);
    }
    return item;
}

void MeterBusTree::clear()
{
    // Clearing deletes the current item; blocking signals keeps selection handlers from running on
    // a half-emptied tree.
    const QSignalBlocker quiet(tree_);
    tree_->clear();
    root_ = nullptr;
    nodes_.clear();
}

void MeterBusTree::load(std::vector<TNodo> nodes)
{
    // Updates stay off while the whole tree is rebuilt, so it repaints once at the end.
    tree_->setUpdatesEnabled(false);
    clear();
    nodes_ = std::move(nodes);
    const QSignalBlocker quiet(tree_);
    root_ = new QTreeWidgetItem(tree_, QStringList(kNetworkRootText));
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(nodes_.size()));
    for (const TNodo& node : nodes_)
        items << new_node_item(node);
    root_->addChildren(items);
    // Only the root is expanded, so no variable items are made yet.
    root_->setExpanded(true);
    tree_->setUpdatesEnabled(true);
}

TreePlace MeterBusTree::place(QTreeWidgetItem* item) const
{
    if (!root_ || !item || item == root_)
        return {};
    if (item->parent() == root_)
        return {root_->indexOfChild(item), -1, item};
    // Otherwise the item is a variable item one level down, e.g. the third variable of node 1
    // gives {1, 2, node 1's item}.
    QTreeWidgetItem* node = item->parent();
    return {root_->indexOfChild(node), node->indexOfChild(item), node};
}

void MeterBusTree::make_variable_items(QTreeWidgetItem* item)
{
    // Returns at once for a null item, a node already made, or a node with no variables, so
    // calling it before each variable edit never duplicates items.
    if (!item || !item->data(0, kVariablesPendingRole).toBool())
        return;
    item->setData(0, kVariablesPendingRole, false);
    item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    const auto& variables = nodes_[as_index(root_->indexOfChild(item))].Var_List;
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(variables.size()));
    for (const TVariabile& variable : variables)
        items << variable_item(variable);
    item->addChildren(items);
}

void MeterBusTree::append_node(TNodo node)
{
    // The item is made before `node` is moved into the list, since after the move it would be
    // empty.
    root_->addChild(new_node_item(node));
    nodes_.push_back(std::move(node));
}

void MeterBusTree::modify_node(std::size_t index, TNodo node)
{
    TNodo& kept = nodes_.at(index);
    // The stored variables replace `node`'s, so a page edit that carries no variables cannot drop
    // them; the item's children are untouched.
    node.Var_List = std::move(kept.Var_List);
    kept = std::move(node);
    show_node(root_->child(static_cast<int>(index)), kept);
}

void MeterBusTree::remove_node(std::size_t index)
{
    const QSignalBlocker quiet(tree_);
    nodes_.erase(nodes_.begin() + static_cast<std::ptrdiff_t>(index));
    // takeChild hands the item over, so it is deleted here; later nodes shift up by one in list
    // and tree alike.
    delete root_->takeChild(static_cast<int>(index));
}

void MeterBusTree::remove_all_nodes()
{
    const QSignalBlocker quiet(tree_);
    nodes_.clear();
    qDeleteAll(root_->takeChildren());
}

void MeterBusTree::append_variable(std::size_t node, TVariabile variable)
{
    QTreeWidgetItem* item = root_->child(static_cast<int>(node));
    // Pending items are made first; otherwise the new item would be the only child and a later
    // make_variable_items would add the whole list again beside it.
    make_variable_items(item);
    item->addChild(variable_item(variable));
    nodes_.at(node).Var_List.push_back(std::move(variable));
}

void MeterBusTree::modify_variable(std::size_t node, std::size_t index, TVariabile variable)
{
    QTreeWidgetItem* item = root_->child(static_cast<int>(node));
    make_variable_items(item);
    item->child(static_cast<int>(index))->setText(0, variable_label(qt_text(variable.Description)));
    nodes_.at(node).Var_List.at(index) = std::move(variable);
}

void MeterBusTree::remove_variable(std::size_t node, std::size_t index)
{
    const QSignalBlocker quiet(tree_);
    QTreeWidgetItem* item = root_->child(static_cast<int>(node));
    make_variable_items(item);
    auto& variables = nodes_.at(node).Var_List;
    variables.erase(variables.begin() + static_cast<std::ptrdiff_t>(index));
    delete item->takeChild(static_cast<int>(index));
}

} // namespace tessaril
