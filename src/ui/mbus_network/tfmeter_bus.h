#pragma once
// M-Bus Network: the editor of the active configuration's meters (nodes) and the
// values taken from them (variables). Each showing loads M_Bus.xml into the
// tree's node list; the two pages edit it through the tree, one change at a
// time; OK writes the file, Cancel leaves it as it was. Copy and paste use the
// program's clipboards.

#include "core/mbus_network/network_clipboard.h"
#include "core/mbus_network/network_records.h"

#include "ui/common/built_on_first_show.h"
#include "ui/common/language_window.h"
#include "ui/mbus_network/meter_bus_tree.h"

#include <QDialog>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QMenu;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace tessaril {

class Catalogue;
class MeterBusNodePage;
class MeterBusVariablePage;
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
    [[nodiscard]] const std::vector<TNodo>& nodes() const;
    // What the tree's selection is: a node, one of its variables, or nothing.
    [[nodiscard]] TreePlace selection() const;
    // The list was changed since it was loaded.
    [[nodiscard]] bool Is_Change() const { return changed_; }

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

    TitlePanel* P_Title = nullptr;
    QTreeWidget* TW = nullptr;
    QMenu* PM_CopyPaste = nullptr;
    QAction* CopyVariable1 = nullptr;
    QAction* PasteVariable1 = nullptr;
    QAction* CopyNode1 = nullptr;
    QAction* PasteNode1 = nullptr;
    QAction* DeleteItems1 = nullptr;
    QTabWidget* PC_Network = nullptr;
    MeterBusNodePage* TS_Nodes = nullptr;
    MeterBusVariablePage* TS_Variables = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    QPushButton* Btn_ImportNet = nullptr;

protected:
    void build() override;
    // FormShow: loads the configuration's network; nothing selected.
    void showEvent(QShowEvent* event) override;

private:
    void lay_out();
    void make_tree();
    void make_popup_menu();

    // Opening and the selection.
    void load_network();
    [[nodiscard]] bool ask_to_edit_unreadable(const std::string& reason);
    void TWClick();
    // Fills the pages from the tree's selection.
    void Aggiorna_Label();
    void update_buttons();
    void update_paste_actions();
    void changed();

    // The published-name rules on entry: a description that would break the EDE
    // file is refused naming its field; a published name the device and the EDE
    // file spell differently is kept only after Yes. True when `description` may
    // be taken.
    [[nodiscard]] bool description_taken(const std::string& description, int field, bool published);
    // The same rules over the whole list on OK, with duplicate names.
    [[nodiscard]] bool published_names_taken();

    // Keys of the tree: Ctrl+C copies the selected item, Ctrl+V pastes the kind copied last.
    void copy_selected();
    void paste_copied();

    const ProjectFiles& files_;
    QString software_code_;
    NetworkClipboard& clipboard_;
    Prompter& prompter_;
    TFNewIDNode* new_node_id_ = nullptr;
    TFBACnet_Eng_Unit* eng_unit_ = nullptr;
    std::unique_ptr<MeterBusTree> tree_;
    bool changed_ = false;
};

} // namespace tessaril
