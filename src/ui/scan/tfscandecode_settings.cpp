// The settings view of Scan & Decode: the scan's options, and the converter's
// address taken from the configuration's ParGen.xml.

#include "ui/scan/tfscandecode.h"

#include "core/comm_settings/pargen_file.h"
#include "core/scan/scan_messages.h"
#include "core/shell/project_folders.h"
#include "io/common/qt_text.h"
#include "ui/common/prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <array>

namespace tessaril {
namespace {

using D = TFScanDecode;

constexpr int kOctetWidth = 44;
// Minimum width of every list made by list(); the fixed C-field list sets its own minimum back to
// zero.
constexpr int kListWidth = 170;
// Applied only as the minimum width of L_ScanBy, but a form lays all its captions in one column,
// so every field starts at least this far right.
constexpr int kFieldLeft = 250; // where the fields start, so long captions fit

constexpr std::array<const char*, 3> kParities = {"NONE", "EVEN", "ODD"};
constexpr std::array<const char*, 2> kFixCFields = {"0x5X", "0x7X"};
// Index in the order kScanBaudRates adds its items, so changing that array moves the default.
constexpr int kDefaultBaudItem = 3;   // 2400
constexpr int kDefaultParityItem = 1; // EVEN

// The octets of the converter's address, their first values and the ParGen.xml
// elements that fill them.
struct Octet {
    // A pointer to member lets this one table create the octet fields, read them for the scan,
    // fill them from ParGen.xml and move the focus between them.
    QLineEdit* D::*edit;
    const char* name;
    const char* first;
    const char* element;
};

// Order matters: entry i becomes IP[i] of the scan options, a dot goes before every entry but the
// first, and a typed full stop moves focus from entry i to entry i + 1.
constexpr Octet kOctets[] = {
    {&D::E_IP1, "E_IP1", "192", "BACnet_IP1"},
    {&D::E_IP2, "E_IP2", "168", "BACnet_IP2"},
    {&D::E_IP3, "E_IP3", "2", "BACnet_IP3"},
    {&D::E_IP4, "E_IP4", "205", "BACnet_IP4"},
};

} // namespace

// The caption is set through texts_ by message number; the box has no parent until the form's
// addRow puts it on P_Settings.
QCheckBox* TFScanDecode::check_box(const char* name, int message)
{
    auto* made = new QCheckBox;
    made->setObjectName(name);
    texts_.show(made, message);
    return made;
}

QComboBox* TFScanDecode::list(const char* name)
{
    auto* made = new QComboBox;
    made->setObjectName(name);
    made->setMinimumWidth(kListWidth);
    return made;
}

QLineEdit* TFScanDecode::edit(const char* name, int width)
{
    auto* made = new QLineEdit;
    made->setObjectName(name);
    made->setFixedWidth(width);
    return made;
}

void TFScanDecode::make_settings()
{
    P_Settings = new QWidget;
    P_Settings->setObjectName("P_Settings");
    L_ScanBy = label("L_ScanBy", kMsgScanBy);
    CB_ScanBy = list("CB_ScanBy");
    // Two items with empty text: only the chosen index is read by options_input.
    CB_ScanBy->addItems({QString(), QString()});
    L_HardwareType = label("L_HardwareType", kMsgHardwareType);
    CB_HardwareType = list("CB_HardwareType");
    CB_HardwareType->addItems({QString(), QString()});
    QWidget* octets = make_ip_row();
    L_MBus_ParGen = label("L_MBus_ParGen", kMsgMBusParameters);
    L_MBus_Baud = label("L_MBus_Baud", kMsgBaudrate);
    CB_MBus_Baud = list("CB_MBus_Baud");
    // The item text must be the plain number, since options_input passes currentText on as the
    // baud rate.
    for (const std::int32_t baud : kScanBaudRates)
        CB_MBus_Baud->addItem(QString::number(baud));
    CB_MBus_Baud->setCurrentIndex(kDefaultBaudItem);
    L_MBus_Parity = label("L_MBus_Parity", kMsgParity);
    CB_MBus_Parity = list("CB_MBus_Parity");
    for (const char* parity : kParities)
        CB_MBus_Parity->addItem(parity);
    CB_MBus_Parity->setCurrentIndex(kDefaultParityItem);
    L_Option_Scan = label("L_Option_Scan", kMsgScanOptions);
    CB_Opt_App_Reset = check_box("CB_Opt_App_Reset", kMsgSendAppReset);
    E_Opt_App_Reset_Byte = edit("E_Opt_App_Reset_Byte", kOctetWidth);
    // With the filter, a full stop in this field is swallowed: KeyPress finds no octet matching it
    // and does nothing.
    E_Opt_App_Reset_Byte->installEventFilter(this);
    CB_Opt_SND_NKE = check_box("CB_Opt_SND_NKE", kMsgSendSndNke);
    L_Opt_Cut_After = label("L_Opt_Cut_After", kMsgCutAfter);
    E_Opt_Cut_After = edit("E_Opt_Cut_After", kOctetWidth);
    // Kept as text; turning it into a number is left to Scan_Settings_Of when a scan starts.
    E_Opt_Cut_After->setText("3");
    CB_Opt_Use_Fix_C_Field = check_box("CB_Opt_Use_Fix_C_Field", kMsgUseFixCField);
    CB_Opt_Use_Fix_C_Field_Value = list("CB_Opt_Use_Fix_C_Field_Value");
    // Overrides kListWidth so the small list sits at its own size beside its check box.
    CB_Opt_Use_Fix_C_Field_Value->setMinimumWidth(0);
    for (const char* c_field : kFixCFields)
        CB_Opt_Use_Fix_C_Field_Value->addItem(c_field);
    CB_Opt_Check_BCD_to_Int = check_box("CB_Opt_Check_BCD_to_Int", kMsgCheckBcdToInt);
    CB_Opt_Enable_Remote_Scan = check_box("CB_Opt_Enable_Remote_Scan", kMsgRemoteScan);

    QFont heading = L_MBus_ParGen->font();
    heading.setBold(true);
    L_MBus_ParGen->setFont(heading);
    L_Option_Scan->setFont(heading);

    // The layout is installed on P_Settings, and each addRow reparents its widgets to it.
    auto* form = new QFormLayout(P_Settings);
    form->setContentsMargins(20, 12, 20, 8);
    form->setVerticalSpacing(6);
    form->setHorizontalSpacing(12);
    // Fields keep their size hint instead of stretching with the window.
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    L_ScanBy->setMinimumWidth(kFieldLeft);
    form->addRow(L_ScanBy, CB_ScanBy);
    form->addRow(L_HardwareType, CB_HardwareType);
    form->addRow(L_IP, octets);
    form->addRow(L_MBus_ParGen);
    form->addRow(L_MBus_Baud, CB_MBus_Baud);
    form->addRow(L_MBus_Parity, CB_MBus_Parity);
    form->addRow(L_Option_Scan);
    form->addRow(CB_Opt_App_Reset, E_Opt_App_Reset_Byte);
    form->addRow(CB_Opt_SND_NKE);
    form->addRow(L_Opt_Cut_After, E_Opt_Cut_After);
    form->addRow(CB_Opt_Use_Fix_C_Field, CB_Opt_Use_Fix_C_Field_Value);
    form->addRow(CB_Opt_Check_BCD_to_Int);
    form->addRow(CB_Opt_Enable_Remote_Scan);
}

QWidget* TFScanDecode::make_ip_row()
{
    L_IP = label("L_IP", kMsgIpAddress);
    auto* octets = new QWidget;
    octets->setObjectName("P_IP");
    auto* row = new QHBoxLayout(octets);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    for (std::size_t i = 0; i < std::size(kOctets); ++i) {
        QLineEdit* octet = edit(kOctets[i].name, kOctetWidth);
        // Writes the new field into its member, so E_IP1 to E_IP4 are set only once this row is
        // built; make_settings builds it before any of them is used.
        this->*kOctets[i].edit = octet;
        octet->setText(kOctets[i].first);
        octet->installEventFilter(this);
        // Dots are named L_Dot1 to L_Dot3, giving octet, dot, octet, dot and so on.
        if (i > 0) {
            auto* dot = new QLabel(".");
            dot->setObjectName(QString("L_Dot%1").arg(i));
            row->addWidget(dot);
        }
        row->addWidget(octet);
    }
    return octets;
}

// Gathers the raw texts and indices without checking them; StartScan passes them to
// Scan_Settings_Of, which refuses what is wrong.
ScanOptionsInput TFScanDecode::options_input() const
{
    ScanOptionsInput in;
    in.ScanBy = CB_ScanBy->currentIndex();
    for (std::size_t i = 0; i < std::size(kOctets); ++i)
        in.IP[i] = (this->*kOctets[i].edit)->text().toStdString();
    in.Baud = CB_MBus_Baud->currentText().toStdString();
    in.Parity = CB_MBus_Parity->currentIndex();
    in.App_Reset = CB_Opt_App_Reset->isChecked();
    in.App_Reset_Byte = E_Opt_App_Reset_Byte->text().toStdString();
    in.SND_NKE = CB_Opt_SND_NKE->isChecked();
    in.Cut_After = E_Opt_Cut_After->text().toStdString();
    in.Fix_C_Field = CB_Opt_Use_Fix_C_Field->isChecked();
    in.Fix_C_Field_Value = CB_Opt_Use_Fix_C_Field_Value->currentIndex();
    in.Remote = CB_Opt_Enable_Remote_Scan->isChecked();
    return in;
}

// On a read error the message is deferred; when there are no values the default octets stay;
// otherwise only the elements found replace their octet, and the others keep their first values.
void TFScanDecode::read_converter_address()
{
    const auto values = read_pargen_values(files_.File_ParGen);
    if (!values) {
        // Told once the window is on the screen.
        QTimer::singleShot(0, this, [this, reason = qt_text(values.error())] {
            if (isVisible())
                prompter_.error(reason + "\n\n" + text(kMsgAddressNotRead));
        });
        return;
    }
    if (!*values)
        return;
    for (const Octet& octet : kOctets)
        if (const auto found = (*values)->find(octet.element); found != (*values)->end())
            (this->*octet.edit)->setText(qt_text(found->second));
}

bool TFScanDecode::eventFilter(QObject* watched, QEvent* event)
{
    // Only a key press whose text is exactly a full stop is taken, and returning true keeps it out
    // of the field.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->text() == ".") {
        // Every object this filter is installed on is a QLineEdit: the four octets and the
        // reset-byte field.
        KeyPress(static_cast<QLineEdit*>(watched));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The loop bound stops at the third octet, so a full stop in the fourth octet, or in any other
// field, only gets swallowed.
void TFScanDecode::KeyPress(QLineEdit* typed_in)
{
    // The full stop is never typed; in the first three octets it moves on.
    for (std::size_t i = 0; i + 1 < std::size(kOctets); ++i) {
        if (this->*kOctets[i].edit != typed_in)
            continue;
        QLineEdit* next = this->*kOctets[i + 1].edit;
        // Focus moves only to a field that can take it, and the full stop is consumed either way.
        if (next->isEnabled() && next->isVisible())
            next->setFocus(Qt::TabFocusReason);
        return;
    }
}

} // namespace tessaril
