/*
 * Gives one table two settings-driven behaviours: Enter moves to the next field, and a
 * double-click on a column header sizes that column. The object is both the table's item delegate
 * and its event filter, so Enter reaches enter_pressed whether it is pressed on the table or
 * inside a cell editor. enter_pressed asks next_field_cell where to go. Editors made by
 * createEditor take per-column length limits from max_lengths_. The settings are held by reference
 * and read at every event.
 */
#include "ui/mbus_network/tfbacnet_bdt_grid.h"

#include "core/shell/program_settings.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>

namespace tessaril {
namespace {

// Both the main Return key and the keypad Enter count; any event that is not a key press is never
// Enter.
bool is_enter(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

std::optional<GridCell> next_field_cell(GridCell current, int rows, int columns)
{
    // Column 0 is the fixed column, and -1 means no current cell, so both give no move.
    if (current.row < 0 || current.row >= rows || current.column < 1 || current.column >= columns)
        return std::nullopt;
    if (current.column + 1 < columns)
        return GridCell{current.row, current.column + 1};
    // Wrap example: in a grid of 10 rows and 6 columns, from {9,5} column+1 is 6, which is not
    // below 6, so the move goes to row (9+1)%10 = 0, column 1.
    return GridCell{(current.row + 1) % rows, 1};
}

GridBehaviours::GridBehaviours(QTableWidget& table, const ProgramSettings& settings)
    : QStyledItemDelegate(&table), table_(table), settings_(settings)
{
    // As the delegate it is also installed by the view as the event filter of each editor it
    // opens, which is how editor keys reach eventFilter.
    table_.setItemDelegate(this);
    table_.installEventFilter(this);
    QHeaderView* header = table_.horizontalHeader();
    // The view sizes a column on a double-click of its header's edge by itself; the
    // setting decides that too.
    disconnect(header, &QHeaderView::sectionHandleDoubleClicked, &table_, nullptr);
    // Double-clicks on a section's edge and on the section itself both end in the same handler.
    connect(header, &QHeaderView::sectionHandleDoubleClicked, this,
            &GridBehaviours::header_double_clicked);
    connect(header, &QHeaderView::sectionDoubleClicked, this,
            &GridBehaviours::header_double_clicked);
}

void GridBehaviours::set_max_length(int column, int length)
{
    max_lengths_[column] = length;
}

QWidget* GridBehaviours::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // A column never given a length keeps the editor's default limit.
    const auto limit = max_lengths_.find(index.column());
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && limit != max_lengths_.end())
        line->setMaxLength(limit->second);
    return editor;
}

bool GridBehaviours::eventFilter(QObject* watched, QEvent* event)
{
    // The table itself: only its Enter key. Everything else watched is a cell editor.
    if (watched == &table_)
        return is_enter(event) && enter_pressed();
    // With the setting off, Enter in an editor falls through to the base filter, which commits and
    // closes as usual.
    if (is_enter(event) && settings_.Enable_Jump_Field_Tables) {
        if (auto* editor = qobject_cast<QWidget*>(watched)) {
            // The typed value is committed before the editor closes, so it lands in the cell
            // before the cursor moves away; NoHint leaves the move itself to enter_pressed.
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
        return enter_pressed();
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

bool GridBehaviours::enter_pressed()
{
    // Returning false lets the table handle Enter in its own way.
    if (!settings_.Enable_Jump_Field_Tables)
        return false;
    const auto next = next_field_cell({table_.currentRow(), table_.currentColumn()},
                                      table_.rowCount(), table_.columnCount());
    // From the fixed column, or with no current cell, next is empty, yet the key is still
    // consumed.
    if (next)
        table_.setCurrentCell(next->row, next->column);
    return true;
}

void GridBehaviours::header_double_clicked(int column)
{
    if (settings_.Enable_Auto_Size_Columns)
        table_.resizeColumnToContents(column);
}

} // namespace tessaril
