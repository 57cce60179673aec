/*
 * Resolves the host to an IPv4 address before the subclass sends, and funnels every end through
 * finish. It also chooses the pinger the system allows.
 */
#include "io/device_update/system_pinger.h"

#include "io/common/io_log.h"
#include "io/device_update/icmp_socket_pinger.h"
#include "io/device_update/ping_program_pinger.h"

#include <QHostInfo>

namespace tessaril {
namespace {

std::string unresolved(const QString& host)
{
    return "cannot resolve the address \"" + host.toStdString() + "\"";
}

} // namespace

void SystemPinger::echo(const QString& host, const QByteArray& payload, std::chrono::milliseconds timeout)
{
    // Letting go of the previous socket or program first is what makes a new echo replace the
    // pending one.
    release();
    const auto echo = ++echo_;
    const auto name = host.trimmed();
    QHostAddress address;
    // A literal IPv4 address skips the lookup; any other text, an IPv6 literal included, goes to
    // the lookup.
    if (address.setAddress(name) && address.protocol() == QAbstractSocket::IPv4Protocol)
        return send(address, payload, timeout);
    if (name.isEmpty())
        return finish(std::unexpected(unresolved(host)));
    QHostInfo::lookupHost(name, this, [=, this](const QHostInfo& info) {
        if (echo != echo_)
            return;
        // The first IPv4 address found is used; a host with only IPv6 addresses counts as
        // unresolved.
        for (const auto& found : info.addresses())
            if (found.protocol() == QAbstractSocket::IPv4Protocol)
                return send(found, payload, timeout);
        finish(std::unexpected(unresolved(host)));
    });
}

void SystemPinger::finish(EchoOutcome outcome)
{
    // The pending socket or program is let go before the answer is queued.
    release();
    if (!outcome)
        qCWarning(lcNetwork) << "echo failed:" << QString::fromStdString(outcome.error());
    answer_later(std::move(outcome));
}

bool datagram_echo_allowed()
{
#ifdef _WIN32
    return false;
#else
    return IcmpSocketPinger::allowed();
#endif
}

std::unique_ptr<Pinger> make_system_pinger()
{
#ifndef _WIN32
    // Prefers the ICMP socket; the ping program is the fallback.
    if (IcmpSocketPinger::allowed())
        return std::make_unique<IcmpSocketPinger>();
#endif
    return std::make_unique<PingProgramPinger>();
}

} // namespace tessaril
