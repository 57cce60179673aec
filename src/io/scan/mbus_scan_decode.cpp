#include "io/scan/mbus_scan_decode.h"

#include "io/scan/scan_runner.h"
#include "io/scan/scan_shared.h"

namespace tessaril {

TMBusScanDecode::TMBusScanDecode(QObject* parent)
    : QObject(parent), shared_(std::make_unique<ScanShared>())
{
    thread_.setObjectName("TMBusScanDecode");
    runner_ = new ScanRunner(*shared_);
    runner_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, runner_, &QObject::deleteLater);
    connect(runner_, &ScanRunner::notice, this, &TMBusScanDecode::Update_Slave_List,
            Qt::QueuedConnection);
    connect(runner_, &ScanRunner::ended, this, &TMBusScanDecode::Scan_Ended,
            Qt::QueuedConnection);
    thread_.start();
}

TMBusScanDecode::~TMBusScanDecode()
{
    thread_.quit();
    thread_.wait();
}

bool TMBusScanDecode::Start_Scan(const ScanSettings& settings)
{
    {
        std::lock_guard lock(shared_->mutex);
        if (shared_->in_scan.load() || !shared_->engine.Start_Scan(settings))
            return false;
        const auto octets = shared_->engine.Converter_Address();
        shared_->converter = octets ? QHostAddress(static_cast<quint32>(
                                          (*octets)[0] << 24 | (*octets)[1] << 16 |
                                          (*octets)[2] << 8 | (*octets)[3]))
                                    : QHostAddress();
        shared_->stop = false;
        shared_->abort = false;
        shared_->in_scan = true;
    }
    QMetaObject::invokeMethod(runner_, &ScanRunner::begin, Qt::QueuedConnection);
    return true;
}

void TMBusScanDecode::Stop_Scan()
{
    shared_->stop = true;
}

void TMBusScanDecode::Abort_Scan()
{
    shared_->abort = true;
}

bool TMBusScanDecode::InScan() const
{
    return shared_->in_scan.load();
}

std::int32_t TMBusScanDecode::Result() const
{
    return shared_->result.load();
}

WiredSlaveList TMBusScanDecode::Slaves() const
{
    std::lock_guard lock(shared_->mutex);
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
    shared_->port = port;
}

} // namespace tessaril
