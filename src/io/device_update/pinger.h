#pragma once
// ICMP echo to the converter, one echo at a time, answered later through a
// signal. The Ethernet dialog's ping test runs on this interface, so a test can
// give it a pinger that answers as it likes.

#include "core/device_update/ping_test.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>

namespace tessaril {

class Pinger : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Sends one echo carrying `payload` to the IPv4 `host` (an address or a name)
    // and waits up to `timeout` for the reply. `answered` follows once, queued,
    // never from inside this call. A new echo replaces one still pending, which
    // then gets no answer.
    virtual void echo(const QString& host, const QByteArray& payload, std::chrono::milliseconds timeout) = 0;

signals:
    void answered(const tessaril::EchoOutcome& outcome);

protected:
    // Emits `answered` with `outcome` from the event loop.
    void answer_later(EchoOutcome outcome);
    // Finds the IPv4 address of `host` (at once for an address, through a lookup for
    // a name) and hands it, or why it cannot be found, to `then`.
    void resolve(const QString& host, std::function<void(std::expected<QHostAddress, std::string>)> then);
    // Starts a new echo: earlier echoes' late events see a different number.
    std::uint64_t next_echo() { return ++echo_; }
    bool current(std::uint64_t echo) const { return echo == echo_; }

private:
    std::uint64_t echo_ = 0;
};

// Whether this process may open an ICMP datagram socket.
[[nodiscard]] bool datagram_echo_allowed();

// The pinger of this system: an ICMP datagram socket where the system allows one,
// otherwise the system's ping program.
std::unique_ptr<Pinger> make_system_pinger();

} // namespace tessaril
