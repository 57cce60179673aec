#include "io/serial_updater/serial_byte_port.h"

#include <QSerialPort>

namespace tessaril {

void SerialBytePort::purge()
{
    // Clears the driver's queues and the port's own buffers.
    port_.clear(QSerialPort::AllDirections);
}

bool SerialBytePort::send(std::string_view bytes)
{
    const auto size = static_cast<qint64>(bytes.size());
    return port_.write(bytes.data(), size) == size;
}

std::size_t SerialBytePort::waiting()
{
    return static_cast<std::size_t>(port_.bytesAvailable());
}

std::string SerialBytePort::take()
{
    return port_.readAll().toStdString();
}

} // namespace tessaril
