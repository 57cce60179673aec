#pragma once
// The network editor's variable page: the controls of one variable in the two
// layouts of its node's list type, the fields that follow each other, the unit
// dialog, and the page read back as the variable button's rule takes it.

#include "core/mbus_network/network_records.h"
#include "core/mbus_network/variable_rules.h"

#include <QWidget>

#include <cstdint>
#include <vector>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tessaril {

class TFBACnet_Eng_Unit;
class WindowTexts;

class MeterBusVariablePage final : public QWidget {
    Q_OBJECT
public:
    // The most rows an open drop-down list shows at once; longer lists scroll.
    static constexpr int kListRows = 16;

    // Registers the page's captions in the window's `texts`.
    MeterBusVariablePage(WindowTexts& texts, QWidget* parent);

    // The engineering-unit dialog the unit field opens.
    void use_unit_dialog(TFBACnet_Eng_Unit& dialog) { eng_unit_ = &dialog; }

    // The value lists of the drop-down boxes, filled on the first showing, and
    // the long lists' drop-downs widened to their texts.
    void fill_lists();
    // Shows the rows of a "By Type" (0) or "By Position" (1) variable.
    void Sposta_Oggetti_Var(std::uint8_t var_list_type);
    [[nodiscard]] std::uint8_t layout_type() const { return layout_; }
    // Nothing selected: unit "95", data type "Analog Input", post operation "None".
    void clear();
    // `variable` shown; a new variable's defaults for a default one.
    void show_variable(const TVariabile& variable);
    // The controls as the variable button's rule takes them; a box that shows no
    // item gives `kept`'s value.
    [[nodiscard]] VariablePageInput input(const TVariabile& kept) const;
    // "VIF ASCII String" enabled only for "VIF is in ASCII", "Length" only for "Variable Length".
    void CB_Var_ToDChange();
    void CB_Var_DimChange();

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
    // Double-click on the engineering-unit field opens the unit dialog.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A row of the page: its caption (on the label, or on the field itself when it
    // has no label) and the layouts that show it.
    struct PageRow {
        QLabel* label;
        QWidget* field;
        int message;
        bool by_type;
        bool by_position;
    };

    // Creates the controls; returns the row of the unit field and its button.
    QWidget* make_controls();
    void make_form(const std::vector<PageRow>& rows);
    void connect_fields();
    void Select_Width_ComboBox(QComboBox* box, int extra);
    void CB_Var_ToDSelect();
    void CB_VIFESelect();
    void E_BACnet_EngUnitDblClick();

    TFBACnet_Eng_Unit* eng_unit_ = nullptr;
    QFormLayout* form_ = nullptr;
    std::vector<PageRow> rows_;
    std::uint8_t layout_ = kByType;
    bool lists_filled_ = false;
};

} // namespace tessaril
