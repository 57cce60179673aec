/*
 * Serves the virtual device over UDP. The constructor connects readyRead to answer, which handles
 * each pending datagram by passing its bytes to VirtualBacnetDevice::handle and sending any reply
 * to the sender's address and port. With verbose, every request and reply is printed in hex; a
 * request with no reply is only logged.
 */
#include "bacnet_server.h"

#include "core/scan/hex_text.h"
#include "udp_listen.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include <iostream>

namespace tessaril::sim {

BacnetServer::BacnetServer(VirtualBacnetDevice device, bool verbose)
    : device_(std::move(device)), verbose_(verbose), socket_(new QUdpSocket(this))
{
    connect(socket_, &QUdpSocket::readyRead, this, &BacnetServer::answer);
}

bool BacnetServer::listen(const QString& address, quint16 port, QString& error)
{
    return listen_udp(*socket_, address, port, error);
}

void BacnetServer::answer()
{
    // One readyRead can cover several datagrams, so the loop runs until none is pending.
    while (socket_->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket_->receiveDatagram();
        const QByteArray data = datagram.data();
        const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(data.constData()),
                                                  static_cast<std::size_t>(data.size()));
        const auto reply = device_.handle(bytes);
        if (verbose_)
            std::cout << "<- " << hex_bytes_text(bytes) << '\n'
                      << "-> " << (reply ? hex_bytes_text(*reply) : "(no reply)") << std::endl;
        if (!reply)
            continue;
        const auto sent = socket_->writeDatagram(reinterpret_cast<const char*>(reply->data()),
                                                 static_cast<qint64>(reply->size()), datagram.senderAddress(),
                                                 static_cast<quint16>(datagram.senderPort()));
        // A failed send is reported, and the loop goes on with the next datagram.
        if (sent < 0)
            std::cerr << "tessaril-sim bacnet: cannot answer " << datagram.senderAddress().toString().toStdString()
                      << ':' << datagram.senderPort() << ": " << socket_->errorString().toStdString() << std::endl;
    }
}

} // namespace tessaril::sim
