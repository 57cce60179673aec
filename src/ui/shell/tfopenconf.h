#pragma once
// Open Configuration: lists the configurations under the projects root and lets
// the user choose one; the active configuration is preselected.

#include "ui/common/language_window.h"

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace tessaril {

struct AppState;
class TitlePanel;

class TFOpenConf final : public QDialog, public LanguageWindow {
    Q_OBJECT
public:
    explicit TFOpenConf(const AppState& state, QWidget* parent = nullptr);

    void Set_Lang() override;

    TitlePanel* P_Title;
    QLabel* L_List_Conf;
    QListWidget* ListBox1;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;

    std::vector<std::string> SL;  // the configuration folders found
    std::string Name_Conf;        // the chosen configuration; empty when none

protected:
    // Lists the configurations afresh and preselects the active one.
    void showEvent(QShowEvent* event) override;

private:
    void Load_Existing_Configuration();

    const AppState& state_;
};

} // namespace tessaril
