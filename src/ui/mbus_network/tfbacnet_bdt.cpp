/*
 * Edits a BdtTable of kBdtRowCount rows in a QTableWidget: a fixed row-number column, a checkable
 * Enable column, then the IP address, subnet mask, port and mnemonic as text. build() makes the
 * widgets; Set_Lang skips the grid until built() is true, and table() and Controllo_dati call
 * ensure_built first. Data passes between table_ and the grid only through table_to_grid and
 * grid_to_table, and each row button writes the grid back, lets BdtTable move the rows, then
 * redraws. Every showing reloads the table from the project's BDT file, and OK checks it, saves it
 * there and closes.
 */
#include "ui/mbus_network/tfbacnet_bdt.h"

#include "core/mbus_network/editor_messages.h"
#include "core/shell/catalogue.h"
#include "core/shell/project_folders.h"
#include "io/common/qt_text.h"
#include "ui/common/prompter.h"
#include "ui/common/title_panel.h"
#include "ui/mbus_network/tfbacnet_bdt_grid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace tessaril {
namespace {

using T = TFBACnet_BDT;

// The cell of a rule shown in each grid column after the fixed one.
constexpr std::array<std::string BdtRow::*, 5> kCells = {
    &BdtRow::Enable, &BdtRow::IP_Address, &BdtRow::SubNet_Mask, &BdtRow::Port, &BdtRow::Mnemonic};

// Pixel widths, one per grid column from the number column on; size_grid widens any that would cut
// its header.
constexpr std::array<int, T::kColumnCount> kColumnWidths = {40, 50, 130, 130, 100, 350};

// Each button, its caption and its hint.
struct ButtonText {
    // Member pointer naming which of the dialog's button fields the made button is stored in.
    QPushButton* T::*button;
    const char* name;
    int caption;
    int hint;
};

// The order here is the order the buttons are made; their order on screen comes from lay_out.
constexpr ButtonText kButtons[] = {
    {&T::Btn_OK, "Btn_OK", kMsgBdtOk, kMsgBdtOkHint},
    {&T::Btn_Cancel, "Btn_Cancel", kMsgBdtCancel, kMsgBdtCancelHint},
    {&T::Btn_DelRow, "Btn_DelRow", kMsgBdtDeleteRow, kMsgBdtDeleteRowHint},
    {&T::Btn_InsRow, "Btn_InsRow", kMsgBdtInsertRow, kMsgBdtInsertRowHint},
    {&T::Btn_CopyRow, "Btn_CopyRow", kMsgBdtCopyRow, kMsgBdtCopyRowHint},
    {&T::Btn_PasteRow, "Btn_PasteRow", kMsgBdtPasteRow, kMsgBdtPasteRowHint},
};

bool is_enable_cell(const QTableWidgetItem* item)
{
    // Only Enable cells are checkable; the itemChanged handler uses this to skip edits in text
    // columns.
    return item->column() == T::kEnable;
}

} // namespace

TFBACnet_BDT::TFBACnet_BDT(const Catalogue& catalogue, const ProjectFiles& files,
                           const ProgramSettings& settings, RowClipboard& clipboard,
                           std::string_view software_code, Prompter& prompter, QWidget* parent)
    : BuiltOnFirstShow(parent), CatalogueWindow(catalogue), files_(files), settings_(settings),
      software_code_(qt_text(software_code)), clipboard_(clipboard), prompter_(prompter)
{
    setObjectName("FBACnet_BDT");
    texts_.title(this, kMsgBdtCaption);
    // Here there is no grid yet, so only the registered texts are applied; build calls it again
    // for the headers.
    Set_Lang();
}

void TFBACnet_BDT::build()
{
    P_Title = new TitlePanel(this);
    P_Title->set_code(software_code_);
    for (const ButtonText& b : kButtons) {
        auto* button = new QPushButton(this);
        button->setObjectName(b.name);
        // Enter belongs to the grid: no button closes the dialog on it.
        button->setAutoDefault(false);
        // Stores the button in the field the entry's member pointer names.
        this->*b.button = button;
        texts_.show(button, b.caption);
        texts_.hint(button, b.hint);
    }
    texts_.show(P_Title->L_SW_Desc, kMsgBdtSubtitle);
    make_grid();
    // The behaviours work on ACG, so they come after make_grid; the IP-address column is given
    // kBdtIpAddressMaxLength as its maximum length.
    behaviours_ = new GridBehaviours(*ACG, settings_);
    behaviours_->set_max_length(kIpAddress, static_cast<int>(kBdtIpAddressMaxLength));
    lay_out();

    connect(Btn_OK, &QPushButton::clicked, this, &TFBACnet_BDT::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btn_DelRow, &QPushButton::clicked, this, &TFBACnet_BDT::Btn_DelRowClick);
    connect(Btn_InsRow, &QPushButton::clicked, this, &TFBACnet_BDT::Btn_InsRowClick);
    connect(Btn_CopyRow, &QPushButton::clicked, this, &TFBACnet_BDT::Btn_CopyRowClick);
    connect(Btn_PasteRow, &QPushButton::clicked, this, &TFBACnet_BDT::Btn_PasteRowClick);
    // table_to_grid blocks the grid's signals while filling cells, so enable_clicked sees only the
    // user's own clicks and edits.
    connect(ACG, &QTableWidget::itemChanged, this, &TFBACnet_BDT::enable_clicked);
    connect(ACG, &QTableWidget::currentCellChanged, this, &TFBACnet_BDT::keep_off_fixed_column);
    Set_Lang();
    // Fills the grid from table_ as it stands; showEvent reloads it from the file.
    table_to_grid();
}

void TFBACnet_BDT::make_grid()
{
    // The grid keeps kBdtRowCount rows: the row buttons only change what the rows hold.
    ACG = new QTableWidget(static_cast<int>(kBdtRowCount), kColumnCount, this);
    ACG->setObjectName("ACG");
    ACG->verticalHeader()->hide();
    ACG->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // Typing in a cell starts editing at once, without a double-click.
    ACG->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                         | QAbstractItemView::AnyKeyPressed);
    ACG->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    ACG->horizontalHeader()->setHighlightSections(false);
    for (int column = 0; column < kColumnCount; ++column)
        ACG->setHorizontalHeaderItem(column, new QTableWidgetItem);
    // The number column is painted in the button colour so it reads as a fixed header column.
    const QBrush fixed = ACG->palette().button();
    for (int row = 0; row < ACG->rowCount(); ++row) {
        auto* number = new QTableWidgetItem(QString::number(row + 1));
        // Enabled only: neither selectable nor editable.
        number->setFlags(Qt::ItemIsEnabled);
        number->setTextAlignment(Qt::AlignCenter);
        number->setBackground(fixed);
        ACG->setItem(row, kNumber, number);
        auto* enable = new QTableWidgetItem;
        // Enable cells have no editable flag: their Y/N text comes from the table and changes only
        // through enable_clicked.
        enable->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        ACG->setItem(row, kEnable, enable);
        for (int column = kIpAddress; column < kColumnCount; ++column)
            ACG->setItem(row, column, new QTableWidgetItem);
    }
    // No scroll bar is needed, since size_grid makes the grid tall enough for every row.
    ACG->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TFBACnet_BDT::size_grid()
{
    // The design widths, widened where a header's text would be cut.
    QHeaderView* header = ACG->horizontalHeader();
    // The frame counts on both sides; e.g. a 1 px frame with no widened header gives 2 + 40 + 50 +
    // 130 + 130 + 100 + 350 = 802.
    int width = 2 * ACG->frameWidth();
    for (int column = 0; column < kColumnCount; ++column) {
        const int wanted = std::max(kColumnWidths[static_cast<std::size_t>(column)],
                                    header->sectionSizeHint(column));
        ACG->setColumnWidth(column, wanted);
        width += wanted;
    }
    // Ten rows and six columns, all in view.
    const int height = 2 * ACG->frameWidth() + header->sizeHint().height()
                       + ACG->verticalHeader()->length();
    // With the outer layout's SetFixedSize, the dialog fits the grid exactly.
    ACG->setFixedSize(width, height);
}

void TFBACnet_BDT::lay_out()
{
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Btn_DelRow);
    buttons->addWidget(Btn_InsRow);
    buttons->addWidget(Btn_CopyRow);
    buttons->addWidget(Btn_PasteRow);
    buttons->addStretch();
    buttons->addWidget(Btn_OK);
    buttons->addWidget(Btn_Cancel);
    for (const ButtonText& b : kButtons)
        (this->*b.button)->setMinimumWidth(90);

    auto* content = new QVBoxLayout;
    content->setContentsMargins(10, 8, 10, 10);
    content->setSpacing(8);
    content->addWidget(ACG);
    content->addLayout(buttons);

    auto* outer = new QVBoxLayout(this);
    // The dialog takes its layout's size and cannot be resized.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(P_Title);
    outer->addLayout(content);
}

void TFBACnet_BDT::Set_Lang()
{
    apply_texts();
    if (!built())
        return;
    // The header cells are not widgets: their texts and hints follow the column.
    Hint_BDT.clear();
    for (int column = 0; column < kColumnCount; ++column) {
        QTableWidgetItem* header = ACG->horizontalHeaderItem(column);
        // Header captions are consecutive catalogue messages from kMsgBdtFirstHeader, one per
        // column.
        header->setText(text(kMsgBdtFirstHeader + column));
        if (column == kNumber)
            continue;
        // The number column has no hint, so hints start at kMsgBdtFirstHeaderHint for column 1;
        // e.g. column 3 takes kMsgBdtFirstHeaderHint + 2.
        Hint_BDT << text(kMsgBdtFirstHeaderHint + column - 1);
        header->setToolTip(Hint_BDT.back());
    }
    // Resizing after new texts lets a longer translated header widen its column.
    size_grid();
}

void TFBACnet_BDT::showEvent(QShowEvent* event)
{
    // Every showing reloads the file, so edits dropped with Cancel are gone the next time.
    table_.load(files_.File_BDT);
    table_to_grid();
    // Starts on the first row's Enable cell, off the fixed column.
    ACG->setCurrentCell(0, kEnable);
    QDialog::showEvent(event);
}

void TFBACnet_BDT::table_to_grid()
{
    const QSignalBlocker quiet(ACG);
    // BdtTable rows are numbered from 1; grid row r shows table row r + 1.
    for (std::size_t number = 1; number <= kBdtRowCount; ++number) {
        const BdtRow& row = table_.row(number);
        const int r = static_cast<int>(number) - 1;
        for (std::size_t cell = 0; cell < kCells.size(); ++cell)
            ACG->item(r, static_cast<int>(cell) + kEnable)
                ->setText(qt_text(row.*kCells[cell]));
        // The check box is derived from the Enable text through is_rule_in_force, not stored on
        // its own.
        ACG->item(r, kEnable)->setCheckState(is_rule_in_force(row) ? Qt::Checked : Qt::Unchecked);
    }
    ACG->viewport()->update();
}

void TFBACnet_BDT::grid_to_table()
{
    // Only texts are read back: a click has already been written into the Enable text by
    // enable_clicked.
    for (std::size_t number = 1; number <= kBdtRowCount; ++number) {
        BdtRow& row = table_.row(number);
        const int r = static_cast<int>(number) - 1;
        for (std::size_t cell = 0; cell < kCells.size(); ++cell)
            row.*kCells[cell] = ACG->item(r, static_cast<int>(cell) + kEnable)->text().toStdString();
    }
}

const BdtTable& TFBACnet_BDT::table()
{
    // The grid must exist before it is read, even if the dialog was never shown.
    ensure_built();
    grid_to_table();
    return table_;
}

std::size_t TFBACnet_BDT::selected_row() const
{
    const int row = ACG->currentRow();
    // Converts to the table's 1-based numbering; 0 means no current row, and every row button then
    // does nothing.
    return row < 0 ? 0 : static_cast<std::size_t>(row) + 1;
}

void TFBACnet_BDT::enable_clicked(QTableWidgetItem* item)
{
    if (!is_enable_cell(item))
        return;
    const bool checked = item->checkState() == Qt::Checked;
    // A scratch row holding only the shown text lets is_rule_in_force judge that text as it judges
    // a stored row.
    BdtRow shown;
    shown.Enable = item->text().toStdString();
    // Only a click that contradicts the text changes it, so "y" stays "y".
    if (checked != is_rule_in_force(shown))
        item->setText(checked ? "Y" : "N");
}

void TFBACnet_BDT::keep_off_fixed_column(int row, int column)
{
    // A move onto the number column lands on the same row's Enable cell; row -1 (no current cell)
    // is left alone.
    if (row >= 0 && column == kNumber)
        ACG->setCurrentCell(row, kEnable);
}

bool TFBACnet_BDT::Controllo_dati()
{
    ensure_built();
    grid_to_table();
    // An empty result means the table passed; otherwise the error becomes catalogue text shown to
    // the user.
    const auto error = table_.Controllo_dati();
    if (!error)
        return true;
    prompter_.error(qt_text(
        bdt_error_text(*error, [this](int message) { return catalogue_.text(message); })));
    return false;
}

void TFBACnet_BDT::Btn_OKClick()
{
    if (!Controllo_dati())
        return;
    const auto saved = table_.save(files_.File_BDT);
    // On a failed save the dialog stays open, so nothing typed is lost.
    if (!saved) {
        prompter_.error(qt_text(saved.error()));
        return;
    }
    accept();
}

void TFBACnet_BDT::Btn_DelRowClick()
{
    const std::size_t number = selected_row();
    if (number == 0)
        return;
    const std::string question =
        bdt_delete_question_text(number, [this](int message) { return catalogue_.text(message); });
    // No is the default answer, so Enter alone does not delete.
    if (!prompter_.confirm_yes_no(qt_text(question), Prompter::Answer::No))
        return;
    // Written back before the delete, or the redraw below would drop edits made in other rows.
    grid_to_table();
    table_.delete_row(number);
    table_to_grid();
}

void TFBACnet_BDT::Btn_InsRowClick()
{
    const std::size_t number = selected_row();
    if (number == 0)
        return;
    // Edits go into table_ first, or table_to_grid below would overwrite them with older values.
    grid_to_table();
    table_.insert_row(number);
    table_to_grid();
}

void TFBACnet_BDT::Btn_CopyRowClick()
{
    const std::size_t number = selected_row();
    if (number == 0)
        return;
    grid_to_table();
    // Copying changes nothing shown, so the grid is not redrawn.
    table_.copy_row(number, clipboard_);
}

void TFBACnet_BDT::Btn_PasteRowClick()
{
    const std::size_t number = selected_row();
    if (number == 0)
        return;
    grid_to_table();
    // paste_row may ask through this callback, with No as default, and returns a message number
    // when the paste is refused.
    const auto refused = table_.paste_row(number, clipboard_, [this](int message) {
        return prompter_.confirm_yes_no(text(message), Prompter::Answer::No);
    });
    if (refused)
        prompter_.error(text(*refused));
    // Redrawn whether or not the paste went through.
    table_to_grid();
}

} // namespace tessaril
