#include "io/scan/scan_runner.h"

#include "core/scan/gateway.h"

#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QVariant>

#include <chrono>

namespace tessaril {
namespace {

// Pause between two steps of the state machine.
constexpr int kStepPause = 40;
constexpr int kReceiveBuffer = 8192;

} // namespace

std::uint32_t scan_tick()
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

ScanRunner::ScanRunner(ScanShared& shared) : shared_(shared), timer_(this)
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &ScanRunner::resume);
}

void ScanRunner::begin()
{
    close_socket();
    socket_ = new QUdpSocket(this);
    connect(socket_, &QUdpSocket::readyRead, this, &ScanRunner::receive);
    socket_->bind(QHostAddress(QHostAddress::AnyIPv4), 0);
    socket_->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, QVariant(kReceiveBuffer));
    pending_.clear();
    step();
}

void ScanRunner::step()
{
    std::vector<ScanAction> actions;
    {
        std::lock_guard lock(shared_.mutex);
        if (shared_.abort.exchange(false))
            shared_.engine.Abort_Scan();
        if (shared_.stop.load())
            shared_.engine.Stop_Scan();
        actions = shared_.engine.Scan_Decode(scan_tick());
        shared_.result = shared_.engine.Result();
    }
    pending_.assign(std::make_move_iterator(actions.begin()),
                    std::make_move_iterator(actions.end()));
    run_actions();
}

void ScanRunner::resume()
{
    if (pending_.empty())
        step();
    else
        run_actions();
}

void ScanRunner::run_actions()
{
    while (!pending_.empty()) {
        auto action = std::move(pending_.front());
        pending_.pop_front();
        if (const auto* sleep = std::get_if<SleepFor>(&action)) {
            timer_.start(static_cast<int>(sleep->ms));
            return;
        }
        if (const auto* datagram = std::get_if<SendDatagram>(&action))
            send(datagram->bytes);
        else if (const auto* n = std::get_if<ScanNotice>(&action))
            emit notice(n->kind, n->number, n->found, n->scan_kind);
        else
            close_socket();
    }
    bool running = false;
    {
        std::lock_guard lock(shared_.mutex);
        running = shared_.engine.InScan();
    }
    if (running) {
        timer_.start(kStepPause);
        return;
    }
    shared_.in_scan = false;
    emit ended(shared_.result.load());
}

void ScanRunner::send(const std::vector<std::uint8_t>& bytes)
{
    QHostAddress converter;
    quint16 port = 0;
    {
        std::lock_guard lock(shared_.mutex);
        converter = shared_.converter;
        port = shared_.port;
    }
    if (socket_)
        socket_->writeDatagram(reinterpret_cast<const char*>(bytes.data()),
                               static_cast<qint64>(bytes.size()), converter, port);
    std::lock_guard lock(shared_.mutex);
    shared_.engine.Request_Sent(scan_tick());
}

void ScanRunner::receive()
{
    while (socket_ && socket_->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket_->receiveDatagram();
        const QByteArray data = datagram.data();
        std::lock_guard lock(shared_.mutex);
        const bool from_converter =
            datagram.senderPort() == shared_.port &&
            datagram.senderAddress().isEqual(shared_.converter,
                                             QHostAddress::ConvertV4MappedToIPv4);
        // Anything not from the converter, or longer than a reply can be, is dropped.
        if (!from_converter || static_cast<std::size_t>(data.size()) > kAnswerCapacity)
            continue;
        shared_.engine.Datagram_Arrived(
            {reinterpret_cast<const std::uint8_t*>(data.constData()),
             static_cast<std::size_t>(data.size())});
    }
}

void ScanRunner::close_socket()
{
    if (!socket_)
        return;
    socket_->close();
    socket_->deleteLater();
    socket_ = nullptr;
}

} // namespace tessaril
