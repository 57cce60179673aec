#pragma once
// New Node ID: asks the addressing and the address of a node about to be pasted
// into the network editor, and refuses an address of the same kind already in use.

#include "core/mbus_network/network_records.h"
#include "core/mbus_network/node_rules.h"

#include "ui/common/built_on_first_show.h"
#include "ui/common/language_window.h"

#include <QDialog>

#include <span>
#include <string_view>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tessaril {

class Catalogue;
class Prompter;
class TitlePanel;

class TFNewIDNode final : public BuiltOnFirstShow<QDialog>, public CatalogueWindow {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 265;
    static constexpr int kClientHeight = 195;

    TFNewIDNode(const Catalogue& catalogue, std::string_view software_code, Prompter& prompter,
                QWidget* parent = nullptr);

    // Copies the catalogue texts into the window.
    void Set_Lang() override;

    // Presets the addressing and both addresses of `copied`; `nodes` is the
    // network the new address is checked against until the dialog closes.
    void prepare(const TNodo& copied, std::span<const TNodo> nodes);

    // The addressing chosen: 1 secondary, 0 primary.
    [[nodiscard]] std::uint8_t id_type() const;

    // The two addresses typed; valid once the dialog closed with OK.
    [[nodiscard]] NodeAddresses addresses() const { return addresses_; }

    // OK: the address in range and free, and both addresses integers; the first
    // failure is shown and the dialog stays open.
    void LbButton2Click();

    TitlePanel* P_Title = nullptr;
    QLabel* L_Select_ID = nullptr;
    QRadioButton* RB_ID_Primary = nullptr;
    QLineEdit* E_New_Node_ID_Pri = nullptr;
    QRadioButton* RB_ID_Secondary = nullptr;
    QLineEdit* E_New_Node_ID_Sec = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;

protected:
    void build() override;

private:

    QString software_code_;
    Prompter& prompter_;
    std::span<const TNodo> nodes_;
    NodeAddresses addresses_;
};

} // namespace tessaril
