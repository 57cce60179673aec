#pragma once
// The boot-loader engine's BytePort over a QSerialPort whose thread runs an event
// loop: the loop fills the port's input between the engine's steps, so nothing
// here waits.

#include "core/serial_updater/byte_port.h"

class QSerialPort;

namespace tessaril {

class SerialBytePort final : public boot::BytePort {
public:
    // `port` must be open and live on the calling thread.
    explicit SerialBytePort(QSerialPort& port) : port_(port) {}

    void purge() override;
    [[nodiscard]] bool send(std::string_view bytes) override;
    [[nodiscard]] std::size_t waiting() override;
    std::string take() override;

private:
    QSerialPort& port_;
};

} // namespace tessaril
