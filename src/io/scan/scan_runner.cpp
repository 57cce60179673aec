/*
 * Drives the shared wired-scan engine from a Qt event loop over a UDP socket. start() opens the
 * socket, starts the engine under the lock and arms a zero timer. Each step asks the engine for
 * actions at the current tick, publishes its result and progress, and plays the actions in order.
 * A sleep action parks the rest of the queue on the single-shot timer until resume(). Once the
 * queue is empty, schedule_next() either arms the timer for the engine's wait deadline or finishes
 * when the engine no longer scans. Replies arrive through receive() and cut a wait short, and
 * every engine call holds shared_.mutex.
 */
#include "io/scan/scan_runner.h"

#include "core/scan/hex_text.h"
#include "io/common/io_log.h"

#include <QNetworkDatagram>
#include <QThread>
#include <QUdpSocket>
#include <QVariant>

namespace tessaril {
namespace {

// The longest datagram taken from the socket: longer than any reply of the
// converter (a longer one is cut here and then dropped as no reply).
constexpr qint64 kLargestDatagram = 8192;
// The socket's kernel buffer holds what other hosts send to the scan's port
// besides the converter's replies, so that a reply behind a burst of them is
// not dropped.
constexpr int kReceiveBuffer = 256 * 1024;

// The span points into `data`, so it is valid only while that array lives and is unchanged.
std::span<const std::uint8_t> bytes_of(const QByteArray& data)
{
    return {reinterpret_cast<const std::uint8_t*>(data.constData()),
            static_cast<std::size_t>(data.size())};
}

QHostAddress host_of(const std::optional<std::array<std::uint8_t, 4>>& octets)
{
    // With no converter address from the engine, the runner keeps a null QHostAddress.
    if (!octets)
        return {};
    const auto& o = *octets;
    return QHostAddress(static_cast<quint32>(o[0] << 24 | o[1] << 16 | o[2] << 8 | o[3]));
}

} // namespace

ScanRunner::ScanRunner(ScanShared& shared) : shared_(shared), timer_(this)
{
    // One timer serves steps, pauses and time-outs, so it is single-shot and restarted by hand
    // with each new delay.
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &ScanRunner::resume);
}

std::expected<void, StartError> ScanRunner::start(const ScanSettings& settings)
{
    const StartError busy{StartRefusal::Busy, QStringLiteral("a scan is still running")};
    quint16 local_port = 0;
    double scale = 1.0;
    {
        std::lock_guard lock(shared_.mutex);
        // Either flag refuses a start. in_scan stays set until finish() has reported the last
        // scan's end, and the engine can still be in a scan while closing after an abort.
        if (shared_.in_scan.load() || shared_.engine.InScan())
            return std::unexpected(busy);
        local_port = shared_.local_port;
        converter_port_ = shared_.converter_port;
        scale = shared_.time_scale;
        shared_.engine.Set_Last_Primary(shared_.last_primary);
    }
    // The socket opens outside the lock. If the engine then refuses to start, the socket is closed
    // again so that a refused start leaves no port bound.
    if (auto opened = open_socket(local_port); !opened)
        return std::unexpected(StartError{StartRefusal::NoSocket, opened.error()});
    {
        std::lock_guard lock(shared_.mutex);
        if (!shared_.engine.Start_Scan(settings)) {
            close_socket();
            return std::unexpected(busy);
        }
        converter_ = host_of(shared_.engine.Converter_Address());
        shared_.in_scan = true;
    }
    // The clock gets a fresh origin for each scan, at the scale read under the lock above.
    clock_ = ScanClock(scale);
    progress_.reset();
    // failure_ holds only the first failed send of one scan, so it is cleared for the new one.
    failure_.clear();
    pending_.clear();
    pace_ = Pace::Stepping;
    // A zero delay runs the first step from the event loop, after start() has returned to its
    // caller.
    timer_.start(0);
    return {};
}

std::expected<void, QString> ScanRunner::open_socket(quint16 local_port)
{
    // Any earlier socket is let go first, so the runner never holds two.
    close_socket();
    auto* socket = new QUdpSocket(this);
    // Not shared with another socket: the converter's replies are for this scan alone.
    if (!socket->bind(QHostAddress(QHostAddress::AnyIPv4), local_port,
                      QAbstractSocket::DontShareAddress)) {
        const auto reason = QStringLiteral("cannot open the scan's UDP port %1: %2")
                                .arg(local_port)
                                .arg(socket->errorString());
        qCWarning(lcUdp).noquote() << reason;
        delete socket;
        return std::unexpected(reason);
    }
    socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption,
                            QVariant(kReceiveBuffer));
    // receive() runs from the event loop each time datagrams wait on this socket.
    connect(socket, &QUdpSocket::readyRead, this, &ScanRunner::receive);
    socket_ = socket;
    qCDebug(lcUdp) << "scan socket on UDP port" << socket_->localPort();
    return {};
}

void ScanRunner::stop()
{
    std::lock_guard lock(shared_.mutex);
    shared_.engine.Stop_Scan();
}

void ScanRunner::abort()
{
    {
        std::lock_guard lock(shared_.mutex);
        shared_.engine.Abort_Scan();
        if (!shared_.engine.AbortScan())
            return; // idle, or already closing
    }
    // The request or wait in progress is abandoned.
    if (pace_ == Pace::Pausing || pace_ == Pace::Waiting) {
        timer_.stop();
        pending_.clear();
        // The engine is now aborting. Stepping at once lets it issue its closing sequence instead
        // of sitting out the old pause or time-out. A Stepping runner needs nothing here, since
        // its zero timer is already armed.
        step();
    }
}

void ScanRunner::quit_when_idle()
{
    quit_when_idle_ = true;
    // While a scan runs, the thread quits later, from finish(), once the aborted scan has closed.
    if (pace_ == Pace::Idle)
        thread()->quit();
    else
        abort();
}

void ScanRunner::step()
{
    std::vector<ScanAction> actions;
    std::optional<ScanProgress> progress;
    {
        std::lock_guard lock(shared_.mutex);
        // The actions, result and progress are taken under one lock, so they all come from the
        // same engine state.
        actions = shared_.engine.Scan_Decode(clock_.now());
        shared_.result = shared_.engine.Result();
        progress = shared_.engine.Progress();
    }
    // Progress is emitted only when it differs from the last one reported.
    if (progress && progress != progress_) {
        progress_ = progress;
        emit progressed(*progress);
    }
    // The new actions replace the queue. After a pause the queue is already empty, and abort()
    // clears it before stepping.
    pending_.assign(std::make_move_iterator(actions.begin()),
                    std::make_move_iterator(actions.end()));
    run_actions();
}

void ScanRunner::resume()
{
    // After a pause, the rest of the previous step's actions run before the engine is asked again.
    if (pace_ == Pace::Pausing)
        run_actions();
    else
        step();
}

void ScanRunner::run_actions()
{
    while (!pending_.empty()) {
        auto action = std::move(pending_.front());
        pending_.pop_front();
        // A sleep leaves the actions behind it queued. For example, [send, sleep 5, send] sends
        // once, arms the timer for real(5) ms, and sends the second datagram from resume().
        if (const auto* sleep = std::get_if<SleepFor>(&action)) {
            pace_ = Pace::Pausing;
            timer_.start(clock_.real(sleep->ms));
            return;
        }
        if (const auto* datagram = std::get_if<SendDatagram>(&action))
            send(datagram->bytes);
        else if (const auto* n = std::get_if<ScanNotice>(&action))
            emit notice(n->kind, n->number, n->found, n->scan_kind);
        else
            close_socket();
    }
    schedule_next();
}

void ScanRunner::schedule_next()
{
    bool running = false;
    std::optional<std::uint32_t> until;
    {
        std::lock_guard lock(shared_.mutex);
        running = shared_.engine.InScan();
        until = shared_.engine.Waiting_Until();
    }
    // When the engine no longer scans, the run ends here, and finish() releases the socket and the
    // in_scan flag.
    if (!running) {
        finish();
        return;
    }
    // With a deadline, the runner waits for a reply or the time-out. Without one, the next step
    // runs at once.
    pace_ = until ? Pace::Waiting : Pace::Stepping;
    timer_.start(until ? clock_.until(*until) : std::chrono::milliseconds(0));
}

void ScanRunner::finish()
{
    pace_ = Pace::Idle;
    timer_.stop();
    close_socket();
    const ScanResult result = shared_.result.load();
    shared_.in_scan = false;
    // failed is emitted before ended, so a listener has the reason before it learns the end.
    if (!failure_.isEmpty())
        emit failed(failure_);
    emit ended(result);
    if (quit_when_idle_)
        thread()->quit();
}

void ScanRunner::send(const std::vector<std::uint8_t>& bytes)
{
    const auto size = static_cast<qint64>(bytes.size());
    // Without a socket, the send counts as failed (-1).
    const auto sent = socket_ ? socket_->writeDatagram(reinterpret_cast<const char*>(bytes.data()),
                                                       size, converter_, converter_port_)
                              : -1;
    std::lock_guard lock(shared_.mutex);
    // Only a datagram written whole counts as sent. The engine is then given the tick it went out
    // at.
    if (sent == size) {
        qCDebug(lcUdp).noquote() << "->" << converter_.toString() << hex_bytes_text(bytes).c_str();
        shared_.engine.Request_Sent(clock_.now());
        return;
    }
    const auto reason = QStringLiteral("cannot send to %1:%2: %3")
                            .arg(converter_.toString())
                            .arg(converter_port_)
                            .arg(socket_ ? socket_->errorString() : QStringLiteral("no socket"));
    qCWarning(lcUdp).noquote() << reason;
    if (failure_.isEmpty())
        failure_ = reason;
    // The engine learns of every failed send, even though only the first reason is kept.
    shared_.engine.Send_Failed();
}

void ScanRunner::receive()
{
    // Each datagram replaces the one before, as on the converter's side of the line:
    // the step that follows looks at the last of those that have arrived.
    bool arrived = false;
    while (socket_ && socket_->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket_->receiveDatagram(kLargestDatagram);
        const QByteArray data = datagram.data();
        const auto sender = datagram.senderAddress();
        // Datagrams not from the converter's address and port never reach the engine.
        if (!from_converter(sender, static_cast<quint16>(datagram.senderPort()))) {
            qCDebug(lcUdp).noquote() << "dropped a datagram from" << sender.toString() << "port"
                                     << datagram.senderPort();
            continue;
        }
        bool taken = false;
        {
            std::lock_guard lock(shared_.mutex);
            // The engine decides whether a datagram is taken. One it refuses is logged and
            // skipped, and does not count as arrived.
            taken = shared_.engine.Datagram_Arrived(bytes_of(data));
        }
        if (!taken) {
            qCDebug(lcUdp) << "dropped a datagram of" << data.size()
                           << "bytes, longer than any reply";
            continue;
        }
        qCDebug(lcUdp).noquote() << "<-" << sender.toString()
                                 << hex_bytes_text(bytes_of(data)).c_str();
        arrived = true;
    }
    // Only a wait is cut short. During a pause or a pending step, the arrival is left for the next
    // scheduled step to see.
    if (arrived && pace_ == Pace::Waiting) {
        timer_.stop();
        step();
    }
}

bool ScanRunner::from_converter(const QHostAddress& sender, quint16 port) const
{
    // ConvertV4MappedToIPv4 makes an IPv4-mapped IPv6 sender equal to the plain IPv4 converter
    // address.
    return port == converter_port_ &&
           sender.isEqual(converter_, QHostAddress::ConvertV4MappedToIPv4);
}

void ScanRunner::close_socket()
{
    if (!socket_)
        return;
    socket_->close();
    // deleteLater is used because close_socket can be reached from inside receive(), through
    // step(), while the socket's readyRead is still being handled. Nulling socket_ ends that loop.
    socket_->deleteLater();
    socket_ = nullptr;
}

} // namespace tessaril
