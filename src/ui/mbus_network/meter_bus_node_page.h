#pragma once
// The network editor's node page: the controls of one node, filled from a node
// and read back into one. The editor owns the selection and the node list.

#include "core/mbus_network/network_records.h"
#include "core/mbus_network/node_rules.h"

#include <QWidget>

#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tessaril {

class WindowTexts;

class MeterBusNodePage final : public QWidget {
    Q_OBJECT
public:
    // Registers the page's captions in the window's `texts`.
    MeterBusNodePage(WindowTexts& texts, QWidget* parent);

    // The lists of the page's drop-down boxes, filled on the first showing.
    void fill_lists();
    // Nothing selected: the options cleared, "Enable Node" checked, the other
    // fields as they were.
    void clear();
    void show_node(const TNodo& node);
    // The controls as the node button's checks take them.
    [[nodiscard]] NodePageInput input() const;
    [[nodiscard]] std::string description() const;
    // `node` with every field the page shows taken from it (its variables and what
    // the page does not show stay).
    [[nodiscard]] TNodo node_from_page(TNodo node, const NodeAddresses& addresses) const;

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

private:
    // The controls whose caption is one catalogue message.
    [[nodiscard]] std::vector<std::pair<QWidget*, int>> captions() const;
    void lay_out(QWidget* cut_after);

    bool lists_filled_ = false;
};

} // namespace tessaril
