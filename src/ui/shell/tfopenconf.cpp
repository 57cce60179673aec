/*
 * Shows the Open Configuration dialog, whose controls are built on first show. On each show the
 * list is reloaded from the projects root, the active configuration is preselected and Name_Conf
 * is set from the same selection; changing the row updates Name_Conf, and OK or a double click
 * accepts with it. Both recovery buttons take the typed name: the image button runs
 * recover_from_images, and the device button checks the name with recovery_name_accepted, then
 * calls the read_from_device callback. On success either one sets Name_Conf to that name and
 * accepts.
 */
#include "ui/shell/tfopenconf.h"

#include "core/shell/project_folders.h"
#include "core/shell/shell_messages.h"
#include "ui/common/dialog_frame.h"
#include "ui/common/enter_clicks.h"
#include "ui/common/title_panel.h"
#include "ui/shell/app_state.h"
#include "ui/shell/recover_from_images.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tessaril {

TFOpenConf::TFOpenConf(const AppState& state, Prompter& prompter, DeviceRead read_from_device, QWidget* parent)
    : BuiltOnFirstShow(parent), CatalogueWindow(state.catalogue), state_(state), prompter_(prompter),
      read_from_device_(std::move(read_from_device))
{
    setObjectName("FOpenConf");
    texts_.title(this, kMsgOpenCaption);
    // Before build only the caption is registered, so this sets just the window title.
    Set_Lang();
}

void TFOpenConf::build()
{
    // frame_dialog gives the 377 by 431 frame with its title panel, OK and Cancel buttons and the
    // body that the rows below go into.
    const DialogFrame frame = frame_dialog(*this, 377, 431, qt_text(state_.Software_Code));
    P_Title = frame.title;
    Btn_OK = frame.ok;
    Btn_Cancel = frame.cancel;
    L_List_Conf = new QLabel(this);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    L_Recover_Name = new QLabel(this);
    E_Recover_Name = new QLineEdit(this);
    E_Recover_Name->setObjectName("E_Recover_Name");
    Btn_Recover = new QPushButton(this);
    Btn_Recover->setObjectName("Btn_Recover");
    // Not being auto-default, neither recovery button takes Enter away from the dialog's own
    // default button.
    Btn_Recover->setAutoDefault(false);
    Btn_Read_Device = new QPushButton(this);
    Btn_Read_Device->setObjectName("Btn_Read_Device");
    Btn_Read_Device->setAutoDefault(false);
    // Enter in the name recovers instead of opening the selected row.
    enter_clicks(E_Recover_Name, Btn_Recover);
    frame.body->addWidget(L_List_Conf);
    // The list gets stretch 1, so it takes all spare height.
    frame.body->addWidget(ListBox1, 1);
    frame.body->addSpacing(6);
    frame.body->addWidget(L_Recover_Name);
    auto* recover_row = new QHBoxLayout;
    recover_row->setSpacing(6);
    recover_row->addWidget(E_Recover_Name, 1);
    recover_row->addWidget(Btn_Recover);
    frame.body->addLayout(recover_row);
    auto* read_row = new QHBoxLayout;
    read_row->addStretch();
    read_row->addWidget(Btn_Read_Device);
    frame.body->addLayout(read_row);

    connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int row) {
        // The row is -1 when the list is empty or nothing is selected; the bounds check then
        // leaves Name_Conf as it was.
        if (row >= 0 && row < static_cast<int>(SL.size()))
            Name_Conf = SL[row];
    });
    // A double click accepts with the Name_Conf that the row change has already set.
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(Btn_Recover, &QPushButton::clicked, this, &TFOpenConf::Btn_RecoverClick);
    connect(Btn_Read_Device, &QPushButton::clicked, this, &TFOpenConf::Btn_Read_DeviceClick);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    texts_.show(P_Title, kMsgOpenTitle);
    texts_.show(L_List_Conf, kMsgOpenList);
    texts_.show(L_Recover_Name, kMsgOpenRecoverName);
    texts_.show(Btn_Recover, kMsgOpenRecover);
    texts_.hint(Btn_Recover, kMsgOpenRecoverHint);
    texts_.show(Btn_Read_Device, kMsgOpenReadDevice);
    texts_.hint(Btn_Read_Device, kMsgOpenReadDeviceHint);
    texts_.show(Btn_OK, kMsgOpenOk);
    texts_.show(Btn_Cancel, kMsgOpenCancel);
    // Called again now that every control's text is registered, so all of them are filled.
    Set_Lang();
}

void TFOpenConf::Set_Lang()
{
    apply_texts();
}

void TFOpenConf::showEvent(QShowEvent* event)
{
    // The list is reloaded before the base handling, so it is current when the dialog appears.
    Load_Existing_Configuration();
    E_Recover_Name->clear();
    QDialog::showEvent(event);
}

void TFOpenConf::Btn_RecoverClick()
{
    // The name is taken exactly as typed, as New Configuration takes it.
    const std::string name = E_Recover_Name->text().toStdString();
    if (!recover_from_images(state_, prompter_, name))
        return;
    Name_Conf = name;
    accept();
}

void TFOpenConf::Btn_Read_DeviceClick()
{
    const std::string name = E_Recover_Name->text().toStdString();
    // Thanks to the short-circuit, the device is never read when the name is refused.
    if (!recovery_name_accepted(state_, prompter_, name) || !read_from_device_(name))
        return;
    Name_Conf = name;
    accept();
}

void TFOpenConf::Load_Existing_Configuration()
{
    // SL is replaced before the list is refilled, so the row handler indexes the new names.
    SL = tessaril::Load_Existing_Configuration(state_.folders.Dir_Projects);
    // The blocker keeps clearing, filling and selecting from running the row handler, so Name_Conf
    // is set once, from the selection, below.
    const QSignalBlocker quiet(ListBox1);
    ListBox1->clear();
    for (const auto& name : SL)
        ListBox1->addItem(qt_text(name));
    // The active configuration's name is worked out from Path_Project against the projects root,
    // then used to find the row to preselect.
    const auto current = configuration_name_of(state_.folders.Dir_Projects, state_.Path_Project);
    const OpenSelection selection = preselect_configuration(SL, current);
    ListBox1->setCurrentRow(selection.row);
    Name_Conf = selection.Name_Conf;
}

} // namespace tessaril
