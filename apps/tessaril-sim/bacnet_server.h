#pragma once
// The converter's BACnet/IP side: answers each datagram on its address and port
// with what the virtual BACnet device says, back to the sender.

#include "virtual_bacnet/virtual_bacnet_device.h"

#include <QObject>

class QUdpSocket;

namespace tessaril::sim {

class BacnetServer : public QObject {
    Q_OBJECT
public:
    BacnetServer(VirtualBacnetDevice device, bool verbose);

    // Listens on `address`:`port`; false with `error` set when it cannot.
    [[nodiscard]] bool listen(const QString& address, quint16 port, QString& error);

private:
    void answer();

    VirtualBacnetDevice device_;
    bool verbose_;
    QUdpSocket* socket_;
};

} // namespace tessaril::sim
