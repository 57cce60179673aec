#pragma once
// The configuration report laid out on pages: every text line, shaded box and
// rule at its place on its page, measured with the fonts of the device that will
// paint them. Tables repeat their header at the top of each page they continue
// on and never split a row; each section starts a page; the contents name the
// page each section starts on.

#include "core/report/report_document.h"

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QRectF>
#include <QString>

#include <array>
#include <vector>

class QPaintDevice;

namespace tessaril {

// The fonts of the report.
enum class ReportFont { Title, Product, Heading, Part, Body, BodyBold, Cell, CellBold, Foot };

struct PageText {
    QPointF baseline; // the left end of the text's baseline
    ReportFont font;
    QString text;
};

struct PageBox {
    QRectF rect;
    QColor fill;
};

struct ReportPage {
    std::vector<PageBox> boxes;
    std::vector<QLineF> rules;
    std::vector<PageText> texts;
};

// The report's fonts for one paint device.
class ReportFonts {
public:
    explicit ReportFonts(QPaintDevice& device);
    const QFont& font(ReportFont which) const { return fonts_[static_cast<std::size_t>(which)]; }
    QPaintDevice& device() const { return device_; }

private:
    QPaintDevice& device_;
    std::array<QFont, 9> fonts_;
};

struct ReportLayout {
    std::vector<ReportPage> pages;
    std::vector<int> section_pages; // the page each section starts on, from 1
};

// Lays `document` out on pages whose text area is `page` (device pixels), in the
// fonts `fonts` of the device; `dpi` converts the layout's points to pixels.
[[nodiscard]] ReportLayout lay_out_report(const report::ReportDocument& document, const ReportFonts& fonts,
                                          QSizeF page, double dpi);

} // namespace tessaril
