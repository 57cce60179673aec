#pragma once
// Select the BACnet Engineering Unit: picks a variable's engineering unit by
// quantity group and unit name instead of its number. The group chosen last is
// kept for the next showing.

#include "ui/common/built_on_first_show.h"
#include "ui/common/language_window.h"

#include <QDialog>

#include <string_view>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tessaril {

class Catalogue;
class TitlePanel;

class TFBACnet_Eng_Unit final : public BuiltOnFirstShow<QDialog>, public CatalogueWindow {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 548;
    static constexpr int kClientHeight = 306;

    TFBACnet_Eng_Unit(const Catalogue& catalogue, std::string_view software_code,
                      QWidget* parent = nullptr);

    // Copies the catalogue texts into the window.
    void Set_Lang() override;

    // Shows `unit_text` as the selected unit and its name ("unknown" for a text
    // that is not a unit number).
    void prepare(const QString& unit_text);

    // The unit number the dialog holds, as text.
    [[nodiscard]] QString selected_unit() const;

    // Fills the unit list with the units of the chosen group and selects the first.
    void CB_Select_TypeSelect();
    // Takes the unit chosen in the lists as the selected unit.
    void Btn_Select_Eng_UnitClick();

    TitlePanel* P_Title = nullptr;
    QLabel* L_Selected_EU = nullptr;
    QLineEdit* E_Selected_EU = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* L_New_EU = nullptr;
    QLabel* L_Select_Type = nullptr;
    QComboBox* CB_Select_Type = nullptr;
    QLabel* L_Select_Unit = nullptr;
    QComboBox* CB_Select_Unit = nullptr;
    QPushButton* Btn_Select_Eng_Unit = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;

protected:
    void build() override;
    // FormShow: the unit list of the group chosen last.
    void showEvent(QShowEvent* event) override;

private:
    void lay_out(QVBoxLayout* body);
    void show_unit_name(int unit);

    QString software_code_;
};

} // namespace tessaril
