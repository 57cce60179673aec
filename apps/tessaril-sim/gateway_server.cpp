/*
 * Owns a VirtualConverter and a UDP socket whose readyRead triggers answer. answer drains every
 * pending datagram and passes each to the converter's Handle. The reply goes back to the sender's
 * address and port, either at once or after a single-shot timer. That timer lasts the simulated
 * line time times time_scale. Analyzer mode is sampled before and after each Handle call, so every
 * change prints one line.
 */
#include "gateway_server.h"

#include "core/scan/hex_text.h"
#include "udp_listen.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>

#include <cmath>
#include <iostream>

namespace tessaril::sim {

GatewayServer::GatewayServer(VirtualConverter converter, GatewayPacing pacing)
    : converter_(std::move(converter)), pacing_(pacing), socket_(new QUdpSocket(this))
{
    connect(socket_, &QUdpSocket::readyRead, this, &GatewayServer::answer);
}

bool GatewayServer::listen(const QString& address, quint16 port, QString& error)
{
    return listen_udp(*socket_, address, port, error);
}

void GatewayServer::answer()
{
    // Drains the queue, because one readyRead signal can cover several datagrams.
    while (socket_->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket_->receiveDatagram();
        const QByteArray data = datagram.data();
        // A view into data, valid only during this iteration; the delayed reply captures a copy of
        // the answer instead.
        const std::span<const std::uint8_t> bytes(
            reinterpret_cast<const std::uint8_t*>(data.constData()),
            static_cast<std::size_t>(data.size()));
        const bool analyzer_was_on = converter_.Analyzer_Mode();
        const auto answer = converter_.Handle(bytes);
        if (pacing_.verbose)
            std::cout << "<- " << hex_bytes_text(bytes) << '\n'
                      << "-> " << (answer ? hex_bytes_text(*answer) : "(no reply)") << std::endl;
        if (converter_.Analyzer_Mode() != analyzer_was_on)
            std::cout << "analyzer mode " << (analyzer_was_on ? "off" : "on") << std::endl;
        if (!answer)
            continue;
        const auto sender = datagram.senderAddress();
        const auto port = static_cast<quint16>(datagram.senderPort());
        // Example: a line time of 40 ms with time_scale 2.5 gives a 100 ms timer. A result that
        // rounds to 0 is sent at once.
        const double line_ms = pacing_.line_time
                                   ? converter_.Line_Time_Ms(bytes, answer->size()) *
                                         pacing_.time_scale
                                   : 0.0;
        const auto delay = static_cast<int>(std::lround(line_ms));
        if (delay <= 0) {
            reply(*answer, sender, port);
            continue;
        }
        // Passing this as the context drops the timer if the server is destroyed first. The lambda
        // captures the reply bytes and sender by value.
        QTimer::singleShot(delay, Qt::PreciseTimer, this,
                           [this, bytes = *answer, sender, port] { reply(bytes, sender, port); });
    }
}

void GatewayServer::reply(const std::vector<std::uint8_t>& bytes, const QHostAddress& to,
                          quint16 port)
{
    const auto sent = socket_->writeDatagram(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<qint64>(bytes.size()), to, port);
    // A failed send is logged and not retried.
    if (sent < 0)
        std::cerr << "tessaril-sim gateway: cannot answer " << to.toString().toStdString() << ':'
                  << port << ": " << socket_->errorString().toStdString() << std::endl;
}

} // namespace tessaril::sim
