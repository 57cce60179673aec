#include "ui/device_update/tfbootser.h"

#include "core/shell/program_folders.h"
#include "io/device_update/serial_ports.h"
#include "io/shell/qt_text.h"
#include "ui/common/prompter.h"
#include "ui/device_update/updater_run_page.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessaril {
namespace {

// Where the steps and the port list stand in from the first line of the instructions.
constexpr int kStepIndent = 20;
constexpr int kPortIndent = 38;
constexpr int kPortListWidth = 150;

} // namespace

TFBootSer::TFBootSer(UpdateContext context, PortLister list_ports, QWidget* parent)
    : UpdateDialog(std::move(context), {.caption = 73, .subtitle = 74, .options = 81, .cancel = 86,
                                        .next = 87, .update = 88},
                   parent),
      list_ports_(std::move(list_ports))
{
    setObjectName("FBootSer");
    Set_Lang();
}

void TFBootSer::build_first_page()
{
    set_first_page(make_steps_page());
    connect(Btn_COM_List, &QToolButton::clicked, this, &TFBootSer::update_ComPort);
    connect(Btn_Next, &QPushButton::clicked, this, &TFBootSer::Btn_NextClick);
    connect(Btn_Update, &QPushButton::clicked, this, &TFBootSer::Btn_UpdateClick);
}

QWidget* TFBootSer::make_steps_page()
{
    P_Steps = new QWidget(this);
    P_Steps->setObjectName("P_Steps");
    for (std::size_t i = 0; i < L_Steps.size(); ++i) {
        L_Steps[i] = new QLabel(P_Steps);
        L_Steps[i]->setObjectName(QStringLiteral("L_Steps%1").arg(i + 1));
    }
    CB_Com = new QComboBox(P_Steps);
    CB_Com->setObjectName("CB_Com");
    CB_Com->setFixedWidth(kPortListWidth);
    Btn_COM_List = new QToolButton(P_Steps);
    Btn_COM_List->setObjectName("Btn_COM_List");
    Btn_COM_List->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));

    auto* port = new QHBoxLayout;
    port->setSpacing(6);
    port->addSpacing(kPortIndent);
    port->addWidget(CB_Com);
    port->addWidget(Btn_COM_List);
    port->addStretch();

    auto* column = new QVBoxLayout(P_Steps);
    column->setContentsMargins(6, 0, 0, 0);
    column->setSpacing(3);
    column->addWidget(L_Steps[0]);
    for (std::size_t i = 1; i < 4; ++i)
        column->addLayout(indented(L_Steps[i], kStepIndent));
    column->addLayout(port);
    column->addLayout(indented(L_Steps[4], kStepIndent));
    column->addStretch();
    return P_Steps;
}

void TFBootSer::Set_Lang()
{
    set_shared_texts();
    if (!built())
        return;
    for (std::size_t i = 0; i < L_Steps.size(); ++i)
        L_Steps[i]->setText(text(75 + static_cast<int>(i)));
    Btn_COM_List->setToolTip(text(80));
}

void TFBootSer::showEvent(QShowEvent* event)
{
    update_ComPort();
    UpdateDialog::showEvent(event);
}

void TFBootSer::update_ComPort()
{
    CB_Com->clear();
    CB_Com->addItems(list_ports_());
}

void TFBootSer::Btn_NextClick()
{
    if (CB_Com->currentText().isEmpty()) {
        context_.prompter.error(text(89));
        return;
    }
    show_options_page();
}

QStringList TFBootSer::arguments() const
{
    const auto device = serial_port_device(CB_Com->currentText()).toStdString();
    QStringList list;
    for (const auto& argument : serial_updater_arguments(device, choice(), context_.folders.Dir_Master,
                                                         context_.Path_Project))
        list << qt_text(argument);
    return list;
}

void TFBootSer::Btn_UpdateClick()
{
    P_Running->start(serial_updater_program(context_.updater_dir), arguments());
}

} // namespace tessaril
