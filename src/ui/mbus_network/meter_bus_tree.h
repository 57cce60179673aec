#pragma once
// The network editor's tree: the texts of its items and where an item lies in
// the node list.

#include <QString>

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

[[nodiscard]] TreePlace tree_place(const QTreeWidgetItem* root, QTreeWidgetItem* item);

} // namespace tessaril
