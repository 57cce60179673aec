#pragma once
// Logging categories of the io layer, so a problem in the field can be traced
// with QT_LOGGING_RULES, for example "tessaril.io.serial.debug=true".

#include <QLoggingCategory>

namespace tessaril {

Q_DECLARE_LOGGING_CATEGORY(lcSerial)   // tessaril.io.serial: serial ports and the boot loader
Q_DECLARE_LOGGING_CATEGORY(lcUdp)      // tessaril.io.udp: the scan's gateway datagrams
Q_DECLARE_LOGGING_CATEGORY(lcProcess)  // tessaril.io.process: programs started and waited for
Q_DECLARE_LOGGING_CATEGORY(lcNetwork)  // tessaril.io.network: ICMP echo and the version query

} // namespace tessaril
