#pragma once
// ICMP echo through the system's ping program, where no ICMP socket may be opened:
// the program is started with an argument list (never through a shell) and its
// output read when it has finished.

#include "io/device_update/pinger.h"

#include <QTimer>

class QProcess;

namespace tessaril {

class PingProgramPinger final : public Pinger {
    Q_OBJECT
public:
    explicit PingProgramPinger(QObject* parent = nullptr);
    ~PingProgramPinger() override;

    void echo(const QString& host, const QByteArray& payload, std::chrono::milliseconds timeout) override;

private:
    void start(const QHostAddress& address, int payload_size, std::chrono::milliseconds timeout);
    void finished();
    void finish(EchoOutcome outcome);
    // Lets a program still running go; it is deleted once it has ended.
    void let_go();

    QProcess* ping_ = nullptr;
    int payload_size_ = 0;
    QTimer watchdog_;
};

} // namespace tessaril
