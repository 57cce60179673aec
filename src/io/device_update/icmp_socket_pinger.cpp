/*
 * Sends one echo through a non-blocking ICMP datagram socket without blocking the event loop. send
 * opens the socket, sends the echo with the next sequence number, and then waits on a
 * QSocketNotifier for the reply and on a single-shot timer for the timeout. Either path ends in
 * finish, inherited from SystemPinger, with the number of reply data bytes or with nothing.
 * release stops the timer and frees the notifier and the socket, and the destructor calls it.
 */
#include "io/device_update/icmp_socket_pinger.h"

#ifndef _WIN32

#include "io/common/io_log.h"

#include <QSocketNotifier>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tessaril {
namespace {

int open_datagram_socket()
{
    return ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_ICMP);
}

} // namespace

IcmpSocketPinger::IcmpSocketPinger(QObject* parent) : SystemPinger(parent)
{
    timeout_.setSingleShot(true);
    // When the timer runs out first, the echo is reported as unanswered.
    connect(&timeout_, &QTimer::timeout, this, [this] { finish(std::optional<int>{}); });
}

IcmpSocketPinger::~IcmpSocketPinger()
{
    release();
}

bool IcmpSocketPinger::allowed()
{
    const int fd = open_datagram_socket();
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

void IcmpSocketPinger::send(const QHostAddress& address, const QByteArray& payload, std::chrono::milliseconds timeout)
{
    socket_ = open_datagram_socket();
    if (socket_ < 0)
        return finish(std::unexpected(std::string("cannot open an ICMP socket: ") + std::strerror(errno)));
    // The system fills in the identifier and the checksum of datagram echoes.
    QByteArray packet(sizeof(icmphdr), '\0');
    auto* header = reinterpret_cast<icmphdr*>(packet.data());
    header->type = ICMP_ECHO;
    // Each send uses a new sequence number, and receive accepts only a reply carrying it.
    header->un.echo.sequence = htons(++sequence_);
    packet += payload;
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = htonl(address.toIPv4Address());
    if (::sendto(socket_, packet.constData(), static_cast<size_t>(packet.size()), 0,
                 reinterpret_cast<const sockaddr*>(&target), sizeof target) < 0)
        return finish(std::unexpected("cannot send an echo to " + address.toString().toStdString() + ": "
                                      + std::strerror(errno)));
    qCDebug(lcNetwork) << "echo" << sequence_ << "sent to" << address.toString();
    // The notifier is created only after the send succeeds, so a failed send never waits for a
    // reply.
    notifier_ = new QSocketNotifier(socket_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &IcmpSocketPinger::receive);
    timeout_.start(timeout);
}

void IcmpSocketPinger::receive()
{
    char reply[2048];
    for (;;) {
        // The socket is non-blocking, so recv fails once nothing is queued. Replies with another
        // sequence are read and skipped until then.
        const auto count = ::recv(socket_, reply, sizeof reply, 0);
        if (count < 0)
            return; // nothing more waiting
        const auto* answer = reinterpret_cast<const icmphdr*>(reply);
        if (count >= static_cast<ssize_t>(sizeof(icmphdr)) && answer->type == ICMP_ECHOREPLY
            && ntohs(answer->un.echo.sequence) == sequence_)
            return finish(std::optional<int>(static_cast<int>(count - static_cast<ssize_t>(sizeof(icmphdr)))));
    }
}

void IcmpSocketPinger::release()
{
    timeout_.stop();
    // The notifier is removed before the descriptor it watches is closed.
    delete notifier_;
    notifier_ = nullptr;
    if (socket_ >= 0)
        ::close(socket_);
    // Setting -1 marks that no socket is open, so calling release again does not close anything
    // twice.
    socket_ = -1;
}

} // namespace tessaril

#endif
