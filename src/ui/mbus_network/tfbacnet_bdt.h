#pragma once
// Broadcast Distribution Table Access: the ten rules of the BACnet broadcast
// distribution table of the active configuration. Each showing starts from the
// reset table and BACnet_BDT.xml; edits live in the grid until OK checks and saves
// them; Cancel discards them.

#include "core/mbus_network/bdt_table.h"

#include "ui/common/built_on_first_show.h"
#include "ui/common/language_window.h"

#include <QDialog>
#include <QStringList>

#include <string_view>

class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace tessaril {

class Catalogue;
class GridBehaviours;
class Prompter;
class TitlePanel;
struct ProgramSettings;
struct ProjectFiles;

class TFBACnet_BDT final : public BuiltOnFirstShow<QDialog>, public CatalogueWindow {
    Q_OBJECT
public:
    // Grid columns: the fixed row number, then one per cell of a rule.
    enum Column { kNumber, kEnable, kIpAddress, kSubNetMask, kPort, kMnemonic, kColumnCount };

    // `files` and `settings` are the application's; `clipboard` is the
    // application's row clipboard, shared by the tables of the program.
    TFBACnet_BDT(const Catalogue& catalogue, const ProjectFiles& files,
                 const ProgramSettings& settings, RowClipboard& clipboard,
                 std::string_view software_code, Prompter& prompter, QWidget* parent = nullptr);

    // Copies the catalogue texts into the window.
    void Set_Lang() override;

    // Checks the enabled rules; shows the first refusal and returns false, or returns true.
    [[nodiscard]] bool Controllo_dati();

    // The table as the grid holds it.
    const BdtTable& table();

    // Whether a row was copied during this showing.
    bool Do_Copy() const { return table_.Do_Copy(); }

    TitlePanel* P_Title = nullptr;
    QTableWidget* ACG = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    QPushButton* Btn_DelRow = nullptr;
    QPushButton* Btn_InsRow = nullptr;
    QPushButton* Btn_CopyRow = nullptr;
    QPushButton* Btn_PasteRow = nullptr;
    QStringList Hint_BDT; // header hints of columns 1 to 5

protected:
    void build() override;
    // FormShow: the reset table, then the file; nothing copied yet.
    void showEvent(QShowEvent* event) override;

private:
    void lay_out();
    void make_grid();
    // Column widths and the grid's size for the current header texts.
    void size_grid();
    void Btn_OKClick();
    void Btn_DelRowClick();
    void Btn_InsRowClick();
    void Btn_CopyRowClick();
    void Btn_PasteRowClick();
    // A click on an Enable box sets its text to "Y" or "N".
    void enable_clicked(QTableWidgetItem* item);
    // The fixed column is never the current cell: the cursor goes to the row's first field.
    void keep_off_fixed_column(int row, int column);

    // The selected row, 1 to 10, or 0 when none.
    std::size_t selected_row() const;
    void grid_to_table();
    void table_to_grid();

    const ProjectFiles& files_;
    const ProgramSettings& settings_;
    QString software_code_;
    RowClipboard& clipboard_;
    Prompter& prompter_;
    GridBehaviours* behaviours_ = nullptr;
    BdtTable table_;
};

} // namespace tessaril
