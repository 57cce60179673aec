#include "io/common/io_log.h"

namespace tessaril {

// Debug messages are off unless a rule switches them on; warnings are always shown.
Q_LOGGING_CATEGORY(lcSerial, "tessaril.io.serial", QtWarningMsg)
Q_LOGGING_CATEGORY(lcUdp, "tessaril.io.udp", QtWarningMsg)
Q_LOGGING_CATEGORY(lcProcess, "tessaril.io.process", QtWarningMsg)
Q_LOGGING_CATEGORY(lcNetwork, "tessaril.io.network", QtWarningMsg)

} // namespace tessaril
