#pragma once
// Open Configuration: lists the configurations under the projects root and lets
// the user choose one; the active configuration is preselected. A configuration
// can also be recovered from bank images under a new name, and is then the one
// chosen. Its controls are built when it is first shown.

#include "ui/common/built_on_first_show.h"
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

class TFOpenConf final : public BuiltOnFirstShow<QDialog>, public CatalogueWindow {
    Q_OBJECT
public:
    TFOpenConf(const AppState& state, Prompter& prompter, QWidget* parent = nullptr);

    void Set_Lang() override;

    TitlePanel* P_Title = nullptr;
    QLabel* L_List_Conf = nullptr;
    QListWidget* ListBox1 = nullptr;
    QLabel* L_Recover_Name = nullptr;
    QLineEdit* E_Recover_Name = nullptr;
    QPushButton* Btn_Recover = nullptr;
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

    const AppState& state_;
    Prompter& prompter_;
};

} // namespace tessaril
