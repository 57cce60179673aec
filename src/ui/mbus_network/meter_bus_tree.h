#pragma once
// The network editor's node list and the tree that shows it, kept as one: the
// list is the source of truth, every change is one function that changes a
// record and its item together, and an item's place in the tree is its record's
// place in the list. A node's variable items are made when they are first needed
// (the node is expanded, or a variable is added to it), so a large network
// opens quickly.

#include "core/mbus_network/network_records.h"

#include <QString>

#include <cstddef>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace tessaril {

// The root item's fixed text.
inline constexpr const char* kNetworkRootText = "M-Bus Network";

// "ID " + address + " - " + description.
[[nodiscard]] QString node_label(const QString& address, const QString& description);

// "VAR - " + description.
[[nodiscard]] QString variable_label(const QString& description);

// Where a tree item lies: the node's index and item, and the variable's index
// within it. The root or no item is nothing (-1, -1, no item).
struct TreePlace {
    int node = -1;
    int variable = -1;
    QTreeWidgetItem* node_item = nullptr;
};

class MeterBusTree {
public:
    explicit MeterBusTree(QTreeWidget* tree);

    // The text after the label of a wireless node; the labels follow it.
    void set_wireless_mark(const QString& mark);

    // The tree shows `nodes` under its root, nothing expanded but the root.
    void load(std::vector<TNodo> nodes);
    // No node and no item, not even the root.
    void clear();

    [[nodiscard]] const std::vector<TNodo>& nodes() const { return nodes_; }
    [[nodiscard]] QTreeWidgetItem* root() const { return root_; }
    [[nodiscard]] TreePlace place(QTreeWidgetItem* item) const;
    // The label of a node as the tree shows it: its address in use in decimal.
    [[nodiscard]] QString node_text(const TNodo& node) const;

    void append_node(TNodo node);
    // The node's fields become `node`'s; its variables stay.
    void modify_node(std::size_t index, TNodo node);
    void remove_node(std::size_t index);
    void remove_all_nodes();
    void append_variable(std::size_t node, TVariabile variable);
    void modify_variable(std::size_t node, std::size_t index, TVariabile variable);
    void remove_variable(std::size_t node, std::size_t index);

    // Makes the variable items of a node item that has none yet.
    void make_variable_items(QTreeWidgetItem* item);

private:
    [[nodiscard]] QTreeWidgetItem* new_node_item(const TNodo& node) const;
    // The item's label, and for a wireless node its icon and hint.
    void show_node(QTreeWidgetItem* item, const TNodo& node) const;

    QTreeWidget* tree_;
    QTreeWidgetItem* root_ = nullptr;
    std::vector<TNodo> nodes_;
    QString wireless_mark_;
};

} // namespace tessaril
