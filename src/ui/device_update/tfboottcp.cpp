/*
 * Builds the Ethernet update dialog's first page: four octet edits joined by dot labels, and a
 * ping button with a coloured result beside it. The first ping creates a pinger from the factory
 * and a PingTestRun over it with the limits, and later pings reuse both. The finished result is
 * kept in ping_result_ and shown. Next needs device_found before it opens the options page and
 * stores the address in the settings. Update writes the updater's job file and starts the updater
 * in that folder. Once a run finishes, an extra button closes the dialog with the address kept as
 * a check request, which take_check_request hands out once.
 */
#include "ui/device_update/tfboottcp.h"

#include "core/bacnet/check_messages.h"
#include "core/device_update/serial_update_arguments.h"
#include "core/device_update/valid_ip.h"
#include "core/shell/program_folders.h"
#include "core/shell/program_settings.h"
#include "io/common/qt_text.h"
#include "io/device_update/ping_test_run.h"
#include "io/device_update/pinger.h"
#include "ui/common/label_look.h"
#include "ui/common/prompter.h"
#include "ui/device_update/updater_run_page.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace tessaril {
namespace {

// The converter's name after message 58.
constexpr const char* kConverterName = " DA52310";
// Where the octet edits and the ping button stand in from the labels above them.
constexpr int kControlIndent = 19;

// Makes one "." label placed between two octet edits.
QLabel* dot(QWidget* parent, const char* name)
{
    auto* label = new QLabel(QStringLiteral("."), parent);
    label->setObjectName(name);
    return label;
}

// The colour each result shows in.
QColor result_colour(PingResult result)
{
    // Only DeviceFound shows green; every other result shows red.
    return result == PingResult::DeviceFound ? Qt::darkGreen : Qt::red;
}

} // namespace

TFBootTCP::TFBootTCP(UpdateContext context, ProgramSettings& settings, PingerFactory make_pinger,
                     PingLimits limits, QWidget* parent)
    : UpdateDialog(std::move(context), kEthernetDialogMessages, parent),
      settings_(settings), make_pinger_(std::move(make_pinger)), limits_(limits)
{
    setObjectName("FBootTCP");
    Set_Lang();
}

void TFBootTCP::build_first_page()
{
    set_first_page(make_address_page());
    connect(Btn_Ping, &QPushButton::clicked, this, &TFBootTCP::LbButton1Click);
    connect(Btn_Next, &QPushButton::clicked, this, &TFBootTCP::LbButton2Click);
    connect(Btn_Update, &QPushButton::clicked, this, &TFBootTCP::LbButton4Click);
    // The button is created hidden and outside the address page. It is shown once the updater run
    // page reports finished, and each FormShow hides it again.
    Btn_CheckDevice = new QPushButton(this);
    Btn_CheckDevice->setObjectName("Btn_CheckDevice");
    Btn_CheckDevice->setAutoDefault(false);
    Btn_CheckDevice->hide();
    add_button(Btn_CheckDevice);
    // The label shows the address message followed by the fixed converter name.
    texts_.show(L_IP_Address, {kMsgEthernetAddress}, kConverterName);
    texts_.show(L_Ping, kMsgEthernetCheck);
    texts_.show(Btn_Ping, kMsgEthernetPing);
    texts_.show(Btn_CheckDevice, bacnet::kMsgCheckDevice);
    connect(P_Running, &UpdaterRunPage::finished, Btn_CheckDevice, &QWidget::show);
    connect(Btn_CheckDevice, &QPushButton::clicked, this, [this] {
        // The address is read from the edits at the moment of the click, not the one pinged.
        check_request_ = address();
        accept();
    });
}

std::optional<QString> TFBootTCP::take_check_request()
{
    // The exchange leaves the request empty, so a second call returns nullopt.
    return std::exchange(check_request_, std::nullopt);
}

TFBootTCP::~TFBootTCP() = default;

QWidget* TFBootTCP::make_address_page()
{
    P_Address = new QWidget(this);
    P_Address->setObjectName("P_Address");
    L_IP_Address = new QLabel(P_Address);
    L_IP_Address->setObjectName("L_IP_Address");
    L_Ping = new QLabel(P_Address);
    L_Ping->setObjectName("L_Ping");
    Btn_Ping = new QPushButton(P_Address);
    Btn_Ping->setObjectName("Btn_Ping");
    Btn_Ping->setAutoDefault(false);
    LPing = new QLabel(P_Address);
    LPing->setObjectName("LPing");

    auto* octets = new QHBoxLayout;
    octets->setSpacing(4);
    octets->addSpacing(kControlIndent);
    // The three dots follow the first three edits; the fourth edit has no dot after it.
    const std::array<QLabel*, 3> dots = {Label2 = dot(P_Address, "Label2"),
                                          Label3 = dot(P_Address, "Label3"),
                                          Label4 = dot(P_Address, "Label4")};
    // Each edit is wide enough for four zeros plus 16 pixels for the frame and margins.
    const int octet_width = fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 16;
    for (std::size_t i = 0; i < E_IP.size(); ++i) {
        E_IP[i] = new QLineEdit(QStringLiteral("0"), P_Address);
        E_IP[i]->setObjectName(QStringLiteral("E_IP%1").arg(i + 1));
        E_IP[i]->setFixedWidth(octet_width);
        octets->addWidget(E_IP[i]);
        if (i < dots.size()) {
            // Only the first three edits get the filter, since a full stop in the last one has no
            // next edit to move to.
            E_IP[i]->installEventFilter(this);
            octets->addWidget(dots[i]);
        }
    }
    octets->addStretch();

    auto* ping = new QHBoxLayout;
    ping->setSpacing(12);
    ping->addSpacing(kControlIndent);
    ping->addWidget(Btn_Ping);
    ping->addWidget(LPing, 1);

    auto* column = new QVBoxLayout(P_Address);
    column->setContentsMargins(6, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(L_IP_Address);
    column->addLayout(octets);
    column->addSpacing(8);
    column->addWidget(L_Ping);
    column->addLayout(ping);
    column->addStretch();
    return P_Address;
}

void TFBootTCP::Set_Lang()
{
    apply_texts();
    // A result on show is shown again in the new language.
    if (built() && !LPing->text().isEmpty())
        show_ping_result();
}

void TFBootTCP::showEvent(QShowEvent* event)
{
    FormShow();
    UpdateDialog::showEvent(event);
}

void TFBootTCP::FormShow()
{
    Btn_CheckDevice->hide();
    // The last result still counts for Next, but is not shown again.
    LPing->clear();
    // A remembered address fills the edits only when it is a whole valid one.
    if (const auto parts = Valid_IP(settings_.Last_IP_Address))
        for (std::size_t i = 0; i < E_IP.size(); ++i)
            E_IP[i]->setText(qt_text((*parts)[i]));
}

bool TFBootTCP::eventFilter(QObject* watched, QEvent* event)
{
    // A full stop typed in one of the first three edits moves the focus to the next edit and is
    // swallowed. So typing "192." in the first edit leaves "192" there and continues in the
    // second.
    const auto octet = std::ranges::find(E_IP, watched);
    const bool full_stop = event->type() == QEvent::KeyPress
                           && static_cast<QKeyEvent*>(event)->text() == QStringLiteral(".");
    if (!full_stop || octet == E_IP.end() || octet + 1 == E_IP.end())
        return UpdateDialog::eventFilter(watched, event);
    QLineEdit* next = *(octet + 1);
    if (next->isEnabled() && next->isVisible())
        next->setFocus(Qt::TabFocusReason);  // selects its text, so typing replaces it
    // The full stop is swallowed even when the next edit cannot take the focus, so it never enters
    // an octet.
    return true;
}

QString TFBootTCP::address() const
{
    QStringList octets;
    for (const QLineEdit* edit : E_IP)
        octets << edit->text();
    return octets.join(QLatin1Char('.'));
}

void TFBootTCP::LbButton1Click()
{
    // Clearing first means that while a ping runs, the previous result is no longer shown.
    ping_result_.reset();
    show_ping_result();
    // Ping stays disabled until finished arrives, so one test runs at a time on the reused pinger.
    if (!ping_test_) {
        pinger_ = make_pinger_();
        ping_test_ = std::make_unique<PingTestRun>(*pinger_, limits_);
        connect(ping_test_.get(), &PingTestRun::finished, this, &TFBootTCP::ping_finished);
    }
    Btn_Ping->setEnabled(false);
    ping_test_->start(address());
}

void TFBootTCP::ping_finished(PingResult result)
{
    Btn_Ping->setEnabled(true);
    ping_result_ = result;
    show_ping_result();
}

void TFBootTCP::show_ping_result()
{
    if (!ping_result_) {
        LPing->clear();
        return;
    }
    set_text_colour(*LPing, result_colour(*ping_result_));
    // The result's enum value is used directly as its catalogue message number.
    LPing->setText(text(static_cast<int>(*ping_result_)));
}

void TFBootTCP::LbButton2Click()
{
    if (!device_found()) {
        context_.prompter.error(text(kMsgEthernetNotFound));
        return;
    }
    show_options_page();
    // The address is stored only after a found device has let Next through.
    settings_.Last_IP_Address = address().toStdString();
}

EthernetJob TFBootTCP::job() const
{
    std::array<std::string, 4> ip;
    // The job gets each octet exactly as typed.
    for (std::size_t i = 0; i < E_IP.size(); ++i)
        ip[i] = E_IP[i]->text().toStdString();
    return {choice(), ip, context_.folders.Dir_Master, context_.Path_Project};
}

void TFBootTCP::LbButton4Click()
{
    const auto& Dir_Program = context_.folders.Dir_Program;
    // On failure the error text the writer returns is appended to the catalogue message.
    if (const auto written = Compile_XML_Parameter_056(job(), Dir_Program); !written) {
        context_.prompter.error(text(kMsgEthernetJobNotWritten) + qt_text(written.error()));
        return;
    }
    // The updater runs in the folder of its job file, so it finds the file there
    // also when the configurator keeps its data apart from its programs.
    P_Running->start(ethernet_updater_program(context_.updater_dir), {}, Dir_Program);
}

} // namespace tessaril
