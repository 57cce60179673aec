#pragma once
// M-Bus Network: the editor of the active configuration's meters (nodes) and the
// values taken from them (variables). Each showing loads M_Bus.xml into
// Nodi_List; the tree and the two pages edit the list in memory; OK writes the
// file, Cancel leaves it as it was. Copy and paste use the program's clipboards.

#include "core/mbus_network/network_clipboard.h"
#include "core/mbus_network/network_records.h"
#include "core/mbus_network/node_rules.h"
#include "core/mbus_network/variable_rules.h"

#include "ui/common/built_on_first_show.h"
#include "ui/common/language_window.h"

#include <QDialog>

#include <cstdint>
#include <string_view>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tessaril {

class Catalogue;
class Prompter;
class TFBACnet_Eng_Unit;
class TFNewIDNode;
class TitlePanel;
struct ProjectFiles;

class TFMeter_Bus final : public BuiltOnFirstShow<QDialog>, public CatalogueWindow {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 834;
    static constexpr int kClientHeight = 662;

    // `files` are the active configuration's files, read at each showing;
    // `clipboard` is the program's, so copies outlive the dialog's showings.
    TFMeter_Bus(const Catalogue& catalogue, const ProjectFiles& files, NetworkClipboard& clipboard,
                std::string_view software_code, Prompter& prompter, QWidget* parent = nullptr);
    ~TFMeter_Bus() override;

    // The dialogs the editor opens: New Node ID when a node is pasted, the unit
    // dialog from the engineering-unit field. Both are created after the editor.
    void Use_Dialogs(TFNewIDNode& new_node_id, TFBACnet_Eng_Unit& eng_unit);

    // Copies the catalogue texts into the window.
    void Set_Lang() override;

    // The list being edited.
    [[nodiscard]] const std::vector<TNodo>& nodes() const { return Nodi_List; }

    // Fills the pages from the tree's selection.
    void Aggiorna_Label();
    // Shows the variable page's rows of a "By Type" (0) or "By Position" (1) variable.
    void Sposta_Oggetti_Var(std::uint8_t var_list_type);

    void btn_Add_NodeClick();
    void btn_Add_VarClick();
    void CopyVariable1Click();
    void PasteVariable1Click();
    void CopyNode1Click();
    void PasteNode1Click();
    void btn_Delete_ItemClick();
    void Btn_ImportNet_Click();
    // OK: writes M_Bus.xml and closes; a failed write is shown and the dialog stays.
    void LbButton2Click();
    // Cancel, Escape and the close box: asks first when the list was changed.
    void reject() override;
    // Closing with OK or Cancel frees the list and the tree.
    void done(int result) override;

    // The list was changed since it was loaded.
    bool Is_Change = false;
    // Selection: the node (of the selected variable) and the variable, -1 when none.
    int IND_NODO = -1;
    int IND_VAR = -1;
    QTreeWidgetItem* NODE_ORIG = nullptr;
    QTreeWidgetItem* NODE_ID = nullptr;
    QTreeWidgetItem* SELECT_NODE = nullptr;

    TitlePanel* P_Title = nullptr;
    QTreeWidget* TW = nullptr;
    QMenu* PM_CopyPaste = nullptr;
    QAction* CopyVariable1 = nullptr;
    QAction* PasteVariable1 = nullptr;
    QAction* CopyNode1 = nullptr;
    QAction* PasteNode1 = nullptr;
    QAction* DeleteItems1 = nullptr;
    QTabWidget* PC_Network = nullptr;
    QWidget* TS_Nodes = nullptr;
    QWidget* TS_Variables = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    QPushButton* Btn_ImportNet = nullptr;

    // Node page.
    QCheckBox* CB_Enable_Node = nullptr;
    QLabel* L_New_Node_Desc = nullptr;
    QLineEdit* E_New_Node_Desc = nullptr;
    QRadioButton* RB_ID_Primary = nullptr;
    QLineEdit* E_New_Node_ID_Pri = nullptr;
    QRadioButton* RB_ID_Secondary = nullptr;
    QLineEdit* E_New_Node_ID_Sec = nullptr;
    QCheckBox* CB_Node_State = nullptr;
    QComboBox* CB_NS_VarType = nullptr;
    QCheckBox* CB_Ident_Num = nullptr;
    QLabel* L_Swap_IN = nullptr;
    QComboBox* CB_Swap_IN = nullptr;
    QCheckBox* CB_BCDtoINT_IN = nullptr;
    QCheckBox* CB_SND_NKE = nullptr;
    QCheckBox* CB_Reset_App = nullptr;
    QLabel* L_Var_Type = nullptr;
    QComboBox* CB_Var_Type = nullptr;
    QLabel* L_Cut_After = nullptr;
    QComboBox* CB_Cut_After = nullptr;
    QLabel* L_Frames = nullptr;
    QPushButton* btn_Add_Node = nullptr;

    // Variable page.
    QCheckBox* CB_Var_En = nullptr;
    QLabel* L_New_Var_Desc = nullptr;
    QLineEdit* E_New_Var_Desc = nullptr;
    QLabel* L_Var_ToD = nullptr;
    QComboBox* CB_Var_ToD = nullptr;
    QLabel* L_VIF_ASCII = nullptr;
    QLineEdit* E_VIF_ASCII = nullptr;
    QLabel* L_Var_FF = nullptr;
    QComboBox* CB_Var_FF = nullptr;
    QLabel* L_Var_Dim = nullptr;
    QComboBox* CB_Var_Dim = nullptr;
    QLabel* L_Length = nullptr;
    QLineEdit* E_Length = nullptr;
    QLabel* L_Var_Unit = nullptr;
    QComboBox* CB_Var_Unit = nullptr;
    QLabel* L_Sto_Num = nullptr;
    QLineEdit* E_Sto_Num = nullptr;
    QLabel* L_Tariff = nullptr;
    QLineEdit* E_Tariff = nullptr;
    QLabel* L_VIFE = nullptr;
    QComboBox* CB_VIFE = nullptr;
    QCheckBox* CB_BCDtoINT = nullptr;
    QLabel* L_Position = nullptr;
    QLineEdit* E_Position = nullptr;
    QLabel* L_BACnet_EngUnit = nullptr;
    QLineEdit* E_BACnet_EngUnit = nullptr;
    QToolButton* Btn_BACnet_Eng_Unit = nullptr;
    QLabel* L_BACnet_DataType = nullptr;
    QComboBox* CB_BACnet_DataType = nullptr;
    QLabel* L_PostOpe = nullptr;
    QComboBox* CB_PostOpe = nullptr;
    QPushButton* btn_Add_Var = nullptr;

protected:
    void build() override;
    // FormShow: loads the configuration's network; nothing selected.
    void showEvent(QShowEvent* event) override;
    // Double-click on the engineering-unit field opens the unit dialog.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A row of a page: its caption (on the label, or on the field itself when it
    // has no label) and, on the variable page, the layouts that show it.
    struct PageRow {
        QLabel* label;
        QWidget* field;
        int message;
        bool by_type;
        bool by_position;
    };

    void lay_out();
    QWidget* make_node_page();
    QWidget* make_variable_page();
    void make_tree();
    void make_popup_menu();
    [[nodiscard]] QFormLayout* make_form(QWidget* page, const std::vector<PageRow>& rows) const;
    void connect_variable_page();
    // The long lists, built once when the dialog is first shown.
    void fill_lists();
    void Select_Width_ComboBox(QComboBox* box, int extra);

    // Opening and the tree.
    void load_network();
    [[nodiscard]] bool ask_to_edit_unreadable(const std::string& reason);
    void rebuild_tree();
    void clear_tree();
    [[nodiscard]] QTreeWidgetItem* node_item(const TNodo& node, const QString& address) const;
    // Makes the variable items of a node item that has none yet.
    void make_variable_items(QTreeWidgetItem* item);
    void TWClick();
    void set_selection(QTreeWidgetItem* item);
    void update_buttons();
    void update_paste_actions();
    void changed();

    // The node page.
    void clear_node_page();
    void show_node(const TNodo& node);
    [[nodiscard]] NodePageInput node_page_input() const;
    [[nodiscard]] TNodo node_from_page(TNodo node, const NodeAddresses& addresses) const;
    [[nodiscard]] NodeSelection node_selection() const;

    // The variable page.
    void clear_variable_page();
    void show_new_variable_defaults();
    void show_variable(const TVariabile& variable);
    [[nodiscard]] VariablePageInput variable_page_input(const TVariabile& kept) const;
    [[nodiscard]] TVariabile variable_from_page(TVariabile variable) const;
    void CB_Var_ToDChange();
    void CB_Var_ToDSelect();
    void CB_VIFESelect();
    void CB_Var_DimChange();
    void E_BACnet_EngUnitDblClick();

    // Keys of the tree: Ctrl+C copies the selected item, Ctrl+V pastes the kind copied last.
    void copy_selected();
    void paste_copied();
    void append_node(TNodo node, const QString& address);
    // Appends a variable to the selected node and its tree item.
    void append_variable(TVariabile variable);


    const ProjectFiles& files_;
    QString software_code_;
    NetworkClipboard& clipboard_;
    Prompter& prompter_;
    TFNewIDNode* new_node_id_ = nullptr;
    TFBACnet_Eng_Unit* eng_unit_ = nullptr;
    QFormLayout* variable_form_ = nullptr;
    std::vector<PageRow> node_rows_;
    std::vector<PageRow> variable_rows_;
    std::uint8_t variable_layout_ = kByType;
    bool lists_filled_ = false;
    std::vector<TNodo> Nodi_List;
};

} // namespace tessaril
