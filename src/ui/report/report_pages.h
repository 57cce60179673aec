#pragma once
// The configuration report on the pages of a paged device (Qt's PDF writer, a
// printer, the print preview): laid out in the device's fonts and page size,
// every page painted with the report's foot line and its number.

#include "core/report/report_document.h"
#include "ui/report/report_layout.h"

#include <QByteArray>
#include <QPageLayout>

#include <expected>
#include <filesystem>
#include <string>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace tessaril {

class ReportPages {
public:
    // Lays `document` out for the page layout and resolution of `device`.
    ReportPages(const report::ReportDocument& document, QPagedPaintDevice& device);

    [[nodiscard]] int page_count() const { return static_cast<int>(layout_.pages.size()); }
    // The page each section of the document starts on, counted from 1.
    [[nodiscard]] const std::vector<int>& section_pages() const { return layout_.section_pages; }

    // Paints every page onto the device; the error says why the device took no page.
    [[nodiscard]] std::expected<void, std::string> paint();

private:
    void paint_page(QPainter& painter, const ReportPage& page) const;
    void paint_foot(QPainter& painter, int page) const;

    const report::ReportDocument& document_;
    QPagedPaintDevice& device_;
    ReportFonts fonts_;
    QSizeF text_area_; // of one page, above the foot line, in device pixels
    ReportLayout layout_;
};

// The page the report is laid out on: A4 landscape, margins in millimetres.
[[nodiscard]] QPageLayout report_page_layout();

// The report on the pages of Qt's PDF writer; the PDF file's bytes.
[[nodiscard]] std::expected<QByteArray, std::string> report_pdf(const report::ReportDocument& document);

// Writes the report as a PDF file, as write_file_safely writes; the error names the file and the reason.
[[nodiscard]] std::expected<void, std::string> write_report_pdf(const report::ReportDocument& document,
                                                                const std::filesystem::path& file);

} // namespace tessaril
