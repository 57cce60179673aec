#pragma once
// ICMP echo through an unprivileged ICMP datagram socket (Linux and other Unix
// systems that allow it): the reply is read when the socket has one, watched by
// a QSocketNotifier.

#include "io/device_update/pinger.h"

#ifndef _WIN32

#include <QTimer>

class QSocketNotifier;

namespace tessaril {

class IcmpSocketPinger final : public Pinger {
    Q_OBJECT
public:
    explicit IcmpSocketPinger(QObject* parent = nullptr);
    ~IcmpSocketPinger() override;

    void echo(const QString& host, const QByteArray& payload, std::chrono::milliseconds timeout) override;

    // Whether this process may open an ICMP datagram socket.
    static bool allowed();

private:
    void send(const QHostAddress& address, const QByteArray& payload, std::chrono::milliseconds timeout);
    void receive();
    void finish(EchoOutcome outcome);
    void close_socket();

    int socket_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    QTimer timeout_;
    std::uint16_t sequence_ = 0;
};

} // namespace tessaril

#endif
