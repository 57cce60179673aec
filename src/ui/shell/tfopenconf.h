#pragma once
// Open Configuration: lists the configurations under the projects root and lets
// the user choose one; the active configuration is preselected. A configuration
// can also be recovered from bank images under a new name, and is then the one
// chosen.

#include "ui/common/language_window.h"

#include <QDialog>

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
    TFOpenConf(const AppState& state, Prompter& prompter, QWidget* parent = nullptr);

    void Set_Lang() override;

    TitlePanel* P_Title;
    QLabel* L_List_Conf;
    QListWidget* ListBox1;
    QLabel* L_Recover_Name;
    QLineEdit* E_Recover_Name;
    QPushButton* Btn_Recover;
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

    const AppState& state_;
    Prompter& prompter_;
};

} // namespace tessaril
