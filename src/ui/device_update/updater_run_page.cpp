/*
 * Runs one updater program through ProgramRun and shows its progress. When start succeeds, begin
 * records the page shown before, switches to this page, starts the clock and a one-second tick,
 * and disables the blocked controls. ProgramRun's ended signal undoes all of that, then emits
 * not_started or finished.
 */
#include "ui/device_update/updater_run_page.h"

#include "io/common/qt_text.h"

#include <QLabel>
#include <QProgressBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tessaril {
namespace {

// One tick per second matches the whole-second resolution of minutes_seconds.
constexpr int kTickMs = 1000;

// Minutes and seconds, as 2:05.
QString minutes_seconds(std::chrono::milliseconds time)
{
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(time).count();
    // For example, 125000 ms gives 125 s, that is 125 / 60 = 2 and 125 % 60 = 5, padded to two
    // digits as "2:05".
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

UpdaterRunPage::UpdaterRunPage(QStackedWidget& pages, QList<QWidget*> blocked,
                               std::chrono::milliseconds limit)
    : QWidget(&pages), L_Program(new QLabel(this)), PB_Running(new QProgressBar(this)),
      L_Time(new QLabel(this)), pages_(pages), blocked_(std::move(blocked)),
      limit_(limit), run_(limit)
{
    setObjectName("P_Running");
    L_Program->setObjectName("L_Program");
    QFont bold = L_Program->font();
    bold.setBold(true);
    L_Program->setFont(bold);
    L_Program->setAlignment(Qt::AlignCenter);
    PB_Running->setObjectName("PB_Running");
    PB_Running->setRange(0, 0);  // busy: the time a program takes is not known
    PB_Running->setTextVisible(false);
    L_Time->setObjectName("L_Time");
    L_Time->setAlignment(Qt::AlignCenter);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 0, 16, 0);
    column->setSpacing(8);
    column->addStretch();
    column->addWidget(L_Program);
    column->addWidget(PB_Running);
    column->addWidget(L_Time);
    column->addStretch();
    // The page adds itself to the stack, so its creator does not have to.
    pages_.addWidget(this);

    tick_.setInterval(kTickMs);
    connect(&tick_, &QTimer::timeout, this, &UpdaterRunPage::show_time);
    connect(&run_, &ProgramRun::ended, this, &UpdaterRunPage::ended);
}

void UpdaterRunPage::start(const std::filesystem::path& program, const QStringList& arguments,
                           const std::filesystem::path& working_directory)
{
    const QString file = to_qstring(program);
    if (!run_.Start_Program(file, arguments, ProgramWindow::Shown, to_qstring(working_directory)))
        return;  // one is running already; the controls that start one are blocked meanwhile
    // The label shows only the file name, not the full path.
    begin(to_qstring(program.filename()));
}

void UpdaterRunPage::begin(const QString& program)
{
    L_Program->setText(program);
    clock_.start();
    // Shown at once so the time label is not empty until the first tick; the clock must be started
    // first.
    show_time();
    tick_.start();
    // Saved before switching, so that ended can bring back the page that was showing.
    page_before_ = pages_.currentWidget();
    pages_.setCurrentWidget(this);
    for (QWidget* control : blocked_)
        control->setEnabled(false);
}

void UpdaterRunPage::ended(ProgramEnd end, const QString& reason)
{
    tick_.stop();
    pages_.setCurrentWidget(page_before_);
    for (QWidget* control : blocked_)
        control->setEnabled(true);
    // A program that never started gets only not_started; finished is not emitted for it.
    if (end == ProgramEnd::NotStarted) {
        emit not_started(reason);
        return;
    }
    emit finished();
}

void UpdaterRunPage::show_time()
{
    const std::chrono::milliseconds elapsed(clock_.elapsed());
    // Elapsed time is clamped to the limit: with a five-minute limit, 5:10 of running shows "5:00
    // / 5:00".
    L_Time->setText(minutes_seconds(std::min(elapsed, limit_)) + QStringLiteral(" / ")
                    + minutes_seconds(limit_));
}

} // namespace tessaril
