#include "io/device_update/start_program.h"

#include "io/common/io_log.h"

#include <QProcess>
#include <QTimer>

#ifdef _WIN32
#include <QWinEventNotifier>
#include <windows.h>
#else
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace tessaril {
namespace {

#ifdef _WIN32

void set_window(QProcess& process, ProgramWindow tipo)
{
    process.setCreateProcessArgumentsModifier([tipo](QProcess::CreateProcessArguments* arguments) {
        arguments->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
        arguments->startupInfo->wShowWindow = tipo == ProgramWindow::Shown ? SW_SHOWNORMAL : SW_HIDE;
    });
}

#else

void set_window(QProcess&, ProgramWindow)
{
    // Window programs decide their own windows here.
}

#endif

} // namespace

// Watches a detached program for its end and for the time limit. The program is
// not our child, so its end is learnt from a process handle: a pidfd on Linux,
// the process object on Windows.
class ProgramRun::Watch {
public:
    Watch(ProgramRun& run, qint64 pid) : run_(run), pid_(pid)
    {
        limit_.setSingleShot(true);
        QObject::connect(&limit_, &QTimer::timeout, &run_, [this] { notify(ProgramEnd::StillRunning); });
    }
    ~Watch() { release(); }

    // Begins watching; false with the reason when the program cannot be watched.
    bool begin(std::chrono::milliseconds limit, QString& reason);

private:
    // Tells the run how the program ended, from the event loop: the watch is then
    // deleted, which must not happen inside its own notifier's or timer's signal.
    void notify(ProgramEnd how)
    {
        if (notified_)
            return;
        notified_ = true;
        QMetaObject::invokeMethod(&run_, [run = &run_, how] { run->end(how, {}); }, Qt::QueuedConnection);
    }
    void release();

    ProgramRun& run_;
    qint64 pid_;
    QTimer limit_;
    bool notified_ = false;
#ifdef _WIN32
    HANDLE handle_ = nullptr;
    std::unique_ptr<QWinEventNotifier> notifier_;
#else
    int pidfd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
#endif
};

#ifdef _WIN32

bool ProgramRun::Watch::begin(std::chrono::milliseconds limit, QString& reason)
{
    handle_ = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid_));
    if (!handle_) {
        reason = QStringLiteral("cannot watch the program (error %1)").arg(GetLastError());
        return false;
    }
    notifier_ = std::make_unique<QWinEventNotifier>(handle_);
    QObject::connect(notifier_.get(), &QWinEventNotifier::activated, &run_, [this] { notify(ProgramEnd::Exited); });
    limit_.start(limit);
    return true;
}

void ProgramRun::Watch::release()
{
    limit_.stop();
    notifier_.reset();
    if (handle_)
        CloseHandle(handle_);
    handle_ = nullptr;
}

#else

bool ProgramRun::Watch::begin(std::chrono::milliseconds limit, QString& reason)
{
    // Through syscall(): the C library's own wrapper is not usable from C++ everywhere.
    pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid_), 0));
    if (pidfd_ < 0 && errno == ESRCH) {
        // Ended (and reaped) before it could be looked at.
        notify(ProgramEnd::Exited);
        return true;
    }
    if (pidfd_ < 0) {
        reason = QStringLiteral("cannot watch the program: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // The pidfd becomes readable when the process ends.
    notifier_ = std::make_unique<QSocketNotifier>(pidfd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, &run_, [this] {
        notifier_->setEnabled(false);
        notify(ProgramEnd::Exited);
    });
    limit_.start(limit);
    return true;
}

void ProgramRun::Watch::release()
{
    limit_.stop();
    notifier_.reset();
    if (pidfd_ >= 0)
        ::close(pidfd_);
    pidfd_ = -1;
}

#endif

ProgramRun::ProgramRun(std::chrono::milliseconds limit, QObject* parent) : QObject(parent), limit_(limit) {}

ProgramRun::~ProgramRun() = default;

bool ProgramRun::watching() const
{
    return watch_ != nullptr;
}

bool ProgramRun::Start_Program(const QString& NomeSW, const QStringList& arguments, ProgramWindow tipo,
                               const QString& working_directory)
{
    if (watch_)
        return false;
    QProcess process;
    process.setProgram(NomeSW);
    process.setArguments(arguments);
    process.setWorkingDirectory(working_directory);
    set_window(process, tipo);
    qint64 pid = 0;
    if (!process.startDetached(&pid)) {
        // The program and the system's reason; the caller says in its own words
        // that the program did not start.
        const auto reason = QStringLiteral("%1: %2").arg(NomeSW, process.errorString());
        qCWarning(lcProcess) << "cannot start" << reason;
        QMetaObject::invokeMethod(this, [this, reason] { emit ended(ProgramEnd::NotStarted, reason); },
                                  Qt::QueuedConnection);
        return true;
    }
    pid_ = pid;
    qCDebug(lcProcess) << "started" << NomeSW << arguments << "as process" << pid;
    watch_ = std::make_unique<Watch>(*this, pid);
    QString reason;
    if (!watch_->begin(limit_, reason)) {
        // The program runs, but its end cannot be learnt: the caller goes on at once.
        qCWarning(lcProcess) << NomeSW << ":" << reason;
        QMetaObject::invokeMethod(this, [this, reason] { end(ProgramEnd::StillRunning, reason); },
                                  Qt::QueuedConnection);
    }
    return true;
}

void ProgramRun::end(ProgramEnd how, const QString& reason)
{
    if (!watch_)
        return;
    watch_.reset();
    qCDebug(lcProcess) << "process" << pid_ << (how == ProgramEnd::Exited ? "ended" : "left running");
    emit ended(how, reason);
}

} // namespace tessaril
