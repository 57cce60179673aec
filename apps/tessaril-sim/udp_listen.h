#pragma once
// Binding a simulator's UDP socket to the loopback address it serves on.

#include <QHostAddress>
#include <QString>
#include <QUdpSocket>

namespace tessaril::sim {

// Binds `socket` to `address`:`port`; false with `error` set when the address is
// not an IPv4 address or the port cannot be had.
[[nodiscard]] inline bool listen_udp(QUdpSocket& socket, const QString& address, quint16 port, QString& error)
{
    const QHostAddress host(address);
    if (host.isNull() || host.protocol() != QAbstractSocket::IPv4Protocol) {
        error = "\"" + address + "\" is not an IPv4 address";
        return false;
    }
    if (!socket.bind(host, port)) {
        error = socket.errorString();
        return false;
    }
    return true;
}

} // namespace tessaril::sim
