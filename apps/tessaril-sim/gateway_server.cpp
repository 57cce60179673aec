#include "gateway_server.h"

#include "core/scan/hex_text.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include <iostream>

namespace tessaril::sim {

GatewayServer::GatewayServer(VirtualConverter converter, bool verbose)
    : converter_(std::move(converter)), verbose_(verbose), socket_(new QUdpSocket(this))
{
    connect(socket_, &QUdpSocket::readyRead, this, &GatewayServer::answer);
}

bool GatewayServer::listen(const QString& address, quint16 port, QString& error)
{
    const QHostAddress host(address);
    if (host.isNull() || host.protocol() != QAbstractSocket::IPv4Protocol) {
        error = "\"" + address + "\" is not an IPv4 address";
        return false;
    }
    if (!socket_->bind(host, port)) {
        error = socket_->errorString();
        return false;
    }
    return true;
}

void GatewayServer::answer()
{
    while (socket_->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket_->receiveDatagram();
        const QByteArray data = datagram.data();
        const std::span<const std::uint8_t> bytes(
            reinterpret_cast<const std::uint8_t*>(data.constData()),
            static_cast<std::size_t>(data.size()));
        const auto reply = converter_.Handle(bytes);
        if (verbose_)
            std::cout << "<- " << hex_bytes_text(bytes) << '\n'
                      << "-> " << (reply ? hex_bytes_text(*reply) : "(no reply)") << std::endl;
        if (reply)
            socket_->writeDatagram(reinterpret_cast<const char*>(reply->data()),
                                   static_cast<qint64>(reply->size()), datagram.senderAddress(),
                                   static_cast<quint16>(datagram.senderPort()));
    }
}

} // namespace tessaril::sim
