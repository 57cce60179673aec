#pragma once
// The ping test run in real time on a Pinger: echoes go out through the pinger,
// pauses run on a timer, and the outcome arrives as a signal, so the window that
// started it stays responsive.

#include "core/device_update/ping_test.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

namespace tessaril {

class Pinger;

class PingTestRun final : public QObject {
    Q_OBJECT
public:
    explicit PingTestRun(Pinger& pinger, PingLimits limits = {}, QObject* parent = nullptr);

    // Begins the test of `host`, giving up one still running; `finished` follows.
    void start(const QString& host);
    bool running() const { return running_; }

signals:
    void finished(tessaril::PingResult result);

private:
    void act(const PingStep& step);
    void answered(const EchoOutcome& outcome);
    std::chrono::milliseconds now() const { return std::chrono::milliseconds(clock_.elapsed()); }

    Pinger& pinger_;
    PingLimits limits_;
    PingTest test_;
    QElapsedTimer clock_;
    QTimer pause_;
    QString host_;
    bool running_ = false;
    bool awaiting_echo_ = false;
};

} // namespace tessaril
