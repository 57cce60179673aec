/*
 * Checks that EnumPorts lists names in non-decreasing port_name_less order, and that
 * serial_port_device keeps a path with folders as given but puts /dev/ before a bare name.
 */
#include "io/device_update/serial_ports.h"

#include "core/device_update/port_names.h"

#include <gtest/gtest.h>

namespace tessaril {
namespace {

TEST(SerialPorts, ListIsOrderedAndDeviceNamesAreSystemPaths)
{
    const auto ports = EnumPorts();
    for (qsizetype i = 1; i < ports.size(); ++i)
        EXPECT_FALSE(port_name_less(ports[i].toStdString(), ports[i - 1].toStdString()));
    EXPECT_EQ(serial_port_device("/tmp/link/ttyBOOT"), "/tmp/link/ttyBOOT");
    EXPECT_EQ(serial_port_device("ttyNOSUCH9"), "/dev/ttyNOSUCH9");
}

} // namespace
} // namespace tessaril
