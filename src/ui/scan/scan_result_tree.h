#pragma once
// The result tree of a scan: one item per meter, under it one per record, under
// each record its detail lines. Meters and records have check boxes of their own:
// checking one changes neither its parent nor its children. The detail lines of
// a record are made when the record is first opened.

#include "core/scan/slave_mbus.h"

#include <QTreeWidget>

namespace tessaril {

class ScanResultTree final : public QTreeWidget {
    Q_OBJECT
public:
    // The level of an item: its icon and what it holds.
    enum Level { Meter = 0, Record = 1, Detail = 2 };

    explicit ScanResultTree(QWidget* parent = nullptr);

    // Shows `slaves`, every meter and record checked; what was shown before goes.
    void show_slaves(WiredSlaveList slaves);
    // Shows nothing.
    void clear_slaves();

    // The meters shown, each meter and record with the check state of its item.
    [[nodiscard]] WiredSlaveList checked_slaves() const;

private:
    void add_details(QTreeWidgetItem* record);

    // The meters shown; item positions are positions in this list.
    WiredSlaveList shown_;
};

} // namespace tessaril
