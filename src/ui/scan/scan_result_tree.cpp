/*
 * Shows a kept copy of the scanned meters as a tree. show_slaves stores the list and makes one
 * checked item per meter and per record, tagging each item with its indices in that list.
 * add_details uses those indices to build a record's detail lines the first time the record is
 * expanded. checked_slaves copies the list and writes each item's check state back into its Node
 * field. Item positions match list positions because show_slaves builds the items in list order,
 * each meter's only children are its records, and details are added only under records.
 */
#include "ui/scan/scan_result_tree.h"

#include "core/scan/scan_tree_text.h"
#include "io/common/qt_text.h"

#include <QHeaderView>
#include <QStyle>

#include <array>

namespace tessaril {
namespace {

// Where an item's meter (and record) lies in the list shown.
constexpr int kMeterRole = Qt::UserRole;
// Only record items carry this role; meter items carry kMeterRole alone.
constexpr int kRecordRole = Qt::UserRole + 1;

// ItemIsAutoTristate is absent, so Qt does not carry a check from a meter to its records or back.
constexpr Qt::ItemFlags kCheckable =
    Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;

// The icon of each level.
constexpr std::array<QStyle::StandardPixmap, 3> kLevelIcons = {
    QStyle::SP_DriveNetIcon, QStyle::SP_FileIcon, QStyle::SP_FileDialogInfoView};

} // namespace

ScanResultTree::ScanResultTree(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setUniformRowHeights(true);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    // Detail lines are made lazily, when a record is expanded.
    connect(this, &QTreeWidget::itemExpanded, this, &ScanResultTree::add_details);
}

void ScanResultTree::clear_slaves()
{
    clear();
    shown_.clear();
}

void ScanResultTree::show_slaves(WiredSlaveList slaves)
{
    // The old items go first; their stored indices referred to the previous list.
    clear();
    shown_ = std::move(slaves);
    const WiredSlaveList& slaves_shown = shown_;
    const QIcon meter_icon = style()->standardIcon(kLevelIcons[Meter]);
    const QIcon record_icon = style()->standardIcon(kLevelIcons[Record]);
    QList<QTreeWidgetItem*> meters;
    meters.reserve(static_cast<qsizetype>(slaves_shown.size()));
    for (std::size_t s = 0; s < slaves_shown.size(); ++s) {
        const TSlave_MBus& slave = slaves_shown[s];
        auto* meter = new QTreeWidgetItem(QStringList{qt_text(Slave_Text(slave))});
        meter->setFlags(kCheckable);
        meter->setCheckState(0, Qt::Checked);
        meter->setIcon(0, meter_icon);
        meter->setData(0, kMeterRole, static_cast<int>(s));
        for (std::size_t v = 0; v < slave.List_Var.size(); ++v) {
            auto* record =
                new QTreeWidgetItem(meter, QStringList{qt_text(Variable_Text(slave.List_Var[v]))});
            record->setFlags(kCheckable);
            record->setCheckState(0, Qt::Checked);
            record->setIcon(0, record_icon);
            record->setData(0, kMeterRole, static_cast<int>(s));
            record->setData(0, kRecordRole, static_cast<int>(v));
            // The record has no children yet, so without this indicator it could not be expanded
            // and add_details would never run for it.
            record->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        }
        meters.append(meter);
    }
    addTopLevelItems(meters);
}

void ScanResultTree::add_details(QTreeWidgetItem* record)
{
    // Meters have no parent and are skipped. A record that already has children was filled at an
    // earlier expansion.
    if (!record->parent() || record->childCount() > 0)
        return;
    // at() throws rather than reading past the list if a stored index does not fit.
    const auto& slave = shown_.at(record->data(0, kMeterRole).toUInt());
    const auto& variable = slave.List_Var.at(record->data(0, kRecordRole).toUInt());
    const QIcon detail_icon = style()->standardIcon(kLevelIcons[Detail]);
    for (const std::string& line : Variable_Details(variable)) {
        auto* detail = new QTreeWidgetItem(record, QStringList{qt_text(line)});
        detail->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        detail->setIcon(0, detail_icon);
    }
}

WiredSlaveList ScanResultTree::checked_slaves() const
{
    // The copy leaves shown_ untouched; only the Node flags of the copy are rewritten.
    WiredSlaveList slaves = shown_;
    for (int s = 0; s < topLevelItemCount(); ++s) {
        const QTreeWidgetItem* meter = topLevelItem(s);
        auto& slave = slaves.at(static_cast<std::size_t>(s));
        // Example: with the second meter unchecked but its first record checked, slaves[1].Node is
        // false and slaves[1].List_Var[0].Node is true; the two states are written independently.
        slave.Node = meter->checkState(0) == Qt::Checked;
        for (int v = 0; v < meter->childCount(); ++v)
            slave.List_Var.at(static_cast<std::size_t>(v)).Node =
                meter->child(v)->checkState(0) == Qt::Checked;
    }
    return slaves;
}

} // namespace tessaril
