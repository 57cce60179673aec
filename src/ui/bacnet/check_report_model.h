#pragma once
// The rows of a device check's report as a table: status, type, instance, the
// two names, the unit and the live present value; each row coloured by its status.

#include "core/bacnet/device_comparison.h"

#include <QAbstractTableModel>

#include <functional>

namespace tessaril {

class CheckReportModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    // `text` gives the catalogue text of a message (titles, statuses).
    explicit CheckReportModel(std::function<std::string(int)> text, QObject* parent = nullptr);

    // Shows `report`; an empty report clears the table.
    void set_report(bacnet::CheckReport report);
    const bacnet::CheckReport& report() const { return report_; }
    // Re-reads the texts after a language change.
    void retranslate();

    // The colour the rows of `status` show in.
    static QColor status_colour(bacnet::RowStatus status);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::function<std::string(int)> text_;
    bacnet::CheckReport report_;
    std::vector<std::vector<QString>> cells_;
    std::vector<QString> titles_;
};

} // namespace tessaril
