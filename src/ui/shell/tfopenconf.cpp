#include "ui/shell/tfopenconf.h"

#include "core/shell/project_folders.h"
#include "ui/common/title_panel.h"
#include "ui/shell/app_state.h"
#include "ui/common/dialog_frame.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tessaril {

TFOpenConf::TFOpenConf(const AppState& state, QWidget* parent) : QDialog(parent), state_(state)
{
    setObjectName("FOpenConf");
    const DialogFrame frame = frame_dialog(*this, 377, 351, qt_text(state_.Software_Code));
    P_Title = frame.title;
    Btn_OK = frame.ok;
    Btn_Cancel = frame.cancel;
    L_List_Conf = new QLabel(this);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    frame.body->addWidget(L_List_Conf);
    frame.body->addWidget(ListBox1, 1);

    connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row < static_cast<int>(SL.size()))
            Name_Conf = SL[row];
    });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
}

void TFOpenConf::Set_Lang()
{
    setWindowTitle(state_.text(33));
    P_Title->set_subtitle(state_.text(34));
    L_List_Conf->setText(state_.text(35));
    Btn_OK->setText(state_.text(36));
    Btn_Cancel->setText(state_.text(37));
}

void TFOpenConf::showEvent(QShowEvent* event)
{
    Load_Existing_Configuration();
    QDialog::showEvent(event);
}

void TFOpenConf::Load_Existing_Configuration()
{
    SL = tessaril::Load_Existing_Configuration(state_.folders.Dir_Projects);
    const QSignalBlocker quiet(ListBox1);
    ListBox1->clear();
    for (const auto& name : SL)
        ListBox1->addItem(qt_text(name));
    const auto current = configuration_name_of(state_.folders.Dir_Projects, state_.Path_Project);
    const OpenSelection selection = preselect_configuration(SL, current);
    ListBox1->setCurrentRow(selection.row);
    Name_Conf = selection.Name_Conf;
}

} // namespace tessaril
