#pragma once
// The device check's side on its own thread: runs the check engine over a UDP
// socket. A datagram goes to the engine as it arrives; the timer tells it when
// the wait it asked for has passed.

#include "core/bacnet/device_check_engine.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QTimer>

#include <optional>

class QUdpSocket;

namespace tessaril {

class DeviceCheckRunner : public QObject {
    Q_OBJECT
public:
    DeviceCheckRunner();

    // Opens the socket and starts a check of `target`.
    void start(const bacnet::CheckTarget& target, const bacnet::CheckTiming& timing);
    // Ends the check at once.
    void stop();

signals:
    void progress(tessaril::bacnet::CheckProgress progress);
    void finished(tessaril::bacnet::CheckOutcome outcome);

private:
    void run(std::vector<bacnet::CheckAction> actions);
    void receive();
    void time_out();
    void send(const bacnet::Bytes& datagram);
    void finish();
    std::uint32_t now() const;

    std::optional<bacnet::DeviceCheckEngine> engine_;
    QUdpSocket* socket_ = nullptr;
    QTimer timer_; // a child, so that it moves to the worker's thread with the runner
    QElapsedTimer clock_;
    QHostAddress target_;
    quint16 target_port_ = 0;
};

} // namespace tessaril
