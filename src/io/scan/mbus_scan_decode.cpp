/*
 * Runs a ScanRunner on its own thread and turns the front end's calls into queued or blocking
 * invocations on it. Settings and the slave list pass through ScanShared under its mutex, while
 * in_scan and result are atomics read without it. The runner's four signals come back queued,
 * keeping their order. Destruction asks the runner to quit once idle, then waits a bound derived
 * from the engine's closing limit.
 */
#include "io/scan/mbus_scan_decode.h"

#include "io/common/io_log.h"
#include "io/scan/scan_runner.h"
#include "io/scan/scan_shared.h"

#include <QDeadlineTimer>

#include <chrono>
#include <cmath>

namespace tessaril {
namespace {

// Room, beyond the closing sequence's own time-outs, for the worker to get there.
constexpr std::chrono::milliseconds kClosingMargin(1000);

} // namespace

TMBusScanDecode::TMBusScanDecode(QObject* parent)
    : QObject(parent), shared_(std::make_unique<ScanShared>())
{
    thread_.setObjectName("TMBusScanDecode");
    runner_ = new ScanRunner(*shared_);
    runner_->moveToThread(&thread_);
    // The runner has no parent and lives on thread_, so it is deleted there once the thread's
    // event loop has ended.
    connect(&thread_, &QThread::finished, runner_, &QObject::deleteLater);
    connect(runner_, &ScanRunner::notice, this, &TMBusScanDecode::Update_Slave_List,
            Qt::QueuedConnection);
    connect(runner_, &ScanRunner::progressed, this, &TMBusScanDecode::Scan_Progress,
            Qt::QueuedConnection);
    connect(runner_, &ScanRunner::failed, this, &TMBusScanDecode::Scan_Failed,
            Qt::QueuedConnection);
    connect(runner_, &ScanRunner::ended, this, &TMBusScanDecode::Scan_Ended,
            Qt::QueuedConnection);
    thread_.start();
}

TMBusScanDecode::~TMBusScanDecode()
{
    std::chrono::milliseconds bound;
    {
        std::lock_guard lock(shared_->mutex);
        // The limit is scaled like every other time-out. For example, a limit of 3000 with scale
        // 0.01 gives 30, so the bound is 1030 ms.
        const double closing = shared_->engine.Closing_Time_Limit() * shared_->time_scale;
        bound = kClosingMargin + std::chrono::milliseconds(std::llround(closing));
    }
    // quit_when_idle lets a running scan finish its closing sequence before the thread stops.
    QMetaObject::invokeMethod(runner_, &ScanRunner::quit_when_idle, Qt::QueuedConnection);
    // Once the bound has passed, the event loop is told to quit and the second wait has no bound.
    if (!thread_.wait(QDeadlineTimer(bound))) {
        qCWarning(lcUdp) << "the scan did not switch analyzer mode off within" << bound.count()
                         << "ms; leaving it";
        thread_.quit();
        thread_.wait();
    }
}

std::expected<void, StartError> TMBusScanDecode::Start_Scan(const ScanSettings& settings)
{
    // The socket belongs to the worker's thread, so the start runs there; the worker
    // answers at once, being idle or between two steps.
    std::expected<void, StartError> started;
    // The call blocks until start has returned on the worker's thread. That blocking is what keeps
    // the reference capture of settings valid.
    const bool invoked = QMetaObject::invokeMethod(
        runner_, [this, &settings] { return runner_->start(settings); },
        Qt::BlockingQueuedConnection, &started);
    // A call that could not be queued is reported as Busy.
    if (!invoked)
        return std::unexpected(
            StartError{StartRefusal::Busy, QStringLiteral("the scan worker is not running")});
    return started;
}

void TMBusScanDecode::Stop_Scan()
{
    QMetaObject::invokeMethod(runner_, &ScanRunner::stop, Qt::QueuedConnection);
}

void TMBusScanDecode::Abort_Scan()
{
    QMetaObject::invokeMethod(runner_, &ScanRunner::abort, Qt::QueuedConnection);
}

bool TMBusScanDecode::InScan() const
{
    // Read without the mutex, since in_scan is atomic.
    return shared_->in_scan.load();
}

ScanResult TMBusScanDecode::Result() const
{
    return shared_->result.load();
}

WiredSlaveList TMBusScanDecode::Slaves() const
{
    std::lock_guard lock(shared_->mutex);
    // The engine's list is copied under the mutex, so the worker can keep adding meters meanwhile.
    return shared_->engine.Slaves();
}

void TMBusScanDecode::Cancel_Device_List()
{
    std::lock_guard lock(shared_->mutex);
    if (!shared_->in_scan.load())
        shared_->engine.Cancel_Device_List();
}

void TMBusScanDecode::Set_Converter_Port(quint16 port)
{
    std::lock_guard lock(shared_->mutex);
    shared_->converter_port = port;
}

void TMBusScanDecode::Set_Local_Port(quint16 port)
{
    std::lock_guard lock(shared_->mutex);
    shared_->local_port = port;
}

void TMBusScanDecode::Set_Last_Primary(int address)
{
    std::lock_guard lock(shared_->mutex);
    shared_->last_primary = address;
}

void TMBusScanDecode::Set_Time_Scale(double scale)
{
    std::lock_guard lock(shared_->mutex);
    // Zero, negative and NaN scales all fail the comparison and fall back to 1.
    shared_->time_scale = scale > 0 ? scale : 1.0;
}

} // namespace tessaril
