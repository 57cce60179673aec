#pragma once
// Open Configuration: lists the configurations under the projects root and lets
// the user choose one; the active configuration is preselected. A configuration
// can also be recovered under a new name, from bank images or from the image read
// out of an MS/TP device, and is then the one chosen. Its controls are built when
// it is first shown.

#include "ui/common/built_on_first_show.h"
#include "ui/common/language_window.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tessaril {

struct AppState;
class Prompter;
class TitlePanel;

class TFOpenConf final : public BuiltOnFirstShow<QDialog>, public CatalogueWindow {
    Q_OBJECT
public:
    // Reads the configuration out of a device and recovers it under the name given,
    // which is accepted already; whether the configuration was created.
    using DeviceRead = std::function<bool(const std::string& name)>;

    TFOpenConf(const AppState& state, Prompter& prompter, DeviceRead read_from_device, QWidget* parent = nullptr);

    void Set_Lang() override;

    TitlePanel* P_Title = nullptr;
    QLabel* L_List_Conf = nullptr;
    QListWidget* ListBox1 = nullptr;
    QLabel* L_Recover_Name = nullptr;
    QLineEdit* E_Recover_Name = nullptr;
    QPushButton* Btn_Recover = nullptr;
    QPushButton* Btn_Read_Device = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;

    std::vector<std::string> SL;  // the configuration folders found
    std::string Name_Conf;        // the chosen configuration; empty when none

protected:
    void build() override;
    // Lists the configurations afresh, preselects the active one and clears the
    // name of a recovery.
    void showEvent(QShowEvent* event) override;

private:
    void Load_Existing_Configuration();
    // Recovers a configuration under the typed name; once created, it is the one chosen.
    void Btn_RecoverClick();
    // Reads the configuration out of a device under the typed name; once created, it is the one chosen.
    void Btn_Read_DeviceClick();

    const AppState& state_;
    Prompter& prompter_;
    DeviceRead read_from_device_;
};

} // namespace tessaril
