/*
 * A dialog that checks a live BACnet device against the device the project describes. The widgets
 * are created in build; showEvent then fills in the address and port from the project's expected
 * device, or from an address given through Set_Address. StartCheck validates both and starts the
 * DeviceCheckWorker, whose progress and finished signals drive show_progress and check_finished.
 * checking_ is the state every handler tests: while it is set the inputs are locked, and signals
 * arriving after it is cleared are ignored. A finished check is compared with the expected device,
 * and the result can be saved as CSV.
 */
#include "ui/bacnet/tfcheckdevice.h"

#include "core/bacnet/check_messages.h"
#include "core/bacnet/check_report_text.h"
#include "core/bacnet/expected_device.h"
#include "core/common/dotted_quad.h"
#include "core/common/integer_text.h"
#include "core/common/safe_file.h"
#include "core/shell/catalogue.h"
#include "io/bacnet/device_check_worker.h"
#include "io/common/qt_text.h"
#include "ui/bacnet/check_report_model.h"
#include "ui/common/prompter.h"
#include "ui/common/title_panel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tessaril {
namespace {

using namespace bacnet;

constexpr const char* kReportFile = "Device_Check.csv";
constexpr const char* kCsvFilter = "CSV (*.csv)";

// The catalogue message that names each step of a check.
int step_message(CheckStep step)
{
    switch (step) {
    case CheckStep::FindingDevice: return kMsgFindingDevice;
    case CheckStep::ReadingObjectList: return kMsgReadingObjectList;
    case CheckStep::ReadingObjects: return kMsgReadingObjects;
    }
    // Reached only for a value outside the three listed steps.
    return kMsgFindingDevice;
}

} // namespace

TFCheckDevice::TFCheckDevice(const Catalogue& catalogue, const std::filesystem::path& Path_Project,
                             std::string_view software_code, Prompter& prompter, QWidget* parent)
    : BuiltOnFirstShow(parent), CatalogueWindow(catalogue), TR_Check(new DeviceCheckWorker(this)),
      Path_Project_(Path_Project), software_code_(qt_text(software_code)), prompter_(prompter)
{
    setObjectName("FCheckDevice");
    texts_.title(this, kMsgCheckDevice);
    // Here Set_Lang can only apply the catalogue texts, since the table and labels are not built
    // yet.
    Set_Lang();
}

TFCheckDevice::~TFCheckDevice() = default;

QLabel* TFCheckDevice::label(const char* name, int message)
{
    auto* made = new QLabel;
    made->setObjectName(name);
    // A negative message leaves the label empty for code that sets its text later, such as
    // L_Router or L_Progress.
    if (message >= 0)
        texts_.show(made, message);
    return made;
}

void TFCheckDevice::build()
{
    P_Title = new TitlePanel(this);
    P_Title->set_code(software_code_);
    texts_.show(P_Title, kMsgCheckSubtitle);
    make_address_row();
    make_report_area();
    make_buttons();
    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 8, 10, 0);
    body->setSpacing(6);
    auto* address = new QHBoxLayout;
    address->setSpacing(6);
    address->addWidget(L_Address);
    address->addWidget(E_Address);
    address->addSpacing(12);
    address->addWidget(L_Port);
    address->addWidget(E_Port);
    address->addStretch();
    body->addLayout(address);
    body->addWidget(L_Router);
    auto* progress = new QHBoxLayout;
    progress->addWidget(L_Progress);
    progress->addWidget(PB_Check, 1);
    body->addLayout(progress);
    body->addWidget(L_Device);
    body->addWidget(TV_Objects, 1);
    body->addWidget(L_Summary);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(10, 8, 10, 10);
    buttons->setSpacing(6);
    buttons->addWidget(Btn_Start);
    buttons->addWidget(Btn_Stop);
    buttons->addStretch();
    buttons->addWidget(Btn_SaveReport);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(P_Title);
    outer->addLayout(body, 1);
    outer->addLayout(buttons);
    resize(kClientWidth, kClientHeight);
    // The worker's signals are connected only once the widgets they update exist.
    connect(TR_Check, &DeviceCheckWorker::progress, this, &TFCheckDevice::show_progress);
    connect(TR_Check, &DeviceCheckWorker::finished, this, &TFCheckDevice::check_finished);
    // Run again so the texts of the widgets just made are applied.
    Set_Lang();
    show_buttons();
}

void TFCheckDevice::make_address_row()
{
    L_Address = label("L_Address", kMsgAddress);
    E_Address = new QLineEdit;
    E_Address->setObjectName("E_Address");
    // Wide enough for the widest dotted quad, plus a margin.
    E_Address->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("000.000.000.000")) + 16);
    L_Port = label("L_Port", kMsgPort);
    E_Port = new QLineEdit;
    E_Port->setObjectName("E_Port");
    E_Port->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16);
    L_Router = label("L_Router");
    L_Router->setWordWrap(true);
}

void TFCheckDevice::make_report_area()
{
    L_Progress = label("L_Progress");
    PB_Check = new QProgressBar;
    PB_Check->setObjectName("PB_Check");
    // A range of 0..1 with value 0 shows an empty bar until show_progress sets the real total.
    PB_Check->setRange(0, 1);
    PB_Check->setValue(0);
    // Shows, for example, "12 / 40".
    PB_Check->setFormat(QStringLiteral("%v / %m"));
    L_Device = label("L_Device");
    QFont bold = L_Device->font();
    bold.setBold(true);
    L_Device->setFont(bold);
    L_Device->setWordWrap(true);
    L_Summary = label("L_Summary");
    L_Summary->setFont(bold);
    Report = new CheckReportModel([this](int message) { return catalogue_.text(message); }, this);
    TV_Objects = new QTableView;
    TV_Objects->setObjectName("TV_Objects");
    TV_Objects->setModel(Report);
    TV_Objects->setSelectionBehavior(QAbstractItemView::SelectRows);
    TV_Objects->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TV_Objects->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    TV_Objects->horizontalHeader()->setStretchLastSection(true);
}

void TFCheckDevice::make_buttons()
{
    Btn_Start = text_button("Btn_Start", kMsgStart);
    Btn_Stop = text_button("Btn_Stop", kMsgStop);
    Btn_SaveReport = text_button("Btn_SaveReport", kMsgSaveReport);
    connect(Btn_Start, &QPushButton::clicked, this, &TFCheckDevice::StartCheck);
    connect(Btn_Stop, &QPushButton::clicked, this, &TFCheckDevice::StopCheck);
    connect(Btn_SaveReport, &QPushButton::clicked, this, &TFCheckDevice::SaveReport);
}

void TFCheckDevice::Set_Lang()
{
    apply_texts();
    // Before build there is no model, table or label to update.
    if (!built())
        return;
    Report->retranslate();
    TV_Objects->resizeColumnsToContents();
    show_report_lines();
    // Shown again so the step text appears in the new language.
    if (checking_)
        show_progress(progress_);
}

void TFCheckDevice::Set_Address(const QString& address)
{
    given_address_ = address;
}

void TFCheckDevice::showEvent(QShowEvent* event)
{
    // Showing the dialog during a check keeps its state; otherwise the dialog is reset and
    // refilled from the project on each show.
    if (!checking_) {
        expected_.reset();
        Report->set_report({});
        L_Progress->clear();
        PB_Check->setValue(0);
        PB_Check->setTextVisible(false);
        const auto device = expected_device(Path_Project_);
        // For an MS/TP device reached through a router, a given address is ignored and the port
        // falls back to kDefaultPort.
        const bool mstp = device && device->mstp;
        QString address;
        if (device && device->ip)
            address = qt_text(dotted_quad_text(*device->ip));
        // A given address overrides the project's IP only for devices that are not MS/TP.
        if (given_address_ && !mstp)
            address = *given_address_;
        E_Address->setText(address);
        E_Port->setText(QString::number(device ? (mstp ? kDefaultPort : device->port) : kDefaultPort));
        L_Router->setVisible(mstp);
        // Example: route network 5 with first address byte 12 gives the router text followed by "5
        // / 12".
        if (mstp)
            L_Router->setText(text(kMsgMstpRouter) + QString::number(device->route->network) + " / "
                              + QString::number(device->route->address.front()));
        show_report_lines();
    }
    // A given address applies to one showing only.
    given_address_.reset();
    QDialog::showEvent(event);
}

void TFCheckDevice::StartCheck()
{
    if (checking_)
        return;
    // The port is accepted only in 1..65535, so the uint16_t cast below cannot wrap; "70000" or
    // "0" is refused.
    const auto ip = parse_dotted_quad(E_Address->text().trimmed().toStdString(), QuadBlanks::Trimmed);
    const auto port = parse_int32(E_Port->text().trimmed().toStdString());
    if (!ip || !port || *port < 1 || *port > 65535) {
        prompter_.error(text(kMsgBadAddress));
        return;
    }
    // The expected device is read again here, so project changes made since the dialog was shown
    // are used.
    auto device = expected_device(Path_Project_);
    if (!device) {
        prompter_.error(text(kMsgCannotCheckConfiguration) + qt_text(device.error()));
        return;
    }
    const CheckTarget target{{*ip, static_cast<std::uint16_t>(*port)}, device->instance, device->route};
    // If the worker does not start, the dialog's state is left as it was.
    if (!TR_Check->start(target, Timing))
        return;
    // Kept for check_finished, which compares the reading against it.
    expected_ = std::move(*device);
    Report->set_report({});
    checking_ = true;
    // Clearing stopped_ removes the "stopped" summary left by a previous run.
    stopped_ = false;
    progress_ = {};
    show_progress(progress_);
    show_report_lines();
    show_buttons();
}

void TFCheckDevice::StopCheck()
{
    if (checking_)
        TR_Check->stop();
}

void TFCheckDevice::show_progress(const CheckProgress& progress)
{
    // Progress arriving after the check ended or the dialog closed is ignored.
    if (!checking_)
        return;
    progress_ = progress;
    L_Progress->setText(text(step_message(progress.step)));
    PB_Check->setTextVisible(true);
    // A total of 0 becomes 1, because a 0..0 range would turn the bar into a busy indicator.
    PB_Check->setRange(0, static_cast<int>(std::max<std::size_t>(progress.total, 1)));
    PB_Check->setValue(static_cast<int>(progress.done));
}

void TFCheckDevice::check_finished(const CheckOutcome& outcome)
{
    if (!checking_)
        return;
    // checking_ is cleared first, because show_buttons and show_report_lines both read it.
    checking_ = false;
    show_buttons();
    L_Progress->clear();
    if (outcome.failure) {
        // A stop by the user shows no error, only the stopped summary.
        stopped_ = outcome.failure->kind == CheckFailureKind::Stopped;
        if (!stopped_) {
            const auto why = failure_message(*outcome.failure);
            prompter_.error(text(why.message) + qt_text(why.detail));
        }
        show_report_lines();
        return;
    }
    // Only a check that completed produces a report; expected_ was set by the StartCheck that
    // began it.
    Report->set_report(compare_device(*expected_, outcome.reading));
    TV_Objects->resizeColumnsToContents();
    show_report_lines();
}

void TFCheckDevice::show_report_lines()
{
    // The device and summary lines, and the save button, appear only when idle with at least one
    // report row.
    const bool reported = !checking_ && !Report->report().rows.empty();
    const auto lookup = [this](int message) { return catalogue_.text(message); };
    L_Device->setText(reported ? qt_text(device_line(Report->report(), lookup)) : QString());
    // When there is no report, the summary says "stopped" after a user stop and is blank
    // otherwise.
    L_Summary->setText(reported ? qt_text(summary_line(Report->report(), lookup))
                       : stopped_ ? text(kMsgStopped)
                                  : QString());
    Btn_SaveReport->setEnabled(reported);
}

void TFCheckDevice::show_buttons()
{
    Btn_Start->setEnabled(!checking_);
    Btn_Stop->setEnabled(checking_);
    E_Address->setEnabled(!checking_);
    E_Port->setEnabled(!checking_);
}

void TFCheckDevice::SaveReport()
{
    if (Report->report().rows.empty())
        return;
    // The suggested file lies in the project folder.
    const auto suggested = Path_Project_ / kReportFile;
    const auto file = prompter_.save_file(text(kMsgSaveReport), to_qstring(suggested), kCsvFilter);
    if (!file)
        return;
    const auto csv = report_csv(Report->report(), [this](int message) { return catalogue_.text(message); });
    if (const auto written = write_file_safely(to_path(*file), csv); !written)
        prompter_.error(qt_text(written.error()));
}

void TFCheckDevice::done(int result)
{
    // Clearing checking_ before stopping makes check_finished ignore the worker's late finished
    // signal.
    if (checking_) {
        checking_ = false;
        TR_Check->stop();
        show_buttons();
    }
    QDialog::done(result);
}

} // namespace tessaril
