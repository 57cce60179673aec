/*
 * A table model over a bacnet::CheckReport. set_report converts each row to display strings once,
 * through row_texts, and stores them in cells_. report_ is kept for the row statuses that choose
 * the background colour. retranslate rebuilds the titles and every cell from the same report with
 * the current catalogue texts. Both reset the whole model, so attached views redraw everything.
 */
#include "ui/bacnet/check_report_model.h"

#include "core/bacnet/check_report_text.h"
#include "io/common/qt_text.h"

#include <QColor>
#include <QFont>

namespace tessaril {
namespace {

// Cells in this column are shown in bold.
constexpr int kStatusColumn = 0;

struct StatusColour {
    bacnet::RowStatus status;
    QColor colour;
};

// Missing and the three "differs" statuses share one red. A status not listed here gets a
// default-constructed QColor from status_colour.
const StatusColour kColours[] = {
    {bacnet::RowStatus::Matches, QColor(0xD8, 0xF0, 0xD8)},
    {bacnet::RowStatus::Missing, QColor(0xF4, 0xC7, 0xC3)},
    {bacnet::RowStatus::Extra, QColor(0xFC, 0xE8, 0xB2)},
    {bacnet::RowStatus::NameDiffers, QColor(0xF4, 0xC7, 0xC3)},
    {bacnet::RowStatus::UnitDiffers, QColor(0xF4, 0xC7, 0xC3)},
    {bacnet::RowStatus::NameAndUnitDiffer, QColor(0xF4, 0xC7, 0xC3)},
};

} // namespace

CheckReportModel::CheckReportModel(std::function<std::string(int)> text, QObject* parent)
    : QAbstractTableModel(parent), text_(std::move(text))
{
    // Called in the constructor so titles_ is filled before any view asks for columnCount.
    retranslate();
}

QColor CheckReportModel::status_colour(bacnet::RowStatus status)
{
    for (const auto& row : kColours)
        if (row.status == status)
            return row.colour;
    return {};
}

void CheckReportModel::set_report(bacnet::CheckReport report)
{
    beginResetModel();
    report_ = std::move(report);
    cells_.clear();
    // cells_ gets one vector per report row, in the same order, so data() can index cells_ and
    // report_.rows by the same row.
    for (const auto& row : report_.rows) {
        std::vector<QString> cells;
        for (const auto& cell : bacnet::row_texts(row, text_))
            cells.push_back(qt_text(cell));
        cells_.push_back(std::move(cells));
    }
    endResetModel();
}

void CheckReportModel::retranslate()
{
    titles_.clear();
    for (const auto& title : bacnet::column_titles(text_))
        titles_.push_back(qt_text(title));
    // The report is moved out and back in, which rebuilds the cells in the new language and resets
    // the model.
    set_report(std::move(report_));
    emit headerDataChanged(Qt::Horizontal, 0, static_cast<int>(titles_.size()) - 1);
}

int CheckReportModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(cells_.size());
}

int CheckReportModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(titles_.size());
}

QVariant CheckReportModel::data(const QModelIndex& index, int role) const
{
    // rowCount() with its default parent bounds the row index for both cells_ and report_.rows.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    if (role == Qt::DisplayRole)
        return cells_[row][static_cast<std::size_t>(index.column())];
    if (role == Qt::BackgroundRole)
        return status_colour(report_.rows[row].status);
    if (role == Qt::ForegroundRole)
        return QColor(Qt::black);
    if (role == Qt::FontRole && index.column() == kStatusColumn) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    return {};
}

QVariant CheckReportModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return section < static_cast<int>(titles_.size()) ? titles_[static_cast<std::size_t>(section)] : QVariant();
}

} // namespace tessaril
