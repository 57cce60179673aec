// The Report window on a copy of the example project: the preview shows the
// report's pages as they print, Save as PDF writes them (asking before it
// replaces a file whose name only the extension made), Print prints on the
// printer the print dialog chose, each showing reads the configuration afresh,
// and a configuration that cannot be read is reported instead of shown.
// Screenshots of the preview in English and Italian.

#include "pdf_reading.h"

#include "core/common/safe_file.h"
#include "core/report/report_messages.h"
#include "core/shell/catalogue.h"
#include "core/shell/language_file.h"
#include "io/common/qt_text.h"
#include "scripted_prompter.h"
#include "ui/report/report_pages.h"
#include "ui/report/tfreport.h"
#include "when_shown.h"
#include "widget_input.h"
#include "window_fit.h"

#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace tessaril::test {
namespace {

namespace fs = std::filesystem;
using namespace report;
using testing::HasSubstr;

// Builds a TFReport on a copy of the example project, so tests can change its files without
// touching the example.
class ReportWindow : public testing::Test {
protected:
    // temp_ is declared before project_, so it already exists when its path is used here.
    ReportWindow() : project_(fs::path(temp_.path().toStdString()) / "Building")
    {
        fs::copy(fs::path(TESSARIL_SOURCE_DIR) / "examples" / "building", project_);
        // catalogue_ and prompter_ are declared before window_, so both exist when the window is
        // made.
        window_ = std::make_unique<TFReport>(catalogue_, project_, "DU52310", prompter_);
    }

    void use_language(const std::string& language)
    {
        // English needs no language file, since it is the catalogue's own language.
        if (language == "English")
            return;
        ASSERT_TRUE(apply_language_file(catalogue_, fs::path(TESSARIL_SOURCE_DIR) / "apps" / "tessaril" / "LANGUAGE"
                                                        / (language + ".lng")));
        // The window takes the new texts from the changed catalogue.
        window_->Set_Lang();
    }

    // Runs the window, `act` working in it while it is shown; Close ends it.
    void run(const std::function<void()>& act)
    {
        WhenShown shown(window_.get(), [&] {
            act();
            click(window_->Btn_Close);
        });
        // exec blocks until Close is clicked inside the callback, and Close ends the dialog as
        // Rejected.
        EXPECT_EQ(window_->exec(), QDialog::Rejected);
        EXPECT_TRUE(shown.ran());
    }

    // What the title block of the window's report gives for the label of `message`.
    std::string stamp(int message) const
    {
        // Rows are matched by their label in the catalogue's current language, so the lookup works
        // in either language.
        for (const auto& [label, value] : window_->document()->stamp.rows)
            if (label == catalogue_.text(message))
                return value;
        // Empty when the title block has no row with that label.
        return {};
    }

    QString text(int message) const { return qt_text(catalogue_.text(message)); }
    QString file(const char* name) const { return QString::fromStdString((project_ / name).string()); }

    QTemporaryDir temp_;
    fs::path project_;
    Catalogue catalogue_;
    ScriptedPrompter prompter_;
    std::unique_ptr<TFReport> window_;
};

class ReportWindowRoad : public ReportWindow, public testing::WithParamInterface<const char*> {};

TEST_P(ReportWindowRoad, PreviewShowsThePagesAsTheyPrintThenSavesThemAsPdf)
{
    use_language(GetParam());
    run([&] {
        EXPECT_EQ(stamp(kMsgConfiguration), "Building");
        // Paging the same document on the window's printer must give the preview's page count.
        ReportPages pages(*window_->document(), window_->printer());
        EXPECT_EQ(window_->PV_Report->pageCount(), pages.page_count());
        EXPECT_GT(pages.page_count(), 4);
        shoot(window_.get(), "report_" + QString(GetParam()));
        // The scripted save dialog answers with Handover.pdf in the project copy.
        prompter_.expect_save_file(text(kMsgSaveAsPdf), file("Handover.pdf"));
        click(window_->Btn_SavePdf);
    });
    const auto read = pdf_pages(file("Handover.pdf"));
    ASSERT_FALSE(read.isEmpty());
    EXPECT_TRUE(read.front().contains(text(kMsgDocumentTitle)));
    EXPECT_TRUE(read.front().contains(text(kMsgPage) + "1" + text(kMsgPageOf)));
}

INSTANTIATE_TEST_SUITE_P(Languages, ReportWindowRoad, testing::Values("English", "Italiano"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(ReportWindow, ANameOnlyTheExtensionMadeIsAskedAboutBeforeItIsReplaced)
{
    ASSERT_TRUE(write_file_safely(project_ / "Old.pdf", "old"));
    run([&] {
        // The user types "Old" without an extension; the window adds ".pdf" and finds the existing
        // Old.pdf.
        prompter_.expect_save_file(text(kMsgSaveAsPdf), file("Old"));
        prompter_.expect_confirm(text(21), Prompter::Answer::No);
        click(window_->Btn_SavePdf);
        // No is the default answer, so pressing Enter keeps the old file.
        EXPECT_EQ(prompter_.last_default(), Prompter::Answer::No) << "Enter keeps the file";
        EXPECT_EQ(read_whole_file(project_ / "Old.pdf"), "old");

        prompter_.expect_save_file(text(kMsgSaveAsPdf), file("Old"));
        prompter_.expect_confirm(text(21), Prompter::Answer::Yes);
        click(window_->Btn_SavePdf);
        // After Yes the old text is replaced by a PDF.
        EXPECT_TRUE(read_whole_file(project_ / "Old.pdf").value_or("").starts_with("%PDF"));

        // A cancelled save dialog writes nothing.
        prompter_.expect_save_file(text(kMsgSaveAsPdf), std::nullopt);
        click(window_->Btn_SavePdf);
    });
    // The name is never used as typed, without its extension.
    EXPECT_FALSE(fs::exists(project_ / "Old")) << "nothing under the name as typed";
}

TEST_F(ReportWindow, PrintPrintsOnThePrinterTheDialogChose)
{
    const QString printed = file("printed.pdf");
    int asked = 0;
    bool accept = false;
    // This takes the place of the print dialog. It sends the print to a PDF file so that the pages
    // can be read back, and its return value says whether the dialog was accepted.
    window_->Ask_Printer = [&](QPrinter& printer, QWidget*) {
        ++asked;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        return accept;
    };
    int pages = 0;
    run([&] {
        click(window_->Btn_Print);
        // The first call returns false, so nothing is printed.
        EXPECT_FALSE(QFile::exists(printed)) << "the dialog was cancelled";
        accept = true;
        click(window_->Btn_Print);
        // The pages are counted while the window is shown, when its document exists.
        pages = ReportPages(*window_->document(), window_->printer()).page_count();
    });
    EXPECT_EQ(asked, 2);
    const auto read = pdf_pages(printed);
    EXPECT_EQ(read.size(), pages);
    ASSERT_FALSE(read.isEmpty());
    // The last page of N reads "Page N of N".
    EXPECT_TRUE(read.back().contains(QString("Page %1 of %1").arg(pages)));
}

TEST_F(ReportWindow, EachShowingReadsTheConfigurationAfresh)
{
    // The example network has three meters.
    run([&] { EXPECT_EQ(stamp(kMsgMeters), "3"); });
    const auto network = read_whole_file(project_ / "M_Bus.xml").value();
    // Everything up to and including the first "</Nodo>" (7 characters) is kept, and the root is
    // closed again, which leaves one meter.
    std::string one_meter = network.substr(0, network.find("</Nodo>") + 7) + "</M-Bus_Network>";
    ASSERT_TRUE(write_file_safely(project_ / "M_Bus.xml", one_meter));
    // The second showing reads the shortened file instead of keeping the first count.
    run([&] { EXPECT_EQ(stamp(kMsgMeters), "1"); });
}

TEST_F(ReportWindow, AConfigurationThatCannotBeReadIsReportedAndNotShown)
{
    // The network file breaks off in the middle of a node, so it cannot be read.
    ASSERT_TRUE(write_file_safely(project_ / "M_Bus.xml", "<M-Bus_Network><Nodo"));
    prompter_.expect_error(testing::AllOf(testing::StartsWith(catalogue_.text(kMsgCannotMakeReport)),
                                          HasSubstr("M_Bus.xml")));
    // exec ends as Rejected after the error, without the window ever being shown.
    EXPECT_EQ(window_->exec(), QDialog::Rejected);
    EXPECT_FALSE(window_->isVisible());
}

} // namespace
} // namespace tessaril::test
