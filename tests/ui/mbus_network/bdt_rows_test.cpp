// The row buttons of the broadcast distribution table, the Enable boxes, the
// fixed number column, the Enter key and the header double-click.

#include "bdt_fixture.h"

#include "ui/mbus_network/tfbacnet_bdt_grid.h"

#include <QHeaderView>

namespace tessaril::test {
namespace {

// Ten rules whose addresses end in their row number.
std::vector<BdtRow> ten_rules()
{
    std::vector<BdtRow> rows;
    for (int n = 1; n <= 10; ++n)
        rows.push_back(rule(n % 2 ? "Y" : "N", "10.0.0." + std::to_string(n), "255.0.0.0",
                            std::to_string(47800 + n), "rule " + std::to_string(n)));
    return rows;
}

// DeleteNo clicks Delete Row but answers No to the confirmation.
enum class Op { Insert, DeleteYes, DeleteNo };

struct RowOpCase {
    const char* name;
    Op op;
    int row;
    std::vector<int> addresses; // the rule each row shows afterwards by its number; 0 new or freed
};

void PrintTo(const RowOpCase& c, std::ostream* os) { *os << c.name; }

// insert_row_3 moves rules 3 to 9 down one row, drops rule 10 and leaves row 3 new; delete_row_3
// moves rules 4 to 10 up and frees row 10; on row 10 both operations replace only the last row.
const RowOpCase kRowOpCases[] = {
    {"insert_row_10", Op::Insert, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0}},
    {"insert_row_3", Op::Insert, 3, {1, 2, 0, 3, 4, 5, 6, 7, 8, 9}},
    {"delete_row_10", Op::DeleteYes, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0}},
    {"delete_row_3", Op::DeleteYes, 3, {1, 2, 4, 5, 6, 7, 8, 9, 10, 0}},
    {"delete_row_3_no", Op::DeleteNo, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
};

class BdtRowOps : public BdtFixture, public testing::WithParamInterface<RowOpCase> {};

TEST_P(BdtRowOps, MoveTheRowsAndEmptyTheFreedOne)
{
    const RowOpCase& c = GetParam();
    const auto rules = ten_rules();
    write_file(rules);
    open();
    // The Mnemonic column is selected to show that the operation takes the whole row, whatever the
    // column.
    select(c.row, T::kMnemonic);
    if (c.op == Op::Insert) {
        click(dialog().Btn_InsRow);
    } else {
        // The confirmation names the selected row; the answer comes from the case.
        prompter_.expect_confirm("Are you sure to delete the Row number " + QString::number(c.row),
                                 c.op == Op::DeleteYes ? Prompter::Answer::Yes : Prompter::Answer::No);
        click(dialog().Btn_DelRow);
    }
    // Insert is expected to ask nothing, so verify also catches an unexpected prompt.
    prompter_.verify();
    for (int number = 1; number <= 10; ++number) {
        SCOPED_TRACE(number);
        EXPECT_EQ(cell(number, T::kNumber), QString::number(number));
        const int from = c.addresses[static_cast<std::size_t>(number) - 1];
        // A row made by Insert is the reset row, which is a rule in force, while a row freed by
        // Delete is an all-default BdtRow; each is compared field by field.
        const BdtRow freed = c.op == Op::Insert ? reset_bdt_row() : BdtRow{};
        const BdtRow expected = from ? rules[static_cast<std::size_t>(from) - 1] : freed;
        // table().row takes the 1-based row number, the same number the grid shows in its Number
        // column.
        EXPECT_EQ(dialog().table().row(static_cast<std::size_t>(number)), expected);
        // The box is checked exactly when is_rule_in_force holds for the row's content, so a freed
        // row and the even rules show unchecked.
        EXPECT_EQ(grid().item(number - 1, T::kEnable)->checkState(),
                  is_rule_in_force(expected) ? Qt::Checked : Qt::Unchecked);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, BdtRowOps, testing::ValuesIn(kRowOpCases),
                         [](const auto& info) { return std::string(info.param.name); });

using BdtRows = BdtFixture;

TEST_F(BdtRows, PasteNeedsACopyInThisShowing)
{
    const auto rules = ten_rules();
    write_file({rules[0], rules[1]});
    open();
    select(5);
    // Nothing has been copied in this showing yet, so Paste shows error 1043 even on an empty row.
    prompter_.expect_error(text(1043));
    click(dialog().Btn_PasteRow);
    prompter_.verify();

    select(2);
    click(dialog().Btn_CopyRow);
    // Do_Copy records that a copy was made in this showing; clipboard_ then holds the five fields
    // of row 2 in column order.
    EXPECT_TRUE(dialog().Do_Copy());
    EXPECT_EQ(clipboard_, (RowClipboard{"N", "10.0.0.2", "255.0.0.0", "47802", "rule 2"}));
    select(5);
    click(dialog().Btn_PasteRow);
    EXPECT_EQ(dialog().table().row(5), rules[1]) << "an empty row takes the copy at once";

    select(1);
    // Row 1 holds a rule, so Paste asks with text 1041 first; No keeps the row and Yes overwrites
    // it.
    prompter_.expect_confirm(text(1041), Prompter::Answer::No);
    click(dialog().Btn_PasteRow);
    prompter_.verify();
    EXPECT_EQ(dialog().table().row(1), rules[0]) << "No keeps the used row";
    prompter_.expect_confirm(text(1041), Prompter::Answer::Yes);
    click(dialog().Btn_PasteRow);
    prompter_.verify();
    EXPECT_EQ(dialog().table().row(1), rules[1]);

    click(dialog().Btn_Cancel);
    open();
    // A new showing clears Do_Copy although clipboard_ still holds row 2, so Paste is refused
    // again with 1043.
    EXPECT_FALSE(dialog().Do_Copy());
    select(3);
    prompter_.expect_error(text(1043));
    click(dialog().Btn_PasteRow);
    prompter_.verify();
}

TEST_F(BdtRows, AClipboardThatIsNotOneRowIsRefused)
{
    open();
    select(1);
    click(dialog().Btn_CopyRow);
    // Dropping the last field leaves four entries instead of one row's five; Paste must refuse
    // that with text 1042.
    clipboard_.pop_back();
    prompter_.expect_error(text(1042));
    click(dialog().Btn_PasteRow);
}

TEST_F(BdtRows, TheEnableBoxWritesYOrN)
{
    open();
    // Each click toggles the cell text between "N" and "Y" and the check state with it.
    click_enable(4);
    EXPECT_EQ(cell(4, T::kEnable), "N");
    EXPECT_EQ(grid().item(3, T::kEnable)->checkState(), Qt::Unchecked);
    click_enable(4);
    EXPECT_EQ(cell(4, T::kEnable), "Y");
    select(4);
    click(dialog().Btn_InsRow);
    // Insert Row at row 4 gives a reset row in force, whatever the old row 4 held.
    EXPECT_EQ(cell(4, T::kEnable), "Y") << "a new row is a rule in force";
    click_enable(4);
    EXPECT_EQ(cell(4, T::kEnable), "N");
}

TEST_F(BdtRows, TheNumberColumnIsFixed)
{
    open();
    // The Number cell of row 7 must not be editable.
    const QModelIndex number = grid().model()->index(6, T::kNumber);
    EXPECT_FALSE(number.flags() & Qt::ItemIsEditable);
    const QRect at = grid().visualRect(number);
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, at.center());
    // A click on the Number cell keeps the row but puts the current cell in the Enable column.
    EXPECT_EQ(grid().currentRow(), 6);
    EXPECT_EQ(grid().currentColumn(), T::kEnable);
}

TEST_F(BdtRows, HeadersAndButtonsCarryTheirTextsAndHints)
{
    open();
    const QStringList headers = {"N", "Enable", "IP Address", "SubNet Mask", "Port", "Mnemonic"};
    for (int column = 0; column < T::kColumnCount; ++column) {
        EXPECT_EQ(grid().horizontalHeaderItem(column)->text(), headers[column]);
        EXPECT_EQ(grid().model()->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString(),
                  column == T::kNumber ? QString() : text(2120 + column - 1));
    }
    // Five hints, one for each column after Number.
    EXPECT_EQ(dialog().Hint_BDT.size(), 5);
    EXPECT_EQ(grid().item(0, T::kIpAddress)->toolTip(), QString()) << "cells show no hint";
    EXPECT_EQ(dialog().Btn_DelRow->toolTip(), text(2110));
    EXPECT_EQ(dialog().windowTitle(), text(2100));
    // Fixed starting widths per column, Number first.
    const int widths[] = {40, 50, 130, 130, 100, 350};
    for (int column = 0; column < T::kColumnCount; ++column)
        EXPECT_EQ(grid().columnWidth(column), widths[column]);
}

// The Enter key in the table: with the option on it moves to the next field.
struct EnterCase {
    const char* name;
    bool jump;
    int row, column;    // start, from 0
    const char* typed;  // typed into the start cell first, or nothing
    int to_row, to_column;
};

void PrintTo(const EnterCase& c, std::ostream* os) { *os << c.name; }

// From (3,5) Enter goes to (4,1), past the fixed column; the last cell (9,5) wraps to (0,1); while
// editing, Enter commits and moves on; with the option off the cell stays where it is.
const EnterCase kEnterCases[] = {
    {"next_column", true, 0, 2, nullptr, 0, 3},
    {"last_column_to_next_row", true, 3, 5, nullptr, 4, 1},
    {"last_cell_wraps_to_first", true, 9, 5, nullptr, 0, 1},
    {"while_editing", true, 9, 2, "10.1.1.1", 9, 3},
    {"option_off", false, 0, 2, nullptr, 0, 2},
    {"option_off_editing", false, 9, 5, "note", 9, 5},
};

class BdtEnter : public BdtFixture, public testing::WithParamInterface<EnterCase> {};

TEST_P(BdtEnter, MovesToTheNextFieldOnlyWithTheOption)
{
    const EnterCase& c = GetParam();
    // The option is set before the dialog is shown, as the settings file would give it.
    settings_.Enable_Jump_Field_Tables = c.jump;
    open();
    // select takes a 1-based row number, hence the + 1 on the case's 0-based row.
    select(c.row + 1, c.column);
    // The first character opens the editor on the grid; the rest go to the editor that now has
    // focus.
    if (c.typed) {
        QTest::keyClicks(&grid(), QString(c.typed).left(1));
        QTest::keyClicks(QApplication::focusWidget(), QString(c.typed).mid(1));
    }
    // Return goes to the widget that has focus: the open editor if text was typed, otherwise the
    // grid.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Focus back on the grid means the editor has closed and the move is done.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == &grid(); }));
    EXPECT_EQ(grid().currentRow(), c.to_row);
    EXPECT_EQ(grid().currentColumn(), c.to_column);
    if (c.typed) {
        // The typed text must be committed whether or not Enter moved on.
        EXPECT_EQ(cell(c.row + 1, c.column), c.typed);
    }
    EXPECT_TRUE(dialog().isVisible()) << "Enter never closes the dialog";
}

INSTANTIATE_TEST_SUITE_P(Keys, BdtEnter, testing::ValuesIn(kEnterCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NextFieldCell, StaysOutOfTheFixedColumn)
{
    // Arguments are the cell, then the row and column counts; the fixed column 0 and a negative
    // row give no next cell, and (9,5) in a 10 by 6 grid wraps to (0,1).
    EXPECT_EQ(next_field_cell({0, 0}, 10, 6), std::nullopt);
    EXPECT_EQ(next_field_cell({-1, 3}, 10, 6), std::nullopt);
    EXPECT_EQ(next_field_cell({0, 1}, 10, 6), (GridCell{0, 2}));
    EXPECT_EQ(next_field_cell({9, 5}, 10, 6), (GridCell{0, 1}));
}

// A double-click on the header sizes the column only with the option on; a
// double-click on a cell never does.
class BdtHeader : public BdtFixture, public testing::WithParamInterface<bool> {
protected:
    void double_click_header(int column)
    {
        QHeaderView* header = grid().horizontalHeader();
        // The middle of the section, in header viewport coordinates, so the double-click lands on
        // the header and not on a border.
        const QPoint middle(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                            header->height() / 2);
        QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, middle);
    }
};

TEST_P(BdtHeader, DoubleClickSizesTheColumnWithTheOption)
{
    // The single rule has a short mnemonic, so fitting the column to its contents must make it
    // narrower than 350.
    settings_.Enable_Auto_Size_Columns = GetParam();
    write_file({rule("Y", "10.0.0.1", "255.0.0.0", "47808", "short")});
    open();
    const QRect data = grid().visualRect(grid().model()->index(4, T::kMnemonic));
    // A double-click on a data cell must leave the width at 350 whether the option is on or off.
    QTest::mouseDClick(grid().viewport(), Qt::LeftButton, {}, data.center());
    EXPECT_EQ(grid().columnWidth(T::kMnemonic), 350);

    double_click_header(T::kMnemonic);
    if (GetParam()) {
        EXPECT_LT(grid().columnWidth(T::kMnemonic), 350);
    } else {
        EXPECT_EQ(grid().columnWidth(T::kMnemonic), 350);
    }
}

// The instances are named on and off after the option.
INSTANTIATE_TEST_SUITE_P(Option, BdtHeader, testing::Bool(),
                         [](const auto& info) { return info.param ? "on" : "off"; });

} // namespace
} // namespace tessaril::test
