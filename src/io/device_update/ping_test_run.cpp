/*
 * Carries out a PingTest's steps in real time. The test returns a step, and act performs it: it
 * sends an echo, starts the pause timer, or emits finished. Echo answers and pause ends go back
 * into the test with the time elapsed since start.
 */
#include "io/device_update/ping_test_run.h"

#include "io/common/io_log.h"
#include "io/device_update/pinger.h"

namespace tessaril {

PingTestRun::PingTestRun(Pinger& pinger, PingLimits limits, QObject* parent)
    : QObject(parent), pinger_(pinger), limits_(limits), test_(limits)
{
    pause_.setSingleShot(true);
    // When a pause ends, the test picks its next step at the current time.
    connect(&pause_, &QTimer::timeout, this, [this] { act(test_.resumed(now())); });
    connect(&pinger_, &Pinger::answered, this, &PingTestRun::answered);
}

void PingTestRun::start(const QString& host)
{
    pause_.stop();
    host_ = host;
    running_ = true;
    // Restarting the clock makes now() count from this test's start.
    clock_.start();
    act(test_.start(now()));
}

void PingTestRun::answered(const EchoOutcome& outcome)
{
    // Drops an answer that arrives after the test ended, or when no echo of this run is pending.
    if (!running_ || !awaiting_echo_)
        return;
    awaiting_echo_ = false;
    act(test_.echo_answered(outcome, now()));
}

void PingTestRun::act(const PingStep& step)
{
    if (std::holds_alternative<SendEcho>(step)) {
        awaiting_echo_ = true;
        pinger_.echo(host_, QByteArray(kEchoPayload.data(), static_cast<qsizetype>(kEchoPayload.size())),
                     limits_.echo_timeout);
    } else if (const auto* pause = std::get_if<PausePing>(&step)) {
        pause_.start(pause->time);
    } else {
        // Any step that is neither SendEcho nor PausePing is taken to be PingDone.
        const auto result = std::get<PingDone>(step).result;
        running_ = false;
        qCDebug(lcNetwork) << "ping test of" << host_ << "ended with message" << static_cast<int>(result);
        emit finished(result);
    }
}

} // namespace tessaril
