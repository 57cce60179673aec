#include "ui/mbus_network/meter_bus_tree.h"

#include <QTreeWidgetItem>

namespace tessaril {

QString node_label(const QString& address, const QString& description)
{
    return "ID " + address + " - " + description;
}

QString variable_label(const QString& description)
{
    return "VAR - " + description;
}

TreePlace tree_place(const QTreeWidgetItem* root, QTreeWidgetItem* item)
{
    if (!root || !item || item == root)
        return {};
    if (item->parent() == root)
        return {root->indexOfChild(item), -1, item};
    QTreeWidgetItem* node = item->parent();
    return {root->indexOfChild(node), node->indexOfChild(item), node};
}

} // namespace tessaril
