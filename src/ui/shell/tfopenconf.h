#pragma once
// Open Configuration: lists the configurations under the projects root and lets
// the user choose one; the active configuration is preselected. A configuration
// can also be recovered under a new name, from bank images or from the image read
// out of an MS/TP device, and is then the one chosen.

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

class TFOpenConf final : public QDialog, public CatalogueWindow {
    Q_OBJECT
public:
    // Reads the configuration out of a device and recovers it under the name given,
    // which is accepted already; whether the configuration was created.
    using DeviceRead = std::function<bool(const std::string& name)>;

    TFOpenConf(const AppState& state, Prompter& prompter, DeviceRead read_from_device, QWidget* parent = nullptr);

    void Set_Lang() override;

    TitlePanel* P_Title;
    QLabel* L_List_Conf;
    QListWidget* ListBox1;
    QLabel* L_Recover_Name;
    QLineEdit* E_Recover_Name;
    QPushButton* Btn_Recover;
    QPushButton* Btn_Read_Device;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;

    std::vector<std::string> SL;  // the configuration folders found
    std::string Name_Conf;        // the chosen configuration; empty when none

protected:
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
