/*
 * Shows the serial updater's window and drives the update sequence: the parsed command line picks
 * a maintenance panel, an automatic panel or an immediate end. In automatic mode a scaled start
 * delay passes, then the serial worker and the UpdateSequence are created, and the worker's
 * signals and the pause timer are routed into the sequence. As the sequence's UpdateHost, the
 * window answers its calls for status lines, progress resets, pauses, the local time and the end.
 * Closing or destroying the window stops both timers and releases the worker before abandoning the
 * sequence.
 */
#include "ui/serial_updater/tfupdate.h"

#include "core/serial_updater/status_texts.h"
#include "core/serial_updater/transfer_progress.h"
#include "io/serial_updater/tarm_ser.h"
#include "ui/common/label_look.h"
#include "ui/common/prompter.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>

#include <string>
#include <vector>

namespace tessaril {
namespace {

// Client sizes fixed per mode; the automatic panel itself is one pixel narrower and shorter.
constexpr QSize kAutomaticClient{402, 162};
constexpr QSize kMaintenanceClient{442, 237};
// Pause before the worker is created and the port opened, scaled like the sequence's other pauses.
constexpr int kStartDelayMs = 300;

// The status text is converted with its explicit length, and its colour comes from the status
// code's rgb value.
void show_code(QLabel* label, const boot::StatusText& status)
{
    label->setText(QString::fromUtf8(status.text.data(), static_cast<qsizetype>(status.text.size())));
    set_text_colour(*label, QColor::fromRgb(status.rgb));
}

QLabel* add_label(QWidget* parent, const QString& text, int left, int top, int width)
{
    auto* label = new QLabel(text, parent);
    // Labels are placed at absolute positions and are 20 pixels tall.
    label->setGeometry(left, top, width, 20);
    return label;
}

} // namespace

TFUpdate::TFUpdate(const QStringList& arguments, Prompter& prompter, double pause_scale, QWidget* parent)
    : QWidget(parent), prompter_(prompter), pause_scale_(pause_scale)
{
    setWindowTitle(QStringLiteral("DU52310 Serial Update"));
    // A fixed-size window with a title and close button only.
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint
                   | Qt::WindowTitleHint);
    build_panels();
    T_Avvio_Auto = new QTimer(this);
    T_Avvio_Auto->setSingleShot(true);
    // pause_scale_ is already initialised here, since member initialisers run before the body.
    T_Avvio_Auto->setInterval(scaled(std::chrono::milliseconds(kStartDelayMs)));
    connect(T_Avvio_Auto, &QTimer::timeout, this, &TFUpdate::T_Avvio_AutoTimer);
    T_Sequence = new QTimer(this);
    T_Sequence->setSingleShot(true);
    // Runs last, because automatic mode starts T_Avvio_Auto, which must exist by then.
    FormCreate(arguments);
}

TFUpdate::~TFUpdate()
{
    shut_down();
}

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
    for (QLabel* status : {LInit, LFirm, LProj}) {
        QFont bold = status->font();
        bold.setBold(true);
        status->setFont(bold);
    }
    GPB = new QProgressBar(Panel_Auto);
    GPB->setGeometry(24, 112, 353, 18);
    // Matches the percentages that progress_percent gives.
    GPB->setRange(0, 100);
    StaticText1 = add_label(Panel_Auto, QStringLiteral("Ver. 1.100"), 24, 138, 80);
    LReason = add_label(Panel_Auto, QString(), 110, 138, 267);
    set_text_colour(*LReason, Qt::red);
    LDiagnostic = add_label(Panel_Auto, QString(), 200, 138, 180);
    LDiagnostic->hide();
    Panel_Auto->hide();

    Panel_Maintenance = new QWidget(this);
    Panel_Maintenance->setGeometry(0, 0, kMaintenanceClient.width(), kMaintenanceClient.height());
    Panel_Maintenance->hide();
}

void TFUpdate::FormCreate(const QStringList& arguments)
{
    std::vector<std::string> utf8;
    for (const auto& argument : arguments)
        utf8.push_back(argument.toStdString());
    // Arguments are passed on as UTF-8 strings.
    command_line_ = boot::parse_update_command_line(utf8);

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
        // No panel is shown and no timer started; the caller checks ended() to stop the program.
        ended_ = true;
        break;
    }
}

void TFUpdate::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Centres the window on its screen's available area each time it is shown.
    if (const auto* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void TFUpdate::Show_Status(const boot::StatusCodes& codes)
{
    show_code(LInit, boot::status_text(codes.init));
    show_code(LFirm, boot::status_text(boot::StatusLine::Firmware, codes.firmware));
    show_code(LProj, boot::status_text(boot::StatusLine::Project, codes.project));
    // The signal carries the texts exactly as the labels now show them.
    emit status_changed(LInit->text(), LFirm->text(), LProj->text());
}

void TFUpdate::T_Avvio_AutoTimer()
{
    // The worker exists only from this point, on the port named by the command line.
    worker_ = std::make_unique<Tarm_SER>(QString::fromStdString(command_line_.Com_Port));
    // The sequence is built on the worker and on this window as its host, and calls back through
    // the UpdateHost overrides.
    sequence_ = std::make_unique<boot::UpdateSequence>(command_line_, *worker_, static_cast<boot::UpdateHost&>(*this));
    connect_worker();
    sequence_->start();
}

void TFUpdate::connect_worker()
{
    auto* sequence = sequence_.get();
    // The lambdas hold the raw sequence pointer; these connections end when the worker or this
    // window is destroyed.
    connect(worker_.get(), &Tarm_SER::connection_changed, this,
            [sequence](boot::ConnectionState state) { sequence->port_opened(state); });
    connect(worker_.get(), &Tarm_SER::ended, this,
            [sequence](const boot::OperationEnd& end) { sequence->operation_ended(end); });
    connect(worker_.get(), &Tarm_SER::progress_changed, this, &TFUpdate::show_progress);
    connect(worker_.get(), &Tarm_SER::failed, this, &TFUpdate::show_failure);
    connect(T_Sequence, &QTimer::timeout, this, [sequence] { sequence->timer_elapsed(); });
}

void TFUpdate::show_progress(const boot::TransferProgress& progress)
{
    GPB->setValue(boot::progress_percent(progress.indice_memoria, progress.indice_memoria_start,
                                         progress.indice_memoria_end));
    // Shows the worker state, the cycle count and the last-command error flag, for example "3 12
    // 0".
    LDiagnostic->setText(QStringLiteral("%1 %2 %3")
                             .arg(static_cast<int>(progress.stato))
                             .arg(progress.nciclo)
                             .arg(progress.ErrorLastCommand ? 1 : 0));
}

void TFUpdate::show_failure(const QString& step, const QString& reason)
{
    const auto text = step + QStringLiteral(": ") + reason;
    // Cut to the label's width with an ellipsis; the full text stays available as the tooltip.
    LReason->setText(LReason->fontMetrics().elidedText(text, Qt::ElideRight, LReason->width()));
    LReason->setToolTip(text);
    emit failure_shown(step, reason);
}

void TFUpdate::reset_progress()
{
    GPB->setValue(0);
}

void TFUpdate::start_timer(std::chrono::milliseconds time)
{
    T_Sequence->start(scaled(time));
}

std::chrono::milliseconds TFUpdate::scaled(std::chrono::milliseconds pause) const
{
    // Truncated toward zero: 300 ms at scale 0.5 gives 150 ms, and 5 ms at scale 0.3 gives 1 ms.
    return std::chrono::milliseconds(static_cast<std::int64_t>(static_cast<double>(pause.count()) * pause_scale_));
}

boot::LocalTime TFUpdate::now() const
{
    const auto t = QDateTime::currentDateTime();
    const auto date = t.date();
    const auto time = t.time();
    return {date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second(), time.msec()};
}

void TFUpdate::sequence_finished()
{
    emit sequence_ended();
}

void TFUpdate::shut_down()
{
    // Timers stop first, so no timeout reaches the sequence while it is being torn down.
    T_Avvio_Auto->stop();
    T_Sequence->stop();
    // The worker's thread is joined first, so no read-back file appears after the
    // sequence has removed it.
    worker_.reset();
    // The sequence exists only if the start delay elapsed, so in maintenance mode nothing is
    // abandoned.
    if (sequence_)
        sequence_->abandon();
}

void TFUpdate::closeEvent(QCloseEvent* event)
{
    // The same shutdown as the destructor's, so closing ends the update at once.
    shut_down();
    event->accept();
}

} // namespace tessaril
