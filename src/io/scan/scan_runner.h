#pragma once
// The scan worker's side on its own thread: runs the wired-scan engine one step at
// a time in real time, carries out its actions on a UDP socket and hands each
// datagram from the converter to it whole.

#include "core/scan/wired_scan_engine.h"
#include "io/scan/scan_shared.h"

#include <QObject>
#include <QTimer>

#include <deque>

class QUdpSocket;

namespace tessaril {

class ScanRunner : public QObject {
    Q_OBJECT
public:
    explicit ScanRunner(ScanShared& shared);

    // Opens the socket and runs the first step of a started scan.
    void begin();

signals:
    void notice(int kind, quint32 number, int found, int scan_kind);
    void ended(int result);

private:
    void step();
    void resume();
    void run_actions();
    void send(const std::vector<std::uint8_t>& bytes);
    void receive();
    void close_socket();

    ScanShared& shared_;
    QUdpSocket* socket_ = nullptr;
    QTimer timer_; // a child, so that it moves to the worker's thread with the runner
    std::deque<ScanAction> pending_;
};

// The 32-bit millisecond tick count the engine's time-outs are measured in.
std::uint32_t scan_tick();

} // namespace tessaril
