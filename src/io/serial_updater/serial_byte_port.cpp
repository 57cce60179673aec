#include "io/serial_updater/serial_byte_port.h"

#include <QDeadlineTimer>
#include <QSerialPort>
#include <QThread>

namespace tessaril {
namespace {

// Longest time a frame may take to leave the port.
constexpr int kSendTimeoutMs = 2000;
// A stop request is noticed within this time.
constexpr int kStopCheckMs = 10;

} // namespace

void SerialBytePort::purge()
{
    port_.clear(QSerialPort::AllDirections);
    port_.readAll();
}

bool SerialBytePort::send(std::string_view bytes)
{
    const auto size = static_cast<qint64>(bytes.size());
    if (port_.write(bytes.data(), size) != size)
        return false;
    while (port_.bytesToWrite() > 0)
        if (!port_.waitForBytesWritten(kSendTimeoutMs))
            return false;
    return true;
}

std::size_t SerialBytePort::waiting()
{
    port_.waitForReadyRead(0);
    return static_cast<std::size_t>(port_.bytesAvailable());
}

std::string SerialBytePort::take()
{
    port_.waitForReadyRead(0);
    return port_.readAll().toStdString();
}

bool SerialBytePort::pause(std::chrono::milliseconds time)
{
    // The whole time passes even when bytes arrive early: the engine measures
    // replies by what has come in between its polls.
    QDeadlineTimer deadline(time.count());
    while (!stop_) {
        const auto left = deadline.remainingTime();
        if (left <= 0)
            return true;
        const int slice = static_cast<int>(std::min<qint64>(left, kStopCheckMs));
        if (!port_.waitForReadyRead(slice) && port_.error() != QSerialPort::TimeoutError)
            QThread::msleep(static_cast<unsigned long>(slice)); // a broken port returns at once
    }
    return false;
}

} // namespace tessaril
