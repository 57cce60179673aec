#include "io/device_update/start_program.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#endif

namespace tessaril {
namespace {

#ifdef _WIN32

// Windows: the process handle, asked for its exit code until it is not STILL_ACTIVE.
class RunningProgram {
public:
    explicit RunningProgram(qint64 pid)
        : handle_(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, static_cast<DWORD>(pid)))
    {
    }
    ~RunningProgram()
    {
        if (handle_)
            CloseHandle(handle_);
    }
    bool running() const
    {
        DWORD code = 0;
        return handle_ && GetExitCodeProcess(handle_, &code) && code == STILL_ACTIVE;
    }

private:
    HANDLE handle_;
};

void set_window(QProcess& process, std::uint8_t tipo)
{
    process.setCreateProcessArgumentsModifier([tipo](QProcess::CreateProcessArguments* arguments) {
        arguments->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
        arguments->startupInfo->wShowWindow = tipo == 0 ? SW_SHOWNORMAL : SW_HIDE;
    });
}

#else

// Elsewhere: the detached program is not our child, so it is looked up by its id;
// one that has ended but not yet been reaped counts as ended.
class RunningProgram {
public:
    explicit RunningProgram(qint64 pid) : pid_(pid) {}
    bool running() const
    {
        if (::kill(static_cast<pid_t>(pid_), 0) != 0 && errno != EPERM)
            return false;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid_));
        if (!stat.open(QIODevice::ReadOnly))
            return true; // no /proc: the id answering is all there is to know
        const auto line = stat.readAll();
        const auto after_name = line.lastIndexOf(')');
        return after_name < 0 || line.mid(after_name + 2, 1) != "Z";
    }

private:
    qint64 pid_;
};

void set_window(QProcess&, std::uint8_t)
{
    // Window programs decide their own windows here.
}

#endif

} // namespace

StartedProgram Start_Program(const QString& NomeSW, const QStringList& arguments, std::uint8_t tipo,
                             std::chrono::milliseconds limit)
{
    QProcess process;
    process.setProgram(NomeSW);
    process.setArguments(arguments);
    set_window(process, tipo);
    qint64 pid = 0;
    if (!process.startDetached(&pid))
        return {ProgramEnd::NotStarted, 0};

    const RunningProgram program(pid);
    QElapsedTimer elapsed;
    elapsed.start();
    while (program.running()) {
        if (elapsed.elapsed() >= limit.count())
            return {ProgramEnd::StillRunning, pid};
        QThread::msleep(static_cast<unsigned long>(kStartProgramPoll.count()));
    }
    return {ProgramEnd::Exited, pid};
}

} // namespace tessaril
