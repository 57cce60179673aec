#pragma once
// ICMP echo through an unprivileged ICMP datagram socket (Linux and other Unix
// systems that allow it): the reply is read when the socket has one, watched by
// a QSocketNotifier.

#include "io/device_update/system_pinger.h"

#ifndef _WIN32

#include <QTimer>

class QSocketNotifier;

namespace tessaril {

class IcmpSocketPinger final : public SystemPinger {
    Q_OBJECT
public:
    explicit IcmpSocketPinger(QObject* parent = nullptr);
    ~IcmpSocketPinger() override;

    // Whether this process may open an ICMP datagram socket.
    static bool allowed();

private:
    void send(const QHostAddress& address, const QByteArray& payload, std::chrono::milliseconds timeout) override;
    void release() override;
    void receive();

    int socket_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    QTimer timeout_;
    std::uint16_t sequence_ = 0;
};

} // namespace tessaril

#endif
