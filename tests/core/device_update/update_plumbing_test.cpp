/*
 * Checks three helpers of the device update, each called directly on fixed inputs with no shared
 * state. Valid_IP splits a dotted address into four checked parts, serial_updater_arguments builds
 * the serial updater's argument list from a port, four choices and two folders, and port_name_less
 * orders port names.
 */
#include "core/device_update/port_names.h"
#include "core/device_update/serial_update_arguments.h"
#include "core/device_update/valid_ip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace tessaril {
namespace {

using Parts = std::array<std::string, 4>;

struct IpCase {
    const char* text;
    // std::nullopt means the text must be rejected.
    std::optional<Parts> parts;
};

void PrintTo(const IpCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class ValidIp : public ::testing::TestWithParam<IpCase> {};

TEST_P(ValidIp, SplitsAndChecksTheAddress)
{
    EXPECT_EQ(Valid_IP(GetParam().text), GetParam().parts);
}

// Spaces around parts are dropped. A part above 255, a negative part, a count other than four, an
// empty part or an empty text yields nullopt. "$C0" is expected back unchanged as a part.
INSTANTIATE_TEST_SUITE_P(Table, ValidIp, ::testing::Values(
    IpCase{"192.168.1.100", Parts{"192", "168", "1", "100"}},
    IpCase{" 10 . 0 . 0 . 7 ", Parts{"10", "0", "0", "7"}},
    IpCase{"0.0.0.0", Parts{"0", "0", "0", "0"}},
    IpCase{"255.255.255.255", Parts{"255", "255", "255", "255"}},
    IpCase{"$C0.168.1.1", Parts{"$C0", "168", "1", "1"}},
    IpCase{"300.1.1.1", std::nullopt},
    IpCase{"1.1.1.256", std::nullopt},
    IpCase{"192.168.1", std::nullopt},
    IpCase{"1.2.3.4.5", std::nullopt},
    IpCase{"a.b.c.d", std::nullopt},
    IpCase{"1..2.3", std::nullopt},
    IpCase{"-1.0.0.0", std::nullopt},
    IpCase{"", std::nullopt}));

TEST(SerialUpdaterArguments, AllBoxesChecked)
{
    // A default UpdateChoice is expected to select all four items. The argument list is the port,
    // four codes, then the master folder's .sim file and the project's bin/bank1.bin, with spaces
    // in the path kept inside one argument.
    const auto arguments = serial_updater_arguments("\\\\.\\COM3", UpdateChoice{}, "/opt/t/MASTER",
                                                    "/opt/t/PROJECTS/Plant one");
    EXPECT_EQ(arguments, (std::vector<std::string>{"\\\\.\\COM3", "FW", "FR", "PW", "PR",
                                                   "/opt/t/MASTER/sim52310_Ser.sim",
                                                   "/opt/t/PROJECTS/Plant one/bin/bank1.bin"}));
}

TEST(SerialUpdaterArguments, OnlyConfigurationChecked)
{
    // Each unchecked choice becomes "NO" in its slot, so the slots keep their positions. Only the
    // port and the four codes are compared.
    const auto arguments = serial_updater_arguments("/dev/ttyUSB0", {false, false, true, false}, "/m", "/p");
    EXPECT_EQ(std::vector<std::string>(arguments.begin(), arguments.begin() + 5),
              (std::vector<std::string>{"/dev/ttyUSB0", "NO", "NO", "PW", "NO"}));
}

TEST(PortNames, NumbersSortAsNumbers)
{
    std::vector<std::string> names{"COM10", "ttyUSB1", "COM2", "ttyS0", "COM1", "ttyUSB0", "ttyS10", "ttyS2", "COM02"};
    // std::ranges::sort is not stable, so "COM02" ending before "COM2" shows that the comparator
    // itself orders names whose numbers are equal.
    std::ranges::sort(names, port_name_less);
    EXPECT_EQ(names, (std::vector<std::string>{"COM1", "COM02", "COM2", "COM10", "ttyS0", "ttyS2", "ttyS10",
                                               "ttyUSB0", "ttyUSB1"}));
}

} // namespace
} // namespace tessaril
