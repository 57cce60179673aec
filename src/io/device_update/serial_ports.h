#pragma once
// The serial ports of the machine, for the serial update dialog.

#include <QString>
#include <QStringList>

namespace tessaril {

// The names of the serial ports that exist, in use or not ("COM1", "COM7" on
// Windows; "ttyS0", "ttyUSB0" elsewhere), numbers in increasing order.
QStringList EnumPorts();

// The device name the serial updater opens for the listed port `port_name`:
// "\\.\COM3" on Windows, the system path ("/dev/ttyUSB0") elsewhere. A name that
// is already a path is kept.
QString serial_port_device(const QString& port_name);

} // namespace tessaril
