#pragma once
// The device check worker: owns a thread on which the check of one converter
// runs over BACnet/IP, and reports to the thread that created it through queued
// signals, in order: progress, then the end with the reading or the reason.
// Destroying the worker stops a check and joins the thread.

#include "core/bacnet/device_check_engine.h"

#include <QObject>
#include <QThread>

#include <atomic>

namespace tessaril {

class DeviceCheckRunner;

class DeviceCheckWorker : public QObject {
    Q_OBJECT
public:
    explicit DeviceCheckWorker(QObject* parent = nullptr);
    ~DeviceCheckWorker() override;

    // Starts a check of `target`; false, with nothing started, while one runs.
    [[nodiscard]] bool start(const bacnet::CheckTarget& target, const bacnet::CheckTiming& timing = {});
    // Ends the running check; `finished` follows with the reason Stopped.
    void stop();
    // From a successful start until `finished` has been sent.
    bool running() const { return running_.load(); }

signals:
    void progress(tessaril::bacnet::CheckProgress progress);
    void finished(tessaril::bacnet::CheckOutcome outcome);

private:
    QThread thread_;
    DeviceCheckRunner* runner_ = nullptr;
    std::atomic<bool> running_{false};
};

} // namespace tessaril
