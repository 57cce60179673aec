#pragma once
// Behaviours of the editable tables whose first column and header row are fixed,
// as the program settings govern them: Enter moves on to the next field
// (`Enable_Jump_Field_Tables`) and a double-click on a column header sizes the
// column to its contents (`Enable_Auto_Size_Columns`). The settings are read at
// each key and click, so a change in Software Options applies at once.

#include <QStyledItemDelegate>

#include <map>
#include <optional>

class QTableWidget;

namespace tessaril {

struct ProgramSettings;

// A cell of a table: row and column from 0, the fixed column being column 0.
struct GridCell {
    int row = 0;
    int column = 0;

    bool operator==(const GridCell&) const = default;
};

// Where Enter moves from `current` in a table of `rows` rows and `columns` columns:
// the next column, from the last column column 1 of the next row, from the last
// row row 0. Nothing from the fixed column or from outside the table.
std::optional<GridCell> next_field_cell(GridCell current, int rows, int columns);

class GridBehaviours final : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Becomes the item delegate of `table` and takes over its Enter key and its
    // header double-clicks.
    GridBehaviours(QTableWidget& table, const ProgramSettings& settings);

    // Cells of `column` accept at most `length` characters when typed.
    void set_max_length(int column, int length);

    // The Enter key in the table, while editing a cell or not. Consumes the key and
    // moves on when the setting is on; returns whether it was consumed.
    bool enter_pressed();

    // A double-click on the header of `column`: sizes it when the setting is on.
    void header_double_clicked(int column);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableWidget& table_;
    const ProgramSettings& settings_;
    std::map<int, int> max_lengths_;
};

} // namespace tessaril
