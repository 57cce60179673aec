#pragma once
// The boot-loader engine's BytePort over a QSerialPort, for a thread without an
// event loop: waiting pumps the port, and a stop request cuts waits short.

#include "core/serial_updater/byte_port.h"

#include <atomic>

class QSerialPort;

namespace tessaril {

class SerialBytePort final : public boot::BytePort {
public:
    // `port` must be open and live on the calling thread; `stop` is watched while waiting.
    SerialBytePort(QSerialPort& port, const std::atomic<bool>& stop) : port_(port), stop_(stop) {}

    void purge() override;
    bool send(std::string_view bytes) override;
    std::size_t waiting() override;
    std::string take() override;
    bool pause(std::chrono::milliseconds time) override;

private:
    QSerialPort& port_;
    const std::atomic<bool>& stop_;
};

} // namespace tessaril
