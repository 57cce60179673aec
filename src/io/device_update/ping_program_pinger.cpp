/*
 * Runs the system ping program once per echo and turns its end into an EchoOutcome. send builds
 * the argument list, starts the process and arms a watchdog; a normal finish, a failed start or
 * the watchdog then each end the echo through finish, which calls release first. release stops the
 * watchdog and lets the process go, deleting it later once it has ended.
 */
#include "io/device_update/ping_program_pinger.h"

#include "io/common/io_log.h"

#include <QProcess>

#include <algorithm>

namespace tessaril {
namespace {

// Time the ping program may take beyond the echo's own time-out.
constexpr std::chrono::milliseconds kProgramSlack{5000};

QStringList ping_arguments(const QHostAddress& address, int payload_size, std::chrono::milliseconds timeout)
{
#ifdef _WIN32
    // Windows ping takes the wait in milliseconds (-w) and the payload size with -l, so the
    // time-out passes unchanged.
    return {"-n", "1", "-w", QString::number(timeout.count()), "-l", QString::number(payload_size),
            address.toString()};
#else
    // Other ping programs take whole seconds with -W, so the time-out is rounded up with a floor
    // of one. For example, 2500 ms gives (2500 + 999) / 1000 = 3, and 0 ms gives 1.
    const auto seconds = std::max<long long>(1, (timeout.count() + 999) / 1000);
    return {"-n", "-c", "1", "-W", QString::number(seconds), "-s", QString::number(payload_size), address.toString()};
#endif
}

} // namespace

PingProgramPinger::PingProgramPinger(QObject* parent) : SystemPinger(parent)
{
    watchdog_.setSingleShot(true);
    connect(&watchdog_, &QTimer::timeout, this, [this] {
        qCWarning(lcNetwork) << "the ping program did not end in time";
        finish(std::optional<int>{});
    });
}

PingProgramPinger::~PingProgramPinger()
{
    release();
}

void PingProgramPinger::send(const QHostAddress& address, const QByteArray& payload, std::chrono::milliseconds timeout)
{
    payload_size_ = static_cast<int>(payload.size());
    ping_ = new QProcess(this);
    ping_->setProcessChannelMode(QProcess::MergedChannels);
    connect(ping_, &QProcess::finished, this, &PingProgramPinger::finished);
    connect(ping_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finish(std::unexpected("cannot start the ping program: " + ping_->errorString().toStdString()));
    });
    const auto arguments = ping_arguments(address, payload_size_, timeout);
    qCDebug(lcNetwork) << "ping" << arguments;
    ping_->start(QStringLiteral("ping"), arguments);
    // Covers a program that hangs past its own wait; a 1000 ms echo gives a 6000 ms watchdog.
    watchdog_.start(timeout + kProgramSlack);
}

void PingProgramPinger::finished()
{
    // Only a real echo reply carries a TTL; "unreachable" answers from a router do not.
    const auto output = QString::fromLocal8Bit(ping_->readAll());
    // Requires a normal exit, exit code 0 and "ttl=" in the merged output.
    const bool replied = ping_->exitStatus() == QProcess::NormalExit && ping_->exitCode() == 0
        && output.contains(QStringLiteral("ttl="), Qt::CaseInsensitive);
    // A reply reports the size of the payload that was sent, not a size read from the output.
    finish(replied ? std::optional<int>(payload_size_) : std::optional<int>{});
}

void PingProgramPinger::release()
{
    watchdog_.stop();
    if (!ping_)
        return;
    auto* ping = std::exchange(ping_, nullptr);
    // Disconnecting first keeps a process that ends later from calling finished or finish for an
    // echo already over.
    ping->disconnect(this);
    if (ping->state() == QProcess::NotRunning) {
        ping->deleteLater();
        return;
    }
    // A running process is deleted only after it reports its end, so it is not destroyed while
    // still running.
    connect(ping, &QProcess::finished, ping, &QObject::deleteLater);
    ping->kill();
}

} // namespace tessaril
