// Running a scan from Scan & Decode: starting, stopping and aborting it, its
// progress list, and what its end shows.

#include "ui/scan/tfscandecode.h"

#include "core/scan/scan_messages.h"
#include "core/scan/scan_progress_text.h"
#include "core/shell/catalogue.h"
#include "io/common/qt_text.h"
#include "io/scan/mbus_scan_decode.h"
#include "ui/common/prompter.h"
#include "ui/scan/scan_result_tree.h"

#include <QLabel>
#include <QListWidget>

namespace tessaril {

void TFScanDecode::StartScan()
{
    if (TR_ScanDecode->InScan()) {
        prompter_.error(text(kMsgScanRunning));
        return;
    }
    Cancel_Device_List();
    const auto settings = Scan_Settings_Of(options_input());
    if (!settings) {
        prompter_.error(text(settings.error().message) + qt_text(settings.error().detail));
        return;
    }
    LB_AvailableDevice->clear();
    L_ScanCount->clear();
    counting_.invalidate();
    failure_.clear();
    const auto started = TR_ScanDecode->Start_Scan(*settings);
    if (!started) {
        // Busy when a scan abandoned by closing the window is still closing.
        const bool busy = started.error().refusal == StartRefusal::Busy;
        prompter_.error(busy ? text(kMsgScanRunning) : started.error().reason);
        return;
    }
    scan_settings_ = *settings;
    scanning_ = true;
    Form_Style(Scanning);
}

void TFScanDecode::StopScan()
{
    if (TR_ScanDecode->InScan())
        TR_ScanDecode->Stop_Scan();
}

void TFScanDecode::AbortScan()
{
    if (TR_ScanDecode->InScan())
        TR_ScanDecode->Abort_Scan();
}

void TFScanDecode::NewScan()
{
    Cancel_Device_List();
    Form_Style(Settings);
}

void TFScanDecode::Cancel_Device_List()
{
    TR_ScanDecode->Cancel_Device_List();
    VST->clear_slaves();
}

void TFScanDecode::Show_Progress(NoticeKind kind, quint32 number, bool found, ScanKind scan_kind)
{
    if (!scanning_ || abandoned_ > 0)
        return;
    const auto line = Progress_Line({kind, number, found, scan_kind},
                                    catalogue_.text(kMsgSecondaryStart),
                                    catalogue_.text(kMsgSecondaryFinish));
    if (!line)
        return;
    LB_AvailableDevice->addItem(qt_text(*line));
    LB_AvailableDevice->scrollToBottom();
}

void TFScanDecode::Show_Count(const ScanProgress& progress)
{
    if (!scanning_ || abandoned_ > 0)
        return;
    // The pace is measured from the first address asked, the line set up before it.
    if (!counting_.isValid())
        counting_.start();
    const auto left = Time_Left(progress, std::chrono::milliseconds(counting_.elapsed()));
    const CountTexts texts{catalogue_.text(kMsgAsking), catalogue_.text(kMsgDone),
                           catalogue_.text(kMsgTimeLeft)};
    L_ScanCount->setText(qt_text(Count_Line(progress, left, texts)));
}

void TFScanDecode::scan_failed(const QString& reason)
{
    if (scanning_ && abandoned_ == 0)
        failure_ = reason;
}

void TFScanDecode::scan_ended(ScanResult result)
{
    // The worker reports the ends of its scans in order: those of abandoned scans
    // come before the end of a scan started later.
    if (abandoned_ > 0) {
        --abandoned_;
        return;
    }
    if (!scanning_)
        return;
    scanning_ = false;
    if (result == ScanResult::NoAnalyzer) {
        prompter_.error(text(kMsgNoAnalyzer));
        Form_Style(Settings);
        return;
    }
    if (result == ScanResult::SendFailed) {
        prompter_.error(failure_);
        Form_Style(Settings);
        return;
    }
    Form_Style(Results);
    Show_Slave_in_Tree();
    // A failed send while switching analyzer mode off leaves the results whole.
    if (!failure_.isEmpty())
        prompter_.error(failure_);
}

void TFScanDecode::Show_Slave_in_Tree()
{
    WiredSlaveList slaves = TR_ScanDecode->Slaves();
    L_Num_Slave->setText(QString::number(slaves.size()));
    VST->show_slaves(std::move(slaves));
}

WiredSlaveList TFScanDecode::checked_slaves() const
{
    return VST->checked_slaves();
}

} // namespace tessaril
