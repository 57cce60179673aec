/*
 * Checks icmp_echo against the loopback address with each echo method, its error for an empty
 * address, ping_test on loopback, and the serial port list's order and device naming. The
 * datagram-socket case is skipped where the system refuses such sockets.
 */
#include "io/device_update/icmp_echo.h"
#include "io/device_update/serial_ports.h"

#include "core/device_update/port_names.h"

#include <gtest/gtest.h>

#include <ostream>

namespace tessaril {
namespace {

using std::chrono::milliseconds;

// 24 bytes; a reply gives the answered size, so the tests expect 24 back.
const QByteArray kPayload("abcdefghijklmnopqrstuvwa");

struct MethodCase {
    const char* name;
    EchoMethod method;
};

void PrintTo(const MethodCase& c, std::ostream* out) { *out << c.name; }

class IcmpEcho : public ::testing::TestWithParam<MethodCase> {};

TEST_P(IcmpEcho, LoopbackAnswersWithThePayload)
{
    if (GetParam().method == EchoMethod::DatagramSocket && !datagram_echo_allowed())
        GTEST_SKIP() << "this system does not allow ICMP datagram sockets";
    const auto reply = icmp_echo("127.0.0.1", kPayload, milliseconds(400), GetParam().method);
    // The outer result carries an error text; the inner value is empty when nothing answered,
    // otherwise it is the answered size.
    ASSERT_TRUE(reply) << reply.error();
    ASSERT_TRUE(reply->has_value());
    EXPECT_EQ(**reply, kPayload.size());
}

INSTANTIATE_TEST_SUITE_P(Methods, IcmpEcho, ::testing::Values(
    MethodCase{"automatic", EchoMethod::Automatic},
    MethodCase{"datagram_socket", EchoMethod::DatagramSocket},
    MethodCase{"ping_program", EchoMethod::PingProgram}));

TEST(IcmpEcho, EmptyAddressIsAnError)
{
    const auto reply = icmp_echo("", kPayload, milliseconds(400));
    ASSERT_FALSE(reply);
    EXPECT_NE(reply.error().find("resolve"), std::string::npos) << reply.error();
}

TEST(PingTest, LoopbackIsFound)
{
    EXPECT_EQ(ping_test("127.0.0.1"), PingResult::DeviceFound);
}

TEST(SerialPorts, ListIsOrderedAndDeviceNamesAreSystemPaths)
{
    const auto ports = EnumPorts();
    // Checks adjacent pairs only: no port may sort before the one listed ahead of it.
    for (qsizetype i = 1; i < ports.size(); ++i)
        EXPECT_FALSE(port_name_less(ports[i].toStdString(), ports[i - 1].toStdString()));
    // A path is kept as given, while a bare name is placed under /dev.
    EXPECT_EQ(serial_port_device("/tmp/link/ttyBOOT"), "/tmp/link/ttyBOOT");
    EXPECT_EQ(serial_port_device("ttyNOSUCH9"), "/dev/ttyNOSUCH9");
}

} // namespace
} // namespace tessaril
