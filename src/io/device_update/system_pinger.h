#pragma once
// What the system's pingers share: the host is resolved first, a new echo drops
// the one pending, and every echo ends in one answer, logged when it failed.

#include "io/device_update/pinger.h"

#include <QHostAddress>

#include <cstdint>
#include <memory>

namespace tessaril {

class SystemPinger : public Pinger {
    Q_OBJECT
public:
    using Pinger::Pinger;

    void echo(const QString& host, const QByteArray& payload, std::chrono::milliseconds timeout) final;

protected:
    // Sends the echo to the resolved `address`; ends, sooner or later, in finish().
    virtual void send(const QHostAddress& address, const QByteArray& payload, std::chrono::milliseconds timeout) = 0;
    // Lets go of the pending echo's socket or program, if any.
    virtual void release() = 0;
    // Ends the pending echo with `outcome`.
    void finish(EchoOutcome outcome);

private:
    std::uint64_t echo_ = 0; // numbers the echoes, so a late lookup of a replaced one is dropped
};

// Whether this process may open an ICMP datagram socket.
[[nodiscard]] bool datagram_echo_allowed();

// The pinger of this system: an ICMP datagram socket where the system allows one,
// otherwise the system's ping program.
std::unique_ptr<Pinger> make_system_pinger();

} // namespace tessaril
