/*
 * A three-view dialog that builds its widgets on first show and drives the scan worker
 * TR_ScanDecode. The settings view starts a scan. The scanning view shows the worker's progress
 * signals in a list and a count label. The results view shows the meters found in a ScanResultTree
 * whose checked items can be saved. Form_Style is the one switch between views: it picks the
 * visible buttons from kViewButtons and the visible panel and labels. Closing mid-scan clears
 * scanning_, adds the scan to abandoned_ and asks the worker to abort.
 */
#include "ui/scan/tfscandecode.h"

#include "core/scan/scan_messages.h"
#include "core/shell/catalogue.h"
#include "io/common/qt_text.h"
#include "io/scan/mbus_scan_decode.h"
#include "ui/common/title_panel.h"
#include "ui/common/window_texts.h"
#include "ui/scan/scan_progress_delegate.h"
#include "ui/scan/scan_result_tree.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tessaril {
namespace {


// The buttons each view shows, from the left.
struct ViewButtons {
    // Matched against the view that Form_Style is given.
    int view;
    // Pointers to members let this table be constant and be resolved against the window only after
    // the buttons exist.
    std::initializer_list<QPushButton* TFScanDecode::*> shown;
};

// Each of the five buttons appears in exactly one row, so Form_Style shows the chosen view's
// buttons and hides every other button.
const ViewButtons kViewButtons[] = {
    {TFScanDecode::Settings, {&TFScanDecode::Btn_StartScan}},
    {TFScanDecode::Scanning, {&TFScanDecode::Btn_StopScan, &TFScanDecode::Btn_AbortScan}},
    {TFScanDecode::Results, {&TFScanDecode::Btn_NewScan, &TFScanDecode::Btn_SaveConf}},
};

// The left-to-right order in which make_buttons places the buttons.
constexpr QPushButton* TFScanDecode::*kButtons[] = {
    &TFScanDecode::Btn_StartScan, &TFScanDecode::Btn_StopScan, &TFScanDecode::Btn_AbortScan,
    &TFScanDecode::Btn_NewScan, &TFScanDecode::Btn_SaveConf,
};

} // namespace

// The worker is made here with the window as its parent, before build(); Set_Lang can set only the
// title at this point.
TFScanDecode::TFScanDecode(const Catalogue& catalogue, const ProjectFiles& files,
                           std::string_view software_code, Prompter& prompter, QWidget* parent)
    : BuiltOnFirstShow(parent), CatalogueWindow(catalogue), TR_ScanDecode(new TMBusScanDecode(this)),
      files_(files), software_code_(qt_text(software_code)), prompter_(prompter)
{
    setObjectName("FScanDecode");
    Set_Lang();
}

void TFScanDecode::build()
{
    P_Title = new TitlePanel(this);
    P_Title->set_code(software_code_);
    // The order matters: lay_out adds P_Settings and P_TreeView, so make_settings and
    // make_progress_panel must run first. Form_Style(Settings) comes last and overrides the view
    // that Set_Lang re-applied.
    make_settings();
    make_progress_panel();
    make_buttons();
    lay_out();
    connect_worker();
    Set_Lang();
    Form_Style(Settings);
}

TFScanDecode::~TFScanDecode() = default;

QLabel* TFScanDecode::label(const char* name, int message)
{
    auto* made = new QLabel;
    made->setObjectName(name);
    // A negative message registers no text, for labels whose text is set while the window runs.
    if (message >= 0)
        texts_.show(made, message);
    return made;
}

void TFScanDecode::make_progress_panel()
{
    P_TreeView = new QWidget;
    P_TreeView->setObjectName("P_TreeView");
    L_ScanProgress = label("L_ScanProgress", -1);
    QFont bold = L_ScanProgress->font();
    bold.setBold(true);
    L_ScanProgress->setFont(bold);
    L_Num_Slave = label("L_Num_Slave", -1);
    L_Num_Slave->setFont(bold);
    L_ScanCount = label("L_ScanCount", -1);
    L_AvailableDevice = label("L_AvailableDevice", kMsgListOfDevice);
    LB_AvailableDevice = new QListWidget;
    LB_AvailableDevice->setObjectName("LB_AvailableDevice");
    LB_AvailableDevice->setUniformItemSizes(true);
    // The delegate is parented to the list and goes with it.
    LB_AvailableDevice->setItemDelegate(new ScanProgressDelegate(LB_AvailableDevice));
    VST = new ScanResultTree;
    VST->setObjectName("VST");

    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addWidget(L_ScanProgress);
    heading->addWidget(L_Num_Slave);
    heading->addStretch();
    auto* column = new QVBoxLayout(P_TreeView);
    column->setContentsMargins(10, 8, 10, 0);
    column->setSpacing(6);
    column->addLayout(heading);
    column->addWidget(L_ScanCount);
    column->addWidget(L_AvailableDevice);
    column->addWidget(LB_AvailableDevice, 1);
    // Both stretch, but Form_Style shows the list only while scanning and the tree only on the
    // results, so one at a time takes the space.
    column->addWidget(VST, 1);
}

void TFScanDecode::make_buttons()
{
    P_Button = new QWidget;
    P_Button->setObjectName("P_Button");
    Btn_StartScan = text_button("Btn_StartScan", kMsgStartScan);
    Btn_StopScan = text_button("Btn_StopScan", kMsgStopScan);
    Btn_AbortScan = text_button("Btn_AbortScan", kMsgAbortScan);
    Btn_NewScan = text_button("Btn_NewScan", kMsgNewScan);
    Btn_SaveConf = text_button("Btn_SaveConf", kMsgSaveConf);
    auto* row = new QHBoxLayout(P_Button);
    row->setContentsMargins(10, 8, 10, 10);
    row->setSpacing(6);
    for (QPushButton* TFScanDecode::*member : kButtons)
        row->addWidget(this->*member);
    row->addStretch();
    connect(Btn_StartScan, &QPushButton::clicked, this, &TFScanDecode::StartScan);
    connect(Btn_StopScan, &QPushButton::clicked, this, &TFScanDecode::StopScan);
    connect(Btn_AbortScan, &QPushButton::clicked, this, &TFScanDecode::AbortScan);
    connect(Btn_NewScan, &QPushButton::clicked, this, &TFScanDecode::NewScan);
    connect(Btn_SaveConf, &QPushButton::clicked, this, &TFScanDecode::Select_SaveXML);
}

void TFScanDecode::lay_out()
{
    P_Views = new QStackedWidget;
    P_Views->setObjectName("P_Views");
    P_Views->addWidget(P_Settings);
    P_Views->addWidget(P_TreeView);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(P_Title);
    outer->addWidget(P_Views, 1);
    outer->addWidget(P_Button);
    resize(kClientWidth, kClientHeight);
}

void TFScanDecode::connect_worker()
{
    connect(TR_ScanDecode, &TMBusScanDecode::Update_Slave_List, this, &TFScanDecode::Show_Progress);
    connect(TR_ScanDecode, &TMBusScanDecode::Scan_Progress, this, &TFScanDecode::Show_Count);
    connect(TR_ScanDecode, &TMBusScanDecode::Scan_Failed, this, &TFScanDecode::scan_failed);
    connect(TR_ScanDecode, &TMBusScanDecode::Scan_Ended, this, &TFScanDecode::scan_ended);
}

void TFScanDecode::Set_Lang()
{
    setWindowTitle(text(kMsgScanDecode));
    if (!built())
        return;
    P_Title->set_code(as_label(text(kMsgScanTitle)));
    P_Title->set_subtitle(as_label(text(kMsgScanSubtitle)));
    texts_.apply(catalogue_);
    // Items are renamed by position, so each combo box's item order must match the order of the
    // texts given here.
    const auto retitle = [](QComboBox* list, std::initializer_list<QString> items) {
        int i = 0;
        for (const QString& item : items)
            list->setItemText(i++, item);
    };
    retitle(CB_ScanBy, {text(kMsgPrimaryAddress), text(kMsgSecondaryAddress)});
    retitle(CB_HardwareType, {text(kMsgEthernet), text(kMsgSerial)});
    // Re-applied because Form_Style sets L_ScanProgress's text, which must follow the new
    // language.
    Form_Style(view_);
}

void TFScanDecode::Form_Style(int view)
{
    // ensure_built lets Form_Style be called before the window has first been shown.
    ensure_built();
    view_ = view;
    // The hardware type is always disabled and reset to its first item, which Set_Lang names
    // Ethernet.
    CB_HardwareType->setEnabled(false);
    CB_HardwareType->setCurrentIndex(0);
    for (const ViewButtons& row : kViewButtons)
        for (QPushButton* TFScanDecode::*member : row.shown)
            (this->*member)->setVisible(row.view == view);
    P_Views->setCurrentWidget(view == Settings ? P_Settings : P_TreeView);
    // The heading reads as a slave count on the results and as a scan in progress on both other
    // views.
    L_ScanProgress->setText(text(view == Results ? kMsgNumberOfSlaves : kMsgScanInProgress));
    L_Num_Slave->setVisible(view == Results);
    L_ScanCount->setVisible(view == Scanning);
    L_AvailableDevice->setVisible(view == Scanning);
    LB_AvailableDevice->setVisible(view == Scanning);
    VST->setVisible(view == Results);
}

void TFScanDecode::showEvent(QShowEvent* event)
{
    // The converter's address is reread at every showing, and the window always opens on the
    // settings view.
    read_converter_address();
    Form_Style(Settings);
    QDialog::showEvent(event);
}

void TFScanDecode::done(int result)
{
    if (scanning_) {
        // The worker ends the scan by itself, analyzer mode off included; its
        // notices and its end no longer concern the window.
        scanning_ = false;
        // The scan stays counted here until its end arrives; it is aborted only after scanning_ is
        // cleared.
        ++abandoned_;
        TR_ScanDecode->Abort_Scan();
    }
    // The base class closes the window whether or not a scan was running.
    QDialog::done(result);
}

} // namespace tessaril
