/*
 * Sends one ICMP echo to an IPv4 host, either through an unprivileged ICMP datagram socket or by
 * running the system ping program. icmp_echo first resolves the host, then picks the method and
 * calls echo_with_socket or echo_with_program. ping_test wraps icmp_echo in a PingPort whose waits
 * keep handling window events, and hands it to run_ping_test.
 */
#include "io/device_update/icmp_echo.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QProcess>
#include <QThread>

#include <cmath>

#ifndef _WIN32
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace tessaril {
namespace {

using Echo = std::expected<std::optional<int>, std::string>;

// Time the ping program may take beyond the echo's own time-out.
constexpr int kProgramSlackMs = 5000;

std::expected<QHostAddress, std::string> resolve(const QString& host)
{
    QHostAddress address;
    // An IPv4 literal is used without a lookup; anything else, including an IPv6 literal, goes
    // through name resolution.
    if (address.setAddress(host.trimmed()) && address.protocol() == QAbstractSocket::IPv4Protocol)
        return address;
    // This lookup blocks, and the first IPv4 address it returns is the one used.
    const auto info = QHostInfo::fromName(host.trimmed());
    for (const auto& found : info.addresses())
        if (found.protocol() == QAbstractSocket::IPv4Protocol)
            return found;
    return std::unexpected("cannot resolve the address \"" + host.toStdString() + "\"");
}

Echo echo_with_program(const QHostAddress& address, const QByteArray& payload, std::chrono::milliseconds timeout)
{
    QProcess ping;
#ifdef _WIN32
    // On Windows, -w takes milliseconds and -l takes the payload size.
    const QStringList arguments{"-n", "1", "-w", QString::number(timeout.count()), "-l",
                                QString::number(payload.size()), address.toString()};
#else
    // Here -W takes whole seconds, so the timeout is rounded up with a floor of 1: 1500 ms gives 2
    // and 200 ms gives 1.
    const auto seconds = std::max<long long>(1, (timeout.count() + 999) / 1000);
    const QStringList arguments{"-n", "-c", "1", "-W", QString::number(seconds), "-s",
                                QString::number(payload.size()), address.toString()};
#endif
    ping.setProcessChannelMode(QProcess::MergedChannels);
    ping.start(QStringLiteral("ping"), arguments);
    if (!ping.waitForStarted())
        return std::unexpected("cannot start the ping program: " + ping.errorString().toStdString());
    // The program gets the echo timeout plus kProgramSlackMs. A run that overruns this is killed
    // and counted as no reply rather than as an error.
    if (!ping.waitForFinished(static_cast<int>(timeout.count()) + kProgramSlackMs)) {
        ping.kill();
        ping.waitForFinished();
        return std::optional<int>{};
    }
    // Only a real echo reply carries a TTL; "unreachable" answers from a router do not.
    const auto output = QString::fromLocal8Bit(ping.readAll());
    // On success this reports the size of the payload that was sent, not a size read from the
    // reply.
    if (ping.exitCode() == 0 && output.contains(QStringLiteral("ttl="), Qt::CaseInsensitive))
        return std::optional<int>(static_cast<int>(payload.size()));
    return std::optional<int>{};
}

#ifndef _WIN32

int open_datagram_socket()
{
    return ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
}

Echo echo_with_socket(const QHostAddress& address, const QByteArray& payload, std::chrono::milliseconds timeout)
{
    const int fd = open_datagram_socket();
    if (fd < 0)
        return std::unexpected(std::string("cannot open an ICMP socket: ") + std::strerror(errno));
    // The counter is shared by every call and goes up once per echo, wrapping to 0 after 65535.
    static std::uint16_t sequence = 0;
    const auto our_sequence = ++sequence;
    // The system fills in the identifier and the checksum of datagram echoes.
    QByteArray packet(sizeof(icmphdr), '\0');
    auto* header = reinterpret_cast<icmphdr*>(packet.data());
    header->type = ICMP_ECHO;
    header->un.echo.sequence = htons(our_sequence);
    packet += payload;
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = htonl(address.toIPv4Address());
    if (::sendto(fd, packet.constData(), static_cast<size_t>(packet.size()), 0,
                 reinterpret_cast<const sockaddr*>(&target), sizeof target) < 0) {
        const std::string error = std::strerror(errno);
        ::close(fd);
        return std::unexpected("cannot send an echo to " + address.toString().toStdString() + ": " + error);
    }
    QDeadlineTimer deadline(timeout.count());
    std::optional<int> received;
    char reply[2048];
    while (!received && !deadline.hasExpired()) {
        pollfd wait{fd, POLLIN, 0};
        // When poll times out or fails, the loop only checks the deadline again. Replies that
        // carry another sequence number are read and dropped.
        if (::poll(&wait, 1, static_cast<int>(deadline.remainingTime())) <= 0)
            continue;
        const auto count = ::recv(fd, reply, sizeof reply, 0);
        const auto* answer = reinterpret_cast<const icmphdr*>(reply);
        if (count >= static_cast<ssize_t>(sizeof(icmphdr)) && answer->type == ICMP_ECHOREPLY
            && ntohs(answer->un.echo.sequence) == our_sequence)
            received = static_cast<int>(count - static_cast<ssize_t>(sizeof(icmphdr)));
    }
    ::close(fd);
    return received;
}

#endif

// PingPort over icmp_echo, with waits that keep processing window events.
class SystemPingPort final : public PingPort {
public:
    // Starting the clock here makes now() count milliseconds from the creation of the port.
    SystemPingPort() { clock_.start(); }

    std::expected<std::optional<int>, std::string> echo(const std::string& host, std::string_view payload,
                                                        std::chrono::milliseconds timeout) override
    {
        return icmp_echo(QString::fromStdString(host), QByteArray(payload.data(), static_cast<qsizetype>(payload.size())),
                         timeout);
    }
    std::chrono::milliseconds now() override { return std::chrono::milliseconds(clock_.elapsed()); }
    // Events are processed once before the sleep, so the window stays responsive only between
    // steps.
    void wait(std::chrono::milliseconds time) override
    {
        QCoreApplication::processEvents();
        QThread::msleep(static_cast<unsigned long>(time.count()));
    }

private:
    QElapsedTimer clock_;
};

} // namespace

bool datagram_echo_allowed()
{
#ifdef _WIN32
    return false;
#else
    // Probes by opening a socket and closing it right away.
    const int fd = open_datagram_socket();
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
#endif
}

Echo icmp_echo(const QString& host, const QByteArray& payload, std::chrono::milliseconds timeout, EchoMethod method)
{
    const auto address = resolve(host);
    if (!address)
        return std::unexpected(address.error());
    // Automatic is resolved again on every call, so each echo probes for the socket.
    if (method == EchoMethod::Automatic)
        method = datagram_echo_allowed() ? EchoMethod::DatagramSocket : EchoMethod::PingProgram;
#ifndef _WIN32
    if (method == EchoMethod::DatagramSocket)
        return echo_with_socket(*address, payload, timeout);
#else
    // On Windows, asking for the datagram socket explicitly is an error; only Automatic falls back
    // to the program.
    if (method == EchoMethod::DatagramSocket)
        return std::unexpected("ICMP datagram sockets are not available on this system");
#endif
    return echo_with_program(*address, payload, timeout);
}

PingResult ping_test(const QString& host)
{
    SystemPingPort port;
    // run_ping_test decides what to send and when; this port only carries out echoes, reads the
    // time and waits.
    return run_ping_test(port, host.toStdString());
}

} // namespace tessaril
