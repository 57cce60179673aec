/*
 * Builds the serial update dialog's first page, which holds the instructions with an editable port
 * list and a refresh button, and a row on the options page that reads the configuration back from
 * the device. Next checks the chosen port, and Update starts the serial updater with arguments
 * built from that port and the choices. Read configuration checks the name through DeviceRecovery,
 * reads the image with a DeviceReadPage on the port, then passes it to recover; success closes the
 * dialog as accepted. read_configuration reuses the dialog in a read-only mode set by two fields
 * that showEvent reads and that are reset once exec returns.
 */
#include "ui/device_update/tfbootser.h"

#include "core/bank_image/bank_layout.h"
#include "core/comm_settings/comm_settings.h"
#include "core/device_update/update_route.h"
#include "core/shell/program_folders.h"
#include "core/shell/project_folders.h"
#include "io/common/qt_text.h"
#include "io/device_update/serial_ports.h"
#include "ui/common/enter_clicks.h"
#include "ui/common/prompter.h"
#include "ui/device_update/device_read_page.h"
#include "ui/device_update/updater_run_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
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
constexpr int kPortListWidth = 230; // room for a typed path such as /dev/serial/by-id/...
// How much taller the dialog is while it offers the read from the device.
constexpr int kReadHeight = 72;

// Catalogue entries of the read from the device.
enum ReadText : int {
    kReadName = 2401, // the recovered configuration's name, asked as Open Configuration asks it
    kReadConf = 2411,
    kReadConfHint = 2412,
    kReading = 2413,
    kCannotRead = 2414,
};

} // namespace

TFBootSer::TFBootSer(UpdateContext context, PortLister list_ports, DeviceRecovery recovery, QWidget* parent)
    : UpdateDialog(std::move(context), kSerialDialogMessages, parent),
      list_ports_(std::move(list_ports)), recovery_(std::move(recovery))
{
    setObjectName("FBootSer");
    Set_Lang();
}

void TFBootSer::build_first_page()
{
    set_first_page(make_steps_page());
    add_to_options_page(make_read_row());
    // The read page is added to Pages and disables Update and Next while it reads, so neither an
    // update nor a page change can start during a read.
    P_Reading = new DeviceReadPage(*Pages, {Btn_Update, Btn_Next});
    connect(Btn_COM_List, &QToolButton::clicked, this, &TFBootSer::update_ComPort);
    connect(Btn_Next, &QPushButton::clicked, this, &TFBootSer::Btn_NextClick);
    connect(Btn_Update, &QPushButton::clicked, this, &TFBootSer::Btn_UpdateClick);
    connect(Btn_Read_Conf, &QPushButton::clicked, this, &TFBootSer::Btn_Read_ConfClick);
    connect(P_Reading, &DeviceReadPage::read, this, &TFBootSer::image_read);
    connect(P_Reading, &DeviceReadPage::failed, this, &TFBootSer::read_failed);
    // L_Steps[i] shows message kMsgSerialStep1 + i, so the five instructions take five consecutive
    // catalogue entries.
    for (std::size_t i = 0; i < L_Steps.size(); ++i)
        texts_.show(L_Steps[i], kMsgSerialStep1 + static_cast<int>(i));
    texts_.hint(Btn_COM_List, kMsgSerialListPorts);
    texts_.show(L_Read_Name, kReadName);
    texts_.show(Btn_Read_Conf, kReadConf);
    texts_.hint(Btn_Read_Conf, kReadConfHint);
}

QWidget* TFBootSer::make_steps_page()
{
    P_Steps = new QWidget(this);
    P_Steps->setObjectName("P_Steps");
    for (std::size_t i = 0; i < L_Steps.size(); ++i) {
        L_Steps[i] = new QLabel(P_Steps);
        // The labels are named L_Steps1 to L_Steps5, counting from 1 while the array counts from
        // 0.
        L_Steps[i]->setObjectName(QStringLiteral("L_Steps%1").arg(i + 1));
    }
    CB_Com = new QComboBox(P_Steps);
    CB_Com->setObjectName("CB_Com");
    CB_Com->setFixedWidth(kPortListWidth);
    // A port that came after the list was made, or a virtual one, can be typed.
    CB_Com->setEditable(true);
    // NoInsert keeps typed text out of the list, so the list holds only ports that were found.
    // This lets Next recognise a typed port when findText fails.
    CB_Com->setInsertPolicy(QComboBox::NoInsert);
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
    // The first instruction stands at the margin, and the second to fourth are indented. The port
    // row comes next and the fifth instruction after it, so the port choice sits between steps
    // four and five.
    column->addWidget(L_Steps[0]);
    for (std::size_t i = 1; i < 4; ++i)
        column->addLayout(indented(L_Steps[i], kStepIndent));
    column->addLayout(port);
    column->addLayout(indented(L_Steps[4], kStepIndent));
    column->addStretch();
    return P_Steps;
}

QWidget* TFBootSer::make_read_row()
{
    P_Read = new QWidget(this);
    P_Read->setObjectName("P_Read");
    auto* rule = new QFrame(P_Read);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    L_Read_Name = new QLabel(P_Read);
    L_Read_Name->setObjectName("L_Read_Name");
    E_Read_Name = new QLineEdit(P_Read);
    E_Read_Name->setObjectName("E_Read_Name");
    Btn_Read_Conf = new QPushButton(P_Read);
    Btn_Read_Conf->setObjectName("Btn_Read_Conf");
    // Without auto-default the button does not become the dialog's default when it gets focus.
    Btn_Read_Conf->setAutoDefault(false);
    // Enter in the name reads; it must never start the update.
    enter_clicks(E_Read_Name, Btn_Read_Conf);

    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(E_Read_Name, 1);
    row->addWidget(Btn_Read_Conf);
    auto* column = new QVBoxLayout(P_Read);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(rule);
    column->addWidget(L_Read_Name);
    column->addLayout(row);
    return P_Read;
}

void TFBootSer::Set_Lang()
{
    apply_texts();
}

void TFBootSer::showEvent(QShowEvent* event)
{
    update_ComPort();
    // Only the MS/TP serial device holds a configuration image that can be read back.
    const bool mstp = Get_Type_BACnet(Set_Files(context_.Path_Project).File_ParGen) == kBACnetMstp;
    // A read-only showing offers the read whatever the project's BACnet type.
    const bool offered = mstp || read_only_;
    P_Read->setVisible(offered);
    // offered_name_ is empty outside a read-only showing, so an ordinary showing starts with an
    // empty name.
    E_Read_Name->setText(qt_text(offered_name_));
    const std::array<QWidget*, 5> writing{L_Options, CB_Firmware, CB_Read_Firm, CB_Conf, CB_Read_Conf};
    for (QWidget* control : writing)
        control->setVisible(!read_only_);
    // When the read is offered the dialog is kClientHeight + 72 tall; otherwise it is
    // kClientHeight.
    setFixedHeight(kClientHeight + (offered ? kReadHeight : 0));
    UpdateDialog::showEvent(event);
}

void TFBootSer::update_ComPort()
{
    CB_Com->clear();
    // The list is cleared first so a refresh replaces the ports instead of adding them twice. The
    // first port added becomes the current one, which replaces any text that was typed.
    CB_Com->addItems(list_ports_());
}

void TFBootSer::Btn_NextClick()
{
    const QString port = CB_Com->currentText();
    // Text made only of spaces counts as no port.
    if (port.trimmed().isEmpty()) {
        context_.prompter.error(text(kMsgSerialNoPort));
        return;
    }
    // A port of the list exists; a typed one is asked for.
    if (CB_Com->findText(port, Qt::MatchExactly) < 0) {
        // A typed name is turned into its device path. A present problem means the path is not a
        // serial port; an empty problem text adds no detail, so the message then ends with the
        // device.
        const QString device = serial_port_device(port);
        if (const auto problem = serial_device_problem(device)) {
            QString message = text(kMsgSerialNotAPort) + device;
            if (!problem->isEmpty())
                message += "\n\n" + *problem;
            context_.prompter.error(message);
            return;
        }
    }
    show_options_page();
    // In a read-only showing Update stays hidden, so the options page offers only the read.
    Btn_Update->setVisible(!read_only_);
}

bool TFBootSer::read_configuration(const std::string& name)
{
    // The flags are set before exec because showEvent reads them while exec runs. They are reset
    // afterwards so a later ordinary showing behaves normally.
    read_only_ = true;
    offered_name_ = name;
    // image_read accepts the dialog when recover succeeds, which makes exec return Accepted.
    const bool recovered = exec() == QDialog::Accepted;
    read_only_ = false;
    offered_name_.clear();
    return recovered;
}

QStringList TFBootSer::arguments() const
{
    // The port goes through the same mapping Next used, so a typed port name reaches the updater
    // in its device form.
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

void TFBootSer::Btn_Read_ConfClick()
{
    // The name is taken exactly as typed, as New Configuration takes it, and
    // checked before the device is read.
    std::string name = E_Read_Name->text().toStdString();
    if (!recovery_.name_accepted(name))
        return;
    // The image arrives later through a signal, so the name accepted here is kept for recover,
    // independent of any later edit.
    read_name_ = std::move(name);
    const QString port = serial_port_device(CB_Com->currentText());
    // The caption is the reading message followed directly by the device path.
    P_Reading->start(port, text(kReading) + port);
}

void TFBootSer::image_read(const QByteArray& image)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(image.constData());
    // The bytes are copied into the BankImage, and the whole image is recovered as a single bank
    // under the name kBank1File.
    const compiler::BankImage read{std::string(compiler::kBank1File), {bytes, bytes + image.size()}};
    // When recover refuses, the dialog stays open so another name can be tried; recover shows its
    // own reason.
    if (recovery_.recover(read_name_, {read}))
        accept();
}

void TFBootSer::read_failed(const ReadFailureReason& reason)
{
    // The message is the fixed text, a blank line, then the reason's catalogue message filled with
    // its arguments.
    context_.prompter.error(text(kCannotRead) + "\n\n"
                            + qt_text(catalogue_message(catalogue_, reason.message, reason.arguments)));
}

void TFBootSer::reject()
{
    // Escape or closing during a read only stops the read and keeps the dialog open. stop emits
    // neither read nor failed.
    if (P_Reading->reading()) {
        P_Reading->stop();
        return;
    }
    UpdateDialog::reject();
}

} // namespace tessaril
