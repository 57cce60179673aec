// The network editor's tree: one item per node under the root, and under each
// node one item per variable. A node's variable items are made when they are
// first needed (the node is expanded, or a variable is added to it), so a large
// network opens quickly.

#include "ui/mbus_network/tfmeter_bus.h"

#include "io/shell/qt_text.h"
#include "ui/mbus_network/meter_bus_tree.h"

#include <QSignalBlocker>
#include <QTreeWidget>

namespace tessaril {
namespace {

constexpr int kTreeWidth = 300;

// Set on a node item whose variable items are not made yet.
constexpr int kVariablesPendingRole = Qt::UserRole + 1;

QTreeWidgetItem* variable_item(const TVariabile& variable)
{
    return new QTreeWidgetItem(QStringList(variable_label(qt_text(variable.Description))));
}

} // namespace

void TFMeter_Bus::make_tree()
{
    TW = new QTreeWidget(this);
    TW->setObjectName("TW");
    TW->setHeaderHidden(true);
    TW->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TW->setSelectionMode(QAbstractItemView::SingleSelection);
    TW->setSelectionBehavior(QAbstractItemView::SelectRows);
    TW->setAllColumnsShowFocus(true);
    TW->setUniformRowHeights(true);
    // A wider window widens the tree, for long descriptions.
    TW->setMinimumWidth(kTreeWidth);
    // The selection stays as visible when the focus is on the pages.
    QPalette palette = TW->palette();
    for (const auto role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    TW->setPalette(palette);
    // A click on the selected item fills the pages again too, so a node clicked
    // anew offers a new variable's defaults.
    connect(TW, &QTreeWidget::currentItemChanged, this, &TFMeter_Bus::TWClick);
    connect(TW, &QTreeWidget::itemClicked, this, &TFMeter_Bus::TWClick);
    connect(TW, &QTreeWidget::itemExpanded, this, &TFMeter_Bus::make_variable_items);
}

void TFMeter_Bus::clear_tree()
{
    const QSignalBlocker quiet(TW);
    TW->clear();
    NODE_ORIG = nullptr;
}

void TFMeter_Bus::rebuild_tree()
{
    TW->setUpdatesEnabled(false);
    clear_tree();
    NODE_ORIG = new QTreeWidgetItem(TW, QStringList(kNetworkRootText));
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(Nodi_List.size()));
    for (const TNodo& node : Nodi_List)
        items << node_item(node, QString::number(address_in_use(node)));
    NODE_ORIG->addChildren(items);
    NODE_ORIG->setExpanded(true);
    TW->setUpdatesEnabled(true);
}

QTreeWidgetItem* TFMeter_Bus::node_item(const TNodo& node, const QString& address) const
{
    auto* item = new QTreeWidgetItem(QStringList(node_label(address, qt_text(node.Description))));
    if (!node.Var_List.empty()) {
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        item->setData(0, kVariablesPendingRole, true);
    }
    return item;
}

void TFMeter_Bus::make_variable_items(QTreeWidgetItem* item)
{
    if (!item || !item->data(0, kVariablesPendingRole).toBool())
        return;
    item->setData(0, kVariablesPendingRole, false);
    item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    const auto& variables = Nodi_List[static_cast<std::size_t>(NODE_ORIG->indexOfChild(item))].Var_List;
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(variables.size()));
    for (const TVariabile& variable : variables)
        items << variable_item(variable);
    item->addChildren(items);
}

void TFMeter_Bus::append_node(TNodo node, const QString& address)
{
    NODE_ORIG->addChild(node_item(node, address));
    Nodi_List.push_back(std::move(node));
}

void TFMeter_Bus::append_variable(TVariabile variable)
{
    make_variable_items(NODE_ID);
    NODE_ID->addChild(variable_item(variable));
    Nodi_List[static_cast<std::size_t>(IND_NODO)].Var_List.push_back(std::move(variable));
}

} // namespace tessaril
