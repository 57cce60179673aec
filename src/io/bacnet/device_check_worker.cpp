/*
 * Keeps a DeviceCheckRunner on its own thread and hands start and stop to it as queued calls, so
 * the runner's socket and timer are used only on that thread. The runner's signals come back
 * queued to this object's thread. running_ is set by start and cleared just before finished is
 * passed on.
 */
#include "io/bacnet/device_check_worker.h"

#include "io/bacnet/device_check_runner.h"

namespace tessaril {

DeviceCheckWorker::DeviceCheckWorker(QObject* parent) : QObject(parent)
{
    thread_.setObjectName("DeviceCheck");
    runner_ = new DeviceCheckRunner;
    runner_->moveToThread(&thread_);
    // The runner is deleted on its own thread once that thread's event loop ends.
    connect(&thread_, &QThread::finished, runner_, &QObject::deleteLater);
    connect(runner_, &DeviceCheckRunner::progress, this, &DeviceCheckWorker::progress, Qt::QueuedConnection);
    // The worker is idle again before the end is reported.
    connect(
        runner_, &DeviceCheckRunner::finished, this,
        [this](const bacnet::CheckOutcome& outcome) {
            running_ = false;
            emit finished(outcome);
        },
        Qt::QueuedConnection);
    thread_.start();
}

DeviceCheckWorker::~DeviceCheckWorker()
{
    // Blocks until stop has run on the worker thread, so a running check ends before the thread is
    // told to quit.
    QMetaObject::invokeMethod(runner_, &DeviceCheckRunner::stop, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

bool DeviceCheckWorker::start(const bacnet::CheckTarget& target, const bacnet::CheckTiming& timing)
{
    // exchange lets only one of several overlapping calls see false and go on.
    if (running_.exchange(true))
        return false;
    // target and timing are copied into the call because it runs later on the other thread.
    QMetaObject::invokeMethod(runner_, [this, target, timing] { runner_->start(target, timing); },
                              Qt::QueuedConnection);
    return true;
}

void DeviceCheckWorker::stop()
{
    QMetaObject::invokeMethod(runner_, &DeviceCheckRunner::stop, Qt::QueuedConnection);
}

} // namespace tessaril
