#pragma once
// Report: the active configuration as the document handed to the site, shown
// page by page as it prints, saved as a PDF file or printed through Qt's print
// dialog. Each showing reads the configuration afresh.

#include "core/report/report_document.h"
#include "ui/common/built_on_first_show.h"
#include "ui/common/language_window.h"

#include <QDialog>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

class QPrinter;
class QPrintPreviewWidget;
class QPushButton;

namespace tessaril {

class Catalogue;
class Prompter;
class TitlePanel;

class TFReport final : public BuiltOnFirstShow<QDialog>, public CatalogueWindow {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 1100;
    static constexpr int kClientHeight = 760;

    // `Path_Project` is the active configuration's folder, read at each showing.
    TFReport(const Catalogue& catalogue, const std::filesystem::path& Path_Project, std::string_view software_code,
             Prompter& prompter, QWidget* parent = nullptr);
    ~TFReport() override;

    void Set_Lang() override;

    // Makes the report of the active configuration and shows it; a configuration
    // that cannot be read is reported and the window stays closed.
    int exec() override;

    // The buttons.
    void SaveAsPdf();
    void Print();

    // Asks where to print, as Qt's print dialog does; true to print. Tests answer it themselves.
    std::function<bool(QPrinter& printer, QWidget* parent)> Ask_Printer;

    // The report shown, made at the last showing.
    [[nodiscard]] const std::optional<report::ReportDocument>& document() const { return document_; }
    // The printer the preview lays the pages out for and Print prints on.
    [[nodiscard]] QPrinter& printer() { return *printer_; }

    TitlePanel* P_Title = nullptr;
    QPrintPreviewWidget* PV_Report = nullptr;
    QPushButton* Btn_SavePdf = nullptr;
    QPushButton* Btn_Print = nullptr;
    QPushButton* Btn_Close = nullptr;

protected:
    void build() override;

private:
    QPushButton* button(const char* name, int message);
    void paint_preview(QPrinter* printer);

    const std::filesystem::path& Path_Project_;
    QString software_code_;
    Prompter& prompter_;
    std::unique_ptr<QPrinter> printer_;
    std::optional<report::ReportDocument> document_;
};

} // namespace tessaril
