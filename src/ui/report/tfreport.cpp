/*
 * A dialog that, at each exec, builds the report model of the project folder, turns it into a
 * report document and shows it in a print preview. Its buttons save that same document as a PDF
 * file or print it. The preview's printer gets the report's page layout when the window is first
 * built. Every painting, whether preview or print, makes a fresh ReportPages for the printer it is
 * given, so the layout follows that printer's resolution. document_ stays empty until an exec
 * succeeds, and each action returns early while it is empty.
 */
#include "ui/report/tfreport.h"

#include "core/common/safe_file.h"
#include "core/ede/ede_file.h"
#include "core/report/report_messages.h"
#include "core/report/report_model.h"
#include "core/shell/catalogue.h"
#include "core/shell/product.h"
#include "core/shell/project_folders.h"
#include "io/common/qt_text.h"
#include "ui/common/prompter.h"
#include "ui/common/title_panel.h"
#include "ui/report/report_pages.h"

#include <QHBoxLayout>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaril {
namespace {

using namespace report;

constexpr QSize kButtonSize{130, 30};
// The message asked in SaveAsPdf before an existing file is replaced.
constexpr int kOverwriteQuestion = 21;
constexpr const char* kPdfFilter = "PDF (*.pdf)";
constexpr const char* kPdfExtension = ".pdf";
// The suggested file name is the configuration name followed by this ending, placed in the project
// folder.
constexpr const char* kReportFileEnd = "_Report.pdf";

// The default Ask_Printer. The dialog edits `printer` in place, and only Accepted counts as a yes.
bool ask_with_print_dialog(QPrinter& printer, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

// Set_Lang runs before build(), so here it sets only the window title; built() is still false.
TFReport::TFReport(const Catalogue& catalogue, const std::filesystem::path& Path_Project,
                   std::string_view software_code, Prompter& prompter, QWidget* parent)
    : BuiltOnFirstShow(parent), CatalogueWindow(catalogue), Ask_Printer(ask_with_print_dialog),
      Path_Project_(Path_Project), software_code_(qt_text(software_code)), prompter_(prompter)
{
    setObjectName("FReport");
    Set_Lang();
}

TFReport::~TFReport() = default;

void TFReport::build()
{
    // The page layout is set before the preview widget is made, so the preview's pages come out as
    // A4 landscape from the start.
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setPageLayout(report_page_layout());
    P_Title = new TitlePanel(this);
    P_Title->set_code(software_code_);
    PV_Report = new QPrintPreviewWidget(printer_.get(), this);
    PV_Report->setObjectName("PV_Report");
    // Each updatePreview raises paintRequested, and paint_preview then lays the pages out afresh
    // for this printer.
    connect(PV_Report, &QPrintPreviewWidget::paintRequested, this, &TFReport::paint_preview);
    Btn_SavePdf = text_button("Btn_SavePdf", kMsgSaveAsPdf, kButtonSize);
    Btn_Print = text_button("Btn_Print", kMsgPrint, kButtonSize);
    Btn_Close = text_button("Btn_Close", kMsgClose, kButtonSize);
    connect(Btn_SavePdf, &QPushButton::clicked, this, &TFReport::SaveAsPdf);
    connect(Btn_Print, &QPushButton::clicked, this, &TFReport::Print);
    connect(Btn_Close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(10, 8, 10, 10);
    buttons->setSpacing(6);
    buttons->addWidget(Btn_SavePdf);
    buttons->addWidget(Btn_Print);
    buttons->addStretch();
    buttons->addWidget(Btn_Close);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(P_Title);
    outer->addWidget(PV_Report, 1);
    outer->addLayout(buttons);
    resize(kClientWidth, kClientHeight);
    // Now that the widgets exist, Set_Lang also fills the subtitle and the button texts.
    Set_Lang();
}

void TFReport::Set_Lang()
{
    setWindowTitle(text(kMsgReportCaption));
    if (!built())
        return;
    P_Title->set_subtitle(text(kMsgReportSubtitle));
    apply_texts();
}

int TFReport::exec()
{
    // The configuration name, the current time and the version are taken at each showing, so every
    // exec stamps a new report.
    const ReportStamp stamp{folder_configuration_name(Path_Project_), local_time_now(), std::string(kSoftwareVersion)};
    const auto model = build_report_model(Path_Project_, stamp, catalogue_);
    // On a failure the dialog is neither built nor shown. The reason is reported and Rejected is
    // returned, and any document_ from an earlier showing stays as it was.
    if (!model) {
        prompter_.error(text(kMsgCannotMakeReport) + qt_text(model.error()));
        return QDialog::Rejected;
    }
    // The document is replaced before updatePreview, so the preview paints the new report.
    document_ = report_document(*model, catalogue_);
    // ensure_built must come before PV_Report is used, because PV_Report is null until build() has
    // run.
    ensure_built();
    PV_Report->updatePreview();
    PV_Report->fitInView();
    return QDialog::exec();
}

void TFReport::paint_preview(QPrinter* printer)
{
    // While no report has been made yet, the preview is given no pages.
    if (!document_)
        return;
    ReportPages pages(*document_, *printer);
    if (const auto painted = pages.paint(); !painted)
        prompter_.error(text(kMsgCannotMakeReport) + qt_text(painted.error()));
}

void TFReport::SaveAsPdf()
{
    if (!document_)
        return;
    const auto suggested = Path_Project_ / (folder_configuration_name(Path_Project_) + kReportFileEnd);
    auto chosen = prompter_.save_file(text(kMsgSaveAsPdf), to_qstring(suggested), kPdfFilter);
    if (!chosen)
        return;
    // The file dialog asked about the name as typed; a name the extension lengthens is asked about here.
    if (!chosen->endsWith(kPdfExtension, Qt::CaseInsensitive)) {
        *chosen += kPdfExtension;
        // The default answer is No. Declining writes nothing and leaves the existing file as it
        // is.
        if (name_exists(to_path(*chosen)) && !prompter_.confirm_yes_no(text(kOverwriteQuestion), Prompter::Answer::No))
            return;
    }
    // The message is shown without a prefix, because write_report_pdf already names the file and
    // the reason.
    if (const auto written = write_report_pdf(*document_, to_path(*chosen)); !written)
        prompter_.error(qt_text(written.error()));
}

void TFReport::Print()
{
    // Cancelling the print dialog paints nothing. After acceptance the pages are laid out again
    // for whatever settings the dialog left on the printer.
    if (!document_ || !Ask_Printer(*printer_, this))
        return;
    ReportPages pages(*document_, *printer_);
    if (const auto painted = pages.paint(); !painted)
        prompter_.error(text(kMsgCannotMakeReport) + qt_text(painted.error()));
}

} // namespace tessaril
