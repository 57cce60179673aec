// Save Conf. of Scan & Decode: the checked meters and records of the last scan
// become the configuration's M-Bus network, replacing M_Bus.xml or added to it.

#include "ui/scan/tfscandecode.h"

#include "core/common/safe_file.h"
#include "core/scan/save_conf_xml.h"
#include "core/scan/scan_messages.h"
#include "io/common/qt_text.h"
#include "ui/common/prompter.h"

#include <QCheckBox>
#include <QStringList>

namespace tessaril {

void TFScanDecode::Select_SaveXML()
{
    bool append = false;
    if (name_exists(FileName_MBus)) {
        // Enter cancels: the answer that neither replaces the network nor adds to it.
        const auto answer = prompter_.confirm_yes_no_cancel(text(kMsgAppendQuestion), Prompter::Answer::Cancel);
        if (answer == Prompter::Answer::Cancel)
            return;
        append = answer == Prompter::Answer::Yes;
    }
    const TSaveConfXML record = Save_Options_Of(scan_settings_, append, FileName_MBus);
    const auto saved =
        Save_XML_Conf_Wired(checked_slaves(), record, CB_Opt_Check_BCD_to_Int->isChecked());
    if (!saved) {
        prompter_.error(qt_text(saved.error()));
        return;
    }
    // What was not added, or added under another name, is said with the outcome.
    QStringList told;
    if (saved->written)
        told << text(kMsgSaved);
    if (saved->meters_skipped > 0)
        told << text(kMsgMetersSkipped) + QString::number(saved->meters_skipped);
    if (saved->records_renamed > 0)
        told << text(kMsgRecordsRenamed) + QString::number(saved->records_renamed);
    if (!told.isEmpty())
        prompter_.information(told.join("\n\n"));
}

} // namespace tessaril
