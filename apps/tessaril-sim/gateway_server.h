#pragma once
// The converter's UDP side: answers each datagram on its address and port with
// what the virtual converter says, back to the sender. It prints a line on each
// change of analyzer mode, so a test can see that a scan switched it off.

#include "virtual_line/virtual_converter.h"

#include <QObject>

class QHostAddress;
class QUdpSocket;

namespace tessaril::sim {

// How the gateway paces its replies.
struct GatewayPacing {
    // Replies from the M-Bus line wait as long as the request and the reply take on
    // the line at its baud rate; gateway commands are answered at once either way.
    bool line_time = false;
    // Every simulated time runs this many times as long (a test's scan worker
    // scaled the same way stays in step).
    double time_scale = 1.0;
    bool verbose = false; // print every datagram and reply
};

class GatewayServer : public QObject {
    Q_OBJECT
public:
    GatewayServer(VirtualConverter converter, GatewayPacing pacing);

    // Listens on `address`:`port`; false with `error` set when it cannot.
    [[nodiscard]] bool listen(const QString& address, quint16 port, QString& error);

private:
    void answer();
    void reply(const std::vector<std::uint8_t>& bytes, const QHostAddress& to, quint16 port);

    VirtualConverter converter_;
    GatewayPacing pacing_;
    QUdpSocket* socket_;
};

} // namespace tessaril::sim
