#pragma once
// TMBusScanDecode: the scan worker. It owns a thread on which the wired scan runs
// over a UDP socket to the converter, and reports progress to the thread that
// created it through queued signals, in order.

#include "core/scan/slave_mbus.h"
#include "core/scan/wired_scan_engine.h"

#include <QObject>
#include <QThread>

#include <cstdint>
#include <memory>

namespace tessaril {

struct ScanShared;
class ScanRunner;

class TMBusScanDecode : public QObject {
    Q_OBJECT
public:
    explicit TMBusScanDecode(QObject* parent = nullptr);
    ~TMBusScanDecode() override;

    // Starts a scan; false, with nothing changed, while one is running.
    bool Start_Scan(const ScanSettings& settings);
    // Asks the scan to stop after the current meter or digit.
    void Stop_Scan();
    // Asks the scan to end at its next step.
    void Abort_Scan();

    bool InScan() const;
    std::int32_t Result() const;

    // A copy of the meters read so far (complete once InScan has gone clear).
    WiredSlaveList Slaves() const;
    // Empties the slave list; does nothing while a scan runs.
    void Cancel_Device_List();

    // The converter's UDP port (10000; a simulator may listen elsewhere).
    void Set_Converter_Port(quint16 port);

signals:
    // A progress notice: kind 1 start, 2 meter, 3 end (see WiredScanEngine).
    void Update_Slave_List(int kind, quint32 number, int found, int scan_kind);
    // The scan has ended; every notice of it has been delivered before this.
    void Scan_Ended(int result);

private:
    std::unique_ptr<ScanShared> shared_;
    QThread thread_;
    ScanRunner* runner_ = nullptr;
};

} // namespace tessaril
