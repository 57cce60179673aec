#pragma once
// Create New Configuration: asks for a name and creates the configuration's
// folder under the projects root, which then becomes the active configuration.

#include "ui/common/language_window.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tessaril {

struct AppState;
class Prompter;
class TitlePanel;

class TFNew_Project final : public QDialog, public CatalogueWindow {
    Q_OBJECT
public:
    TFNew_Project(AppState& state, Prompter& prompter, QWidget* parent = nullptr);

    void Set_Lang() override;

    TitlePanel* P_Title;
    QLabel* L_New_Proj;
    QLineEdit* E_New_Proj;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;

protected:
    // Each showing starts with fresh texts and an empty, focused name.
    void showEvent(QShowEvent* event) override;

private:
    // Creates the configuration, or shows why the name is refused and stays open.
    void Btn_OKClick();

    AppState& state_;
    Prompter& prompter_;
};

} // namespace tessaril
