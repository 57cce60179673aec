/*
 * Shows the New Configuration dialog, built in full by its constructor. Texts are registered with
 * texts_ by message key and applied by Set_Lang through apply_texts; each show applies them again
 * and empties the name. OK hands the typed name to create_new_project under the projects root; a
 * refusal shows its message and any detail and keeps the dialog open, while success makes the new
 * folder active through state_.activate and accepts.
 */
#include "ui/shell/tfnew_project.h"

#include "core/shell/project_folders.h"
#include "core/shell/shell_messages.h"
#include "ui/common/prompter.h"
#include "ui/common/title_panel.h"
#include "ui/shell/app_state.h"
#include "ui/common/dialog_frame.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaril {

TFNew_Project::TFNew_Project(AppState& state, Prompter& prompter, QWidget* parent)
    : QDialog(parent), CatalogueWindow(state.catalogue), state_(state), prompter_(prompter)
{
    setObjectName("FNew_Project");
    // frame_dialog gives the 331 by 162 frame with its title panel, OK and Cancel buttons and a
    // body layout for the name row.
    const DialogFrame frame = frame_dialog(*this, 331, 162, qt_text(state_.Software_Code));
    P_Title = frame.title;
    Btn_OK = frame.ok;
    Btn_Cancel = frame.cancel;
    L_New_Proj = new QLabel(this);
    E_New_Proj = new QLineEdit(this);
    E_New_Proj->setObjectName("E_New_Proj");
    frame.body->addWidget(L_New_Proj);
    frame.body->addWidget(E_New_Proj);
    frame.body->addStretch();

    // Registering a text shows nothing yet; apply_texts in Set_Lang puts every registered text on
    // its control.
    texts_.title(this, kMsgNewCaption);
    texts_.show(P_Title, kMsgNewTitle);
    texts_.show(L_New_Proj, kMsgNewName);
    texts_.show(Btn_OK, kMsgNewOk);
    texts_.show(Btn_Cancel, kMsgNewCancel);

    connect(Btn_OK, &QPushButton::clicked, this, &TFNew_Project::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
}

void TFNew_Project::Set_Lang()
{
    apply_texts();
}

void TFNew_Project::showEvent(QShowEvent* event)
{
    // Texts are applied again on each show, so a language changed since the last showing appears.
    Set_Lang();
    E_New_Proj->clear();
    E_New_Proj->setFocus();
    QDialog::showEvent(event);
}

void TFNew_Project::Btn_OKClick()
{
    // The name is taken exactly as typed: blanks belong to it.
    const std::string name = E_New_Proj->text().toStdString();
    const auto folder = create_new_project(state_.folders.Dir_Projects, name);
    if (!folder) {
        // The detail follows a blank line and only when it is not empty, as in the message, two
        // line breaks, then the detail.
        QString message = text(folder.error().message);
        if (!folder.error().detail.empty())
            message += "\n\n" + qt_text(folder.error().detail);
        prompter_.error(message);
        return;
    }
    // The new configuration is active before accept, so it already is when the dialog's run ends.
    state_.activate(name, *folder);
    accept();
}

} // namespace tessaril
