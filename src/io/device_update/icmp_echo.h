#pragma once
// ICMP echo to the converter: through an unprivileged ICMP datagram socket where
// the system allows one, otherwise through the system's ping program.

#include "core/device_update/ping_test.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <expected>
#include <optional>

namespace tessaril {

enum class EchoMethod {
    Automatic,      // the datagram socket when allowed, else the ping program
    DatagramSocket, // fails when the system does not allow it
    PingProgram,
};

// Sends one echo with `payload` to the IPv4 `host` and waits up to `timeout`: the
// number of data bytes in the reply, nothing when no reply came, or an error
// naming the host when it cannot be resolved or the echo cannot be sent.
std::expected<std::optional<int>, std::string> icmp_echo(const QString& host, const QByteArray& payload,
                                                         std::chrono::milliseconds timeout,
                                                         EchoMethod method = EchoMethod::Automatic);

// Whether this process may open an ICMP datagram socket.
bool datagram_echo_allowed();

// The ping test run with icmp_echo; waits keep the user interface responsive.
PingResult ping_test(const QString& host);

} // namespace tessaril
