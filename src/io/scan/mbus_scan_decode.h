#pragma once
// TMBusScanDecode: the scan worker. It owns a thread on which the wired scan runs
// over a UDP socket to the converter, and reports to the thread that created it
// through queued signals, in order: each progress notice, a failed send, the end.
//
// An abort (also when the window that started the scan has gone) lets the scan
// switch analyzer mode off in the background; the worker is busy until then and
// says so with Scan_Ended. Destroying the worker does the same, waiting at most as
// long as the closing sequence can take.

#include "core/scan/scan_report.h"
#include "core/scan/slave_mbus.h"
#include "core/scan/wired_scan_engine.h"
#include "io/scan/scan_start.h"

#include <QObject>
#include <QThread>

#include <expected>
#include <memory>

namespace tessaril {

struct ScanShared;
class ScanRunner;

class TMBusScanDecode : public QObject {
    Q_OBJECT
public:
    explicit TMBusScanDecode(QObject* parent = nullptr);
    // Aborts a running scan and waits, bounded, for analyzer mode to be switched off.
    ~TMBusScanDecode() override;

    // Starts a scan. Refused, with nothing changed, while a scan runs or is still
    // closing (Busy), or when the scan's UDP socket cannot be opened (NoSocket).
    [[nodiscard]] std::expected<void, StartError> Start_Scan(const ScanSettings& settings);
    // Asks the scan to stop after the current meter or digit.
    void Stop_Scan();
    // Asks the scan to end at once; it still switches analyzer mode off.
    void Abort_Scan();

    // From a successful Start_Scan until the scan has ended (Scan_Ended follows).
    bool InScan() const;
    ScanResult Result() const;

    // A copy of the meters read so far (complete once the scan has ended).
    WiredSlaveList Slaves() const;
    // Empties the slave list; does nothing while a scan runs.
    void Cancel_Device_List();

    // The settings below apply from the next Start_Scan.
    // The converter's UDP port (10000; a simulator may listen elsewhere).
    void Set_Converter_Port(quint16 port);
    // The scan socket's local UDP port; 0 (the default) lets the system choose.
    void Set_Local_Port(quint16 port);
    // Makes every pause and time-out of the scan `scale` times as long (1 in the
    // product; tests shrink it to run whole scans in seconds).
    void Set_Time_Scale(double scale);
    // Makes a primary scan end after `address` instead of kHighestPrimary (tests
    // run the whole scan over a few addresses).
    void Set_Last_Primary(int address);

signals:
    // A progress notice (see NoticeKind), in the order the scan made them.
    void Update_Slave_List(tessaril::NoticeKind kind, quint32 number, bool found,
                           tessaril::ScanKind scan_kind);
    // The scan asks a new address, or has come further: the count of the scanning view.
    void Scan_Progress(tessaril::ScanProgress progress);
    // A request could not be sent: `reason` names the address and the system's error.
    // Comes once per scan, just before Scan_Ended.
    void Scan_Failed(const QString& reason);
    // The scan has ended and analyzer mode has been switched off (or its attempts
    // used up); every notice of the scan has been delivered before this. The
    // worker is idle: Start_Scan takes the next scan.
    void Scan_Ended(tessaril::ScanResult result);

private:
    std::unique_ptr<ScanShared> shared_;
    QThread thread_;
    ScanRunner* runner_ = nullptr;
};

} // namespace tessaril
