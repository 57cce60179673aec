#pragma once
// The serial ports of the machine, for the serial update dialog.

#include <QString>
#include <QStringList>

#include <optional>

namespace tessaril {

// The names of the serial ports that exist, in use or not ("COM1", "COM7" on
// Windows; "ttyS0", "ttyUSB0" elsewhere), numbers in increasing order.
QStringList EnumPorts();

// The device name the serial updater opens for the listed port `port_name`:
// "\\.\COM3" on Windows, the system path ("/dev/ttyUSB0") elsewhere. A name that
// is already a path is kept.
QString serial_port_device(const QString& port_name);

// Why `device` (a path as serial_port_device gives it) is not a serial port, or
// nothing when it is one, in use or not. The reason is the system's (a missing
// file), or empty for a file that exists but is no serial port (a folder, a plain
// file, a device that is not a terminal).
std::optional<QString> serial_device_problem(const QString& device);

} // namespace tessaril
