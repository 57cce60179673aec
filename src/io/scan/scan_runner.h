#pragma once
// The scan worker's side on its own thread: runs the wired-scan engine over a UDP
// socket. A step runs as soon as the last one asked for no wait, when a datagram
// from the converter arrives while the engine waits for a reply, or when the
// pause or time-out it asked for has passed. An abort cuts a pause or wait short.

#include "core/scan/wired_scan_engine.h"
#include "io/scan/scan_clock.h"
#include "io/scan/scan_shared.h"
#include "io/scan/scan_start.h"

#include <QHostAddress>
#include <QObject>
#include <QTimer>

#include <deque>
#include <expected>
#include <optional>

class QUdpSocket;

namespace tessaril {

class ScanRunner : public QObject {
    Q_OBJECT
public:
    explicit ScanRunner(ScanShared& shared);

    // Opens the socket and starts a scan; its first step follows at once.
    [[nodiscard]] std::expected<void, StartError> start(const ScanSettings& settings);
    // Asks the scan to stop after the current meter or digit.
    void stop();
    // Asks the scan to end at once, through its closing sequence.
    void abort();
    // Ends the thread once no scan runs: at once when idle, else after aborting the
    // scan and letting it switch analyzer mode off.
    void quit_when_idle();

signals:
    void notice(tessaril::NoticeKind kind, quint32 number, bool found,
                tessaril::ScanKind scan_kind);
    // The scan asks a new address, or has come further.
    void progressed(tessaril::ScanProgress progress);
    void failed(const QString& reason);
    void ended(tessaril::ScanResult result);

private:
    // What the runner waits for before the next step.
    enum class Pace {
        Idle,     // no scan
        Stepping, // nothing: the next step runs as soon as events allow
        Pausing,  // the end of a pause, then the rest of the step's actions
        Waiting,  // a reply from the converter, or the time-out
    };

    [[nodiscard]] std::expected<void, QString> open_socket(quint16 local_port);
    void step();
    void resume();
    void run_actions();
    void schedule_next();
    void finish();
    void send(const std::vector<std::uint8_t>& bytes);
    void receive();
    [[nodiscard]] bool from_converter(const QHostAddress& sender, quint16 port) const;
    void close_socket();

    ScanShared& shared_;
    QUdpSocket* socket_ = nullptr;
    QTimer timer_; // a child, so that it moves to the worker's thread with the runner
    std::deque<ScanAction> pending_;
    Pace pace_ = Pace::Idle;
    ScanClock clock_;
    QHostAddress converter_;
    quint16 converter_port_ = kGatewayPort;
    std::optional<ScanProgress> progress_; // the last progress reported
    QString failure_; // the first failed send of this scan
    bool quit_when_idle_ = false;
};

} // namespace tessaril
