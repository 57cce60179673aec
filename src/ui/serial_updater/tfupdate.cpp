#include "ui/serial_updater/tfupdate.h"

#include "core/serial_updater/status_texts.h"
#include "core/serial_updater/transfer_progress.h"
#include "io/serial_updater/tarm_ser.h"
#include "ui/common/prompter.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>

#include <string>
#include <vector>

namespace tessaril {
namespace {

constexpr QSize kAutomaticClient{402, 162};
constexpr QSize kMaintenanceClient{442, 237};
constexpr int kStartDelayMs = 300;
constexpr int kProgressIntervalMs = 100;
constexpr int kDiagnosticIntervalMs = 1000;

std::filesystem::path to_path(const QString& text)
{
    return std::filesystem::path(text.toStdU16String());
}

void show_code(QLabel* label, boot::StatusLine line, int code)
{
    const auto status = boot::status_text(line, code);
    label->setText(QString::fromUtf8(status.text.data(), static_cast<qsizetype>(status.text.size())));
    label->setStyleSheet(QStringLiteral("color: #%1; font-weight: bold;")
                             .arg(status.rgb, 6, 16, QLatin1Char('0')));
}

QLabel* add_label(QWidget* parent, const QString& text, int left, int top, int width)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(left, top, width, 20);
    return label;
}

} // namespace

TFUpdate::TFUpdate(const QStringList& arguments, Prompter& prompter, QWidget* parent)
    : QWidget(parent), prompter_(prompter)
{
    setWindowTitle(QStringLiteral("DU52310 Serial Update"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint
                   | Qt::WindowTitleHint);
    build_panels();
    T_Avvio_Auto = new QTimer(this);
    T_Avvio_Auto->setSingleShot(true);
    T_Avvio_Auto->setInterval(kStartDelayMs);
    connect(T_Avvio_Auto, &QTimer::timeout, this, &TFUpdate::T_Avvio_AutoTimer);
    T_Auto = new QTimer(this);
    T_Auto->setInterval(kProgressIntervalMs);
    connect(T_Auto, &QTimer::timeout, this, &TFUpdate::T_AutoTimer);
    Timer1 = new QTimer(this);
    Timer1->setInterval(kDiagnosticIntervalMs);
    connect(Timer1, &QTimer::timeout, this, &TFUpdate::Timer1Timer);
    FormCreate(arguments);
}

TFUpdate::~TFUpdate() = default;

void TFUpdate::build_panels()
{
    Panel_Auto = new QWidget(this);
    Panel_Auto->setGeometry(0, 0, 401, 161);
    Label4 = add_label(Panel_Auto, QStringLiteral("INIT :"), 24, 20, 90);
    LInit = add_label(Panel_Auto, QString(), 120, 20, 260);
    Label6 = add_label(Panel_Auto, QStringLiteral("FIRMWARE :"), 24, 50, 90);
    LFirm = add_label(Panel_Auto, QString(), 120, 50, 260);
    Label8 = add_label(Panel_Auto, QStringLiteral("PROJECT :"), 24, 80, 90);
    LProj = add_label(Panel_Auto, QString(), 120, 80, 260);
    GPB = new QProgressBar(Panel_Auto);
    GPB->setGeometry(24, 112, 353, 18);
    GPB->setRange(0, 100);
    StaticText1 = add_label(Panel_Auto, QStringLiteral("Ver. 1.100"), 24, 138, 120);
    LDiagnostic = add_label(Panel_Auto, QString(), 200, 138, 180);
    LDiagnostic->hide();
    Panel_Auto->hide();

    Panel_Maintenance = new QWidget(this);
    Panel_Maintenance->setGeometry(0, 0, kMaintenanceClient.width(), kMaintenanceClient.height());
    Panel_Maintenance->hide();
}

void TFUpdate::FormCreate(const QStringList& arguments)
{
    Protection_OK = false;
    std::vector<std::string> utf8;
    for (const auto& argument : arguments)
        utf8.push_back(argument.toStdString());
    command_line_ = boot::parse_update_command_line(utf8);
    PCount = command_line_.PCount;
    PFirm = command_line_.PFirm;
    PRFirm = command_line_.PRFirm;
    PProj = command_line_.PProj;
    PRProj = command_line_.PRProj;
    Com_Port = QString::fromStdString(command_line_.Com_Port);
    Firm_File = arguments.value(5);
    Proj_File = arguments.value(6);
    command_line_.Firm_File = to_path(Firm_File);
    command_line_.Proj_File = to_path(Proj_File);

    switch (boot::start_mode(command_line_)) {
    case boot::StartMode::Maintenance:
        Panel_Maintenance->show();
        setFixedSize(kMaintenanceClient);
        break;
    case boot::StartMode::Automatic:
        Panel_Auto->show();
        setFixedSize(kAutomaticClient);
        GPB->setValue(0);
        T_Avvio_Auto->start();
        break;
    case boot::StartMode::NothingToDo:
        prompter_.error(QString::fromUtf8(boot::kNothingToDoMessage.data(),
                                          static_cast<qsizetype>(boot::kNothingToDoMessage.size())));
        ended_ = true;
        break;
    }
}

void TFUpdate::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (const auto* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void TFUpdate::Show_Status(int init, int firmware, int project)
{
    show_code(LInit, boot::StatusLine::Init, init);
    show_code(LFirm, boot::StatusLine::Firmware, firmware);
    show_code(LProj, boot::StatusLine::Project, project);
    emit status_changed(LInit->text(), LFirm->text(), LProj->text());
}

void TFUpdate::T_Avvio_AutoTimer()
{
    T_Avvio_Auto->stop();
    worker_ = std::make_unique<Tarm_SER>(Com_Port);
    Timer1->start();
    boot::UpdateSequence sequence(command_line_, *worker_, *this);
    const bool ran = sequence.run();
    Protection_OK = sequence.Protection_OK();
    if (ran)
        emit sequence_ended();
}

void TFUpdate::T_AutoTimer()
{
    if (!worker_)
        return;
    GPB->setValue(boot::progress_percent(worker_->indice_memoria(), worker_->indice_memoria_start(),
                                         worker_->indice_memoria_end()));
    if (worker_->idle())
        T_Auto->stop();
}

void TFUpdate::Timer1Timer()
{
    if (!worker_)
        return;
    LDiagnostic->setText(QStringLiteral("%1 %2 %3")
                             .arg(static_cast<int>(worker_->stato()))
                             .arg(worker_->nciclo())
                             .arg(worker_->ErrorLastCommand() ? 1 : 0));
}

void TFUpdate::reset_progress()
{
    GPB->setValue(0);
}

void TFUpdate::follow_progress()
{
    T_Auto->start();
}

bool TFUpdate::wait(std::chrono::milliseconds time)
{
    if (closing_)
        return false;
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    connect(this, &TFUpdate::closing, &loop, &QEventLoop::quit);
    loop.exec();
    return !closing_;
}

boot::LocalTime TFUpdate::now() const
{
    const auto t = QDateTime::currentDateTime();
    const auto date = t.date();
    const auto time = t.time();
    return {date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second(), time.msec()};
}

void TFUpdate::closeEvent(QCloseEvent* event)
{
    closing_ = true;
    emit closing();
    if (worker_)
        worker_->blocca_operazioni();
    event->accept();
}

} // namespace tessaril
