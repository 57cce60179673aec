/*
 * Drives a bacnet::DeviceCheckEngine from Qt events. start creates the engine, binds a UDP socket
 * and runs the engine's first actions. Each arriving datagram, each timer expiry and each stop
 * call is handed to the engine, and run carries out the actions it returns, in order: sending a
 * datagram, arming the single-shot timer, reporting progress or ending the check. All times given
 * to the engine are milliseconds since start, read from clock_.
 */
#include "io/bacnet/device_check_runner.h"

#include "core/scan/hex_text.h"
#include "io/common/io_log.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

namespace tessaril {
namespace {

QHostAddress host_of(const std::array<std::uint8_t, 4>& o)
{
    return QHostAddress(static_cast<quint32>(o[0] << 24 | o[1] << 16 | o[2] << 8 | o[3]));
}

bacnet::Endpoint endpoint_of(const QHostAddress& address, quint16 port)
{
    bool ipv4 = false;
    const quint32 a = address.toIPv4Address(&ipv4);
    // A sender that is not IPv4 reaches the engine as an all-zero address with port 0.
    if (!ipv4)
        return {{}, 0};
    return {{static_cast<std::uint8_t>(a >> 24), static_cast<std::uint8_t>(a >> 16), static_cast<std::uint8_t>(a >> 8),
             static_cast<std::uint8_t>(a)},
            port};
}

} // namespace

DeviceCheckRunner::DeviceCheckRunner() : timer_(this)
{
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &DeviceCheckRunner::time_out);
}

std::uint32_t DeviceCheckRunner::now() const
{
    return static_cast<std::uint32_t>(clock_.elapsed());
}

void DeviceCheckRunner::start(const bacnet::CheckTarget& target, const bacnet::CheckTiming& timing)
{
    // Replaces any engine left from an earlier check, so ended() and the outcome always refer to
    // the latest target.
    engine_.emplace(target, timing);
    target_ = host_of(target.endpoint.ip);
    target_port_ = target.endpoint.port;
    clock_.start();
    socket_ = new QUdpSocket(this);
    // Any free port: the device answers to the port a request came from.
    if (!socket_->bind(QHostAddress(QHostAddress::AnyIPv4), 0)) {
        const auto reason = QStringLiteral("cannot open a UDP socket: %1").arg(socket_->errorString());
        qCWarning(lcUdp).noquote() << reason;
        (void)engine_->start(now());
        (void)engine_->send_failed(reason.toStdString());
        // When the bind fails, the engine is still started and told of the failure first, so that
        // finish reports that reason as the outcome.
        finish();
        return;
    }
    connect(socket_, &QUdpSocket::readyRead, this, &DeviceCheckRunner::receive);
    run(engine_->start(now()));
}

void DeviceCheckRunner::stop()
{
    if (engine_ && !engine_->ended())
        run(engine_->stop());
}

void DeviceCheckRunner::run(std::vector<bacnet::CheckAction> actions)
{
    for (auto& action : actions) {
        if (const auto* request = std::get_if<bacnet::SendRequest>(&action)) {
            send(request->datagram);
        } else if (const auto* wait = std::get_if<bacnet::AwaitReply>(&action)) {
            // The subtraction is done on unsigned values and then read as signed, so a deadline
            // already passed yields a negative wait. For example, until 1000 and now 1005 gives
            // -5, which is clamped to 0 so the timer fires at once.
            const auto ahead = static_cast<std::int32_t>(wait->until - now());
            timer_.start(std::max(ahead, 0));
        } else if (const auto* p = std::get_if<bacnet::CheckProgress>(&action)) {
            emit progress(*p);
        } else {
            finish();
        }
    }
}

void DeviceCheckRunner::send(const bacnet::Bytes& datagram)
{
    const auto size = static_cast<qint64>(datagram.size());
    const auto sent = socket_->writeDatagram(reinterpret_cast<const char*>(datagram.data()), size, target_, target_port_);
    if (sent == size) {
        qCDebug(lcUdp).noquote() << "->" << target_.toString() << hex_bytes_text(datagram).c_str();
        return;
    }
    const auto reason = QStringLiteral("cannot send to %1:%2: %3")
                            .arg(target_.toString())
                            .arg(target_port_)
                            .arg(socket_->errorString());
    qCWarning(lcUdp).noquote() << reason;
    // Sending and waiting go on from here only through the actions the failure returns.
    QMetaObject::invokeMethod(this, [this, reason] { run(engine_->send_failed(reason.toStdString())); },
                              Qt::QueuedConnection);
}

void DeviceCheckRunner::receive()
{
    // socket_ is tested on every pass because an action run inside the loop can call finish, which
    // sets it to null.
    while (socket_ && socket_->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket_->receiveDatagram();
        const QByteArray data = datagram.data();
        const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(data.constData()),
                                                  static_cast<std::size_t>(data.size()));
        qCDebug(lcUdp).noquote() << "<-" << datagram.senderAddress().toString() << hex_bytes_text(bytes).c_str();
        // Datagrams that arrive after the end are still logged but no longer reach the engine.
        if (!engine_ || engine_->ended())
            return;
        // The pending wait is cancelled before the engine sees the reply, and any new wait comes
        // back as an AwaitReply action.
        timer_.stop();
        run(engine_->datagram(bytes, endpoint_of(datagram.senderAddress(), static_cast<quint16>(datagram.senderPort())),
                              now()));
    }
}

void DeviceCheckRunner::time_out()
{
    if (engine_ && !engine_->ended())
        run(engine_->time_passed(now()));
}

void DeviceCheckRunner::finish()
{
    timer_.stop();
    if (socket_) {
        socket_->close();
        socket_->deleteLater();
        socket_ = nullptr;
    }
    // engine_ always holds a value here, because start emplaces it before any path that reaches
    // finish.
    emit finished({engine_->failure(), engine_->reading(), engine_->requests()});
}

} // namespace tessaril
