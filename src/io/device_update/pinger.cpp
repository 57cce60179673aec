#include "io/device_update/pinger.h"

#include "io/device_update/icmp_socket_pinger.h"
#include "io/device_update/ping_program_pinger.h"

#include <QHostInfo>

namespace tessaril {
namespace {

std::expected<QHostAddress, std::string> first_ipv4(const QHostInfo& info, const QString& host)
{
    for (const auto& found : info.addresses())
        if (found.protocol() == QAbstractSocket::IPv4Protocol)
            return found;
    return std::unexpected("cannot resolve the address \"" + host.toStdString() + "\"");
}

} // namespace

void Pinger::answer_later(EchoOutcome outcome)
{
    QMetaObject::invokeMethod(
        this, [this, outcome = std::move(outcome)] { emit answered(outcome); }, Qt::QueuedConnection);
}

void Pinger::resolve(const QString& host, std::function<void(std::expected<QHostAddress, std::string>)> then)
{
    const auto name = host.trimmed();
    QHostAddress address;
    if (address.setAddress(name) && address.protocol() == QAbstractSocket::IPv4Protocol)
        return then(address);
    if (name.isEmpty())
        return then(std::unexpected("cannot resolve the address \"" + host.toStdString() + "\""));
    QHostInfo::lookupHost(name, this, [host, then = std::move(then)](const QHostInfo& info) {
        then(first_ipv4(info, host));
    });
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
    if (IcmpSocketPinger::allowed())
        return std::make_unique<IcmpSocketPinger>();
#endif
    return std::make_unique<PingProgramPinger>();
}

} // namespace tessaril
