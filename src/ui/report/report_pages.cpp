/*
 * Paints a report document onto a paged device. The constructor measures the text area from the
 * device's page layout and foot font, then lays the whole document out into pages once. paint
 * walks those pages in order, drawing each page's boxes, rules and texts and then its foot line
 * with the page number. report_pdf runs the same painting onto a PDF writer over an in-memory
 * buffer, and write_report_pdf hands the bytes to write_file_safely. Because the layout is fixed
 * at construction, the device's page layout and resolution must be set before a ReportPages is
 * made.
 */
#include "ui/report/report_pages.h"

#include "core/common/safe_file.h"
#include "io/common/qt_text.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace tessaril {
namespace {

// Dots per inch given to the PDF writer before ReportPages is built, because the text area and the
// layout are measured in device pixels at this resolution.
constexpr int kPdfResolution = 300;
// The foot line's share of the page below the text area, in lines of its font.
constexpr double kFootLines = 2.5;

const QColor kRuleColour(0x9a, 0xa5, 0xb1);

// The page's paint rectangle in device pixels, less the room kept for the foot. Example: a foot
// font 40 pixels high leaves a text area 100 pixels shorter than the paint rectangle (40 × 2.5).
QSizeF text_area(QPagedPaintDevice& device, const ReportFonts& fonts)
{
    const QRectF area = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const QFontMetricsF foot(fonts.font(ReportFont::Foot), &device);
    return {area.width(), area.height() - foot.height() * kFootLines};
}

} // namespace

// The initialisers depend on each other: text_area_ needs fonts_, and layout_ needs both. The
// header must therefore keep declaring fonts_, text_area_ and layout_ in that order.
ReportPages::ReportPages(const report::ReportDocument& document, QPagedPaintDevice& device)
    : document_(document), device_(device), fonts_(device), text_area_(text_area(device, fonts_)),
      layout_(lay_out_report(document, fonts_, text_area_, device.logicalDpiY()))
{
}

std::expected<void, std::string> ReportPages::paint()
{
    QPainter painter;
    if (!painter.begin(&device_))
        return std::unexpected(std::string("the pages cannot be painted on this device"));
    // begin() has already opened the first page, so newPage is called only before the second and
    // later pages; an n-page layout asks for n − 1 new pages.
    for (int page = 0; page < page_count(); ++page) {
        if (page > 0 && !device_.newPage()) {
            std::string why = "page ";
            why += std::to_string(page + 1);
            why += " cannot be started";
            return std::unexpected(why);
        }
        paint_page(painter, layout_.pages[static_cast<std::size_t>(page)]);
        paint_foot(painter, page + 1);
    }
    if (!painter.end())
        return std::unexpected(std::string("the pages cannot be finished"));
    return {};
}

void ReportPages::paint_page(QPainter& painter, const ReportPage& page) const
{
    // Boxes are drawn first and with no pen, so they show no outline and the rules and texts are
    // drawn over them.
    painter.setPen(Qt::NoPen);
    for (const auto& box : page.boxes)
        painter.fillRect(box.rect, box.fill);
    // Width 0 is a cosmetic pen, one device pixel wide at any resolution.
    painter.setPen(QPen(kRuleColour, 0));
    painter.drawLines(page.rules.data(), static_cast<int>(page.rules.size()));
    painter.setPen(Qt::black);
    // The font changes only when a text's font differs from the one before it, so a run of texts
    // in one font costs a single setFont.
    ReportFont current = ReportFont::Body;
    painter.setFont(fonts_.font(current));
    for (const auto& text : page.texts) {
        if (text.font != current) {
            current = text.font;
            painter.setFont(fonts_.font(current));
        }
        painter.drawText(text.baseline, text.text);
    }
}

void ReportPages::paint_foot(QPainter& painter, int page) const
{
    painter.setFont(fonts_.font(ReportFont::Foot));
    const QFontMetricsF metrics(painter.font(), &device_);
    // The rule sits 0.8 foot heights below the text area. The text line starts 0.3 below the rule
    // and is 1.2 high, so it ends 2.3 heights down, inside the 2.5 that kFootLines keeps.
    const double rule = text_area_.height() + metrics.height() * 0.8;
    painter.setPen(QPen(kRuleColour, 0));
    painter.drawLine(QPointF(0, rule), QPointF(text_area_.width(), rule));
    painter.setPen(Qt::black);
    const QRectF line(0, rule + metrics.height() * 0.3, text_area_.width(), metrics.height() * 1.2);
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, qt_text(document_.footer));
    // The document supplies the words and spacing around the numbers, for example page_text, 3,
    // page_of_text, 7.
    const QString number = qt_text(document_.page_text) + QString::number(page) + qt_text(document_.page_of_text)
                           + QString::number(page_count());
    painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, number);
}

QPageLayout report_page_layout()
{
    // QMarginsF takes left, top, right and bottom, so the side margins are 15 mm, the top 12 mm
    // and the bottom 10 mm.
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(15, 12, 15, 10),
                       QPageLayout::Millimeter);
}

std::expected<QByteArray, std::string> report_pdf(const report::ReportDocument& document)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return std::unexpected(std::string("cannot hold the PDF in memory"));
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kPdfResolution);
        writer.setPageLayout(report_page_layout());
        writer.setTitle(qt_text(document.footer));
        writer.setCreator(qt_text(document.product));
        ReportPages pages(document, writer);
        if (const auto painted = pages.paint(); !painted)
            return std::unexpected(painted.error());
    }
    return bytes;
}

std::expected<void, std::string> write_report_pdf(const report::ReportDocument& document,
                                                  const std::filesystem::path& file)
{
    const auto bytes = report_pdf(document);
    // The file's path is put before the reason, so the message names the file that was not
    // written.
    if (!bytes)
        return std::unexpected(file.string() + ": " + bytes.error());
    return write_file_safely(file, std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())));
}

} // namespace tessaril
