#pragma once
// ICMP echo through the system's ping program, where no ICMP socket may be opened:
// the program is started with an argument list (never through a shell) and its
// output read when it has finished.

#include "io/device_update/system_pinger.h"

#include <QTimer>

class QProcess;

namespace tessaril {

class PingProgramPinger final : public SystemPinger {
    Q_OBJECT
public:
    explicit PingProgramPinger(QObject* parent = nullptr);
    ~PingProgramPinger() override;

private:
    void send(const QHostAddress& address, const QByteArray& payload, std::chrono::milliseconds timeout) override;
    // Lets a program still running go; it is deleted once it has ended.
    void release() override;
    void finished();

    QProcess* ping_ = nullptr;
    int payload_size_ = 0;
    QTimer watchdog_;
};

} // namespace tessaril
