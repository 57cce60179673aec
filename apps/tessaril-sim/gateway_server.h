#pragma once
// The converter's UDP side: answers each datagram on its address and port with
// what the virtual converter says, back to the sender.

#include "core/scan/virtual_converter.h"

#include <QObject>

#include <memory>

class QUdpSocket;

namespace tessaril::sim {

class GatewayServer : public QObject {
    Q_OBJECT
public:
    GatewayServer(VirtualConverter converter, bool verbose);

    // Listens on `address`:`port`; false with `error` set when it cannot.
    bool listen(const QString& address, quint16 port, QString& error);

private:
    void answer();

    VirtualConverter converter_;
    bool verbose_;
    QUdpSocket* socket_;
};

} // namespace tessaril::sim
