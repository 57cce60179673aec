/*
 * Places a configuration report on pages as positioned text lines, shaded boxes and rules,
 * measured with the target device's fonts. lay_out_report drives one Layouter through the title
 * block, the contents, every section in order, and finish. The Layouter keeps a vertical cursor y_
 * on its last page; room_for and new_page decide page breaks, and spacing given in points is
 * turned into device pixels by pt. The contents are laid out before the sections, so page numbers
 * are unknown while they are placed: finish writes them afterwards, pairing contents entry i with
 * section i.
 */
#include "ui/report/report_layout.h"

#include "io/common/qt_text.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QTextLayout>

#include <algorithm>
#include <numeric>

namespace tessaril {
namespace {

using namespace report;

// Point size and weight of one report font.
struct FontStyle {
    double points;
    bool bold;
};

// In the order of ReportFont.
constexpr FontStyle kFontStyles[] = {
    {20, true}, {11, false}, {14, true}, {11, true}, {9, false}, {9, true}, {8, false}, {8, true}, {7.5, false},
};
constexpr const char* kFamily = "DejaVu Sans";

// Spacing, in points.
constexpr double kAfterTitle = 2;
constexpr double kAfterProduct = 12;
constexpr double kBeforeContents = 14;
constexpr double kAfterHeading = 6;
constexpr double kBeforePart = 12;
constexpr double kAfterPart = 4;
constexpr double kAfterBlock = 8;
constexpr double kLabelGap = 16;
constexpr double kLabelShare = 0.45;   // of the page width, at most
constexpr double kPartIndent = 14;     // of a part's entry in the contents
constexpr double kPageNumberGap = 40;  // between the longest entry and the page numbers
constexpr double kCellPadX = 3;
constexpr double kCellPadY = 2;
constexpr double kRowSpacing = 1.5;    // between the rows of a label list
constexpr double kKeepWithHeading = 40; // room a heading needs below it to stay on its page

// Fill of the repeated header row, and of the group rows that span the whole table.
const QColor kHeaderFill(0xdd, 0xe4, 0xec);
const QColor kGroupFill(0xee, 0xf1, 0xf5);

// One row of a table, wrapped into its columns.
struct LaidRow {
    // One list of wrapped lines per cell; a group row holds just one cell.
    std::vector<QStringList> cells;
    // Pixels, including the padding above and below the text.
    double height = 0;
    bool group = false; // one cell across the whole table
};

// One layout pass. Pages only grow, content is always added to the last one, and y_ is the top of
// its free space in pixels.
class Layouter {
public:
    Layouter(const ReportFonts& fonts, QSizeF page, double dpi) : fonts_(fonts), page_(page), dpi_(dpi)
    {
        // The order must match ReportFont, because metrics() indexes metrics_ by the enum's value.
        for (const auto& font : {ReportFont::Title, ReportFont::Product, ReportFont::Heading, ReportFont::Part,
                                 ReportFont::Body, ReportFont::BodyBold, ReportFont::Cell, ReportFont::CellBold,
                                 ReportFont::Foot})
            metrics_.emplace_back(fonts.font(font), &fonts.device());
        // Starts with one page so page() is valid before anything is placed.
        layout_.pages.emplace_back();
    }

    void title_block(const ReportDocument& document)
    {
        paragraph(qt_text(document.title), ReportFont::Title, kAfterTitle);
        paragraph(qt_text(document.product), ReportFont::Product, kAfterProduct);
        label_values(document.stamp);
    }

    void contents(const ReportDocument& document);
    void section(const ReportSection& section, std::size_t index);
    ReportLayout finish();

private:
    // Points to device pixels: at 300 dpi, 12 points become 12 × 300 / 72 = 50 pixels.
    double pt(double points) const { return points * dpi_ / 72.0; }
    const QFontMetricsF& metrics(ReportFont font) const { return metrics_[static_cast<std::size_t>(font)]; }
    double line_height(ReportFont font) const { return metrics(font).lineSpacing(); }
    ReportPage& page() { return layout_.pages.back(); }
    void new_page()
    {
        layout_.pages.emplace_back();
        y_ = 0;
    }
    // Starts a new page unless `height` fits below what this page holds.
    void room_for(double height)
    {
        // An empty page is never left: content taller than the page is placed there and overflows
        // instead of breaking again without end.
        if (y_ > 0 && y_ + height > page_.height())
            new_page();
    }

    QStringList wrap(const QString& text, ReportFont font, double width) const;
    void lines_at(const QStringList& lines, ReportFont font, double x, double top);
    void paragraph(const QString& text, ReportFont font, double space_after);
    void label_values(const LabelValues& list);
    void heading(const ReportSection& section);
    void table(const ReportTable& table);
    std::vector<double> column_edges(const ReportTable& table) const;
    LaidRow lay_row(const std::vector<std::string>& cells, const std::vector<double>& edges, ReportFont font) const;
    void draw_row(const LaidRow& row, const std::vector<double>& edges, ReportFont font, const QColor* fill);
    void rule_columns(const std::vector<double>& edges, double top, double bottom, bool inner);

    struct ContentsEntry {
        std::size_t page;
        double baseline;
    };

    const ReportFonts& fonts_;
    QSizeF page_;
    double dpi_;
    std::vector<QFontMetricsF> metrics_;
    ReportLayout layout_;
    double y_ = 0;
    std::vector<ContentsEntry> contents_;
    // Right edge of the page numbers in the contents, set by contents() and used by finish().
    double page_number_right_ = 0;
};

QStringList Layouter::wrap(const QString& text, ReportFont font, double width) const
{
    QStringList lines;
    // Each hard line break is wrapped on its own; an empty line stays an empty entry, taking up
    // height but drawing nothing.
    for (const QString& line : text.split(u'\n')) {
        // A line that fits is kept whole without a text layout.
        if (metrics(font).horizontalAdvance(line) <= width) {
            lines << line;
            continue;
        }
        QTextLayout layout(line, fonts_.font(font), &fonts_.device());
        QTextOption option;
        // A word wider than the column is broken anywhere instead of overflowing it.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine wrapped = layout.createLine(); wrapped.isValid(); wrapped = layout.createLine()) {
            wrapped.setLineWidth(width);
            // Trimmed so the space at a break neither starts nor ends a line.
            lines << line.mid(wrapped.textStart(), wrapped.textLength()).trimmed();
        }
        layout.endLayout();
    }
    return lines;
}

void Layouter::lines_at(const QStringList& lines, ReportFont font, double x, double top)
{
    // Line i's baseline is top + ascent + i × line height: with ascent 10 and line height 14, the
    // second line sits at top + 24.
    const double ascent = metrics(font).ascent();
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (!lines[i].isEmpty())
            page().texts.push_back({QPointF(x, top + ascent + static_cast<double>(i) * line_height(font)), font,
                                    lines[i]});
}

void Layouter::paragraph(const QString& text, ReportFont font, double space_after)
{
    // Breaks per line, so a long paragraph can continue on the next page.
    for (const QString& line : wrap(text, font, page_.width())) {
        room_for(line_height(font));
        lines_at({line}, font, 0, y_);
        y_ += line_height(font);
    }
    y_ += pt(space_after);
}

void Layouter::label_values(const LabelValues& list)
{
    // The label column is as wide as the widest bold label plus the gap, capped at kLabelShare of
    // the page: labels of 100 px with a 16 px gap on a 600 px page give 116, since the cap is 270.
    double label_width = 0;
    for (const auto& [label, value] : list.rows)
        label_width = std::max(label_width, metrics(ReportFont::BodyBold).horizontalAdvance(qt_text(label)));
    label_width = std::min(label_width + pt(kLabelGap), page_.width() * kLabelShare);
    for (const auto& [label, value] : list.rows) {
        // The gap is taken out of the label column, so wrapped labels never reach the values.
        const auto labels = wrap(qt_text(label), ReportFont::BodyBold, label_width - pt(kLabelGap));
        const auto values = wrap(qt_text(value), ReportFont::Body, page_.width() - label_width);
        // Both columns are measured in Body line height, and a row is never split across pages.
        const double height =
            static_cast<double>(std::max(labels.size(), values.size())) * line_height(ReportFont::Body) + pt(kRowSpacing);
        room_for(height);
        lines_at(labels, ReportFont::BodyBold, 0, y_);
        lines_at(values, ReportFont::Body, label_width, y_);
        y_ += height;
    }
    y_ += pt(kAfterBlock);
}

void Layouter::contents(const ReportDocument& document)
{
    y_ += pt(kBeforeContents);
    paragraph(qt_text(document.contents_title), ReportFont::Heading, kAfterHeading);
    double widest = 0;
    for (const auto& section : document.sections) {
        // Top-level sections are bold and flush left; deeper ones are indented.
        const ReportFont font = section.level == 1 ? ReportFont::BodyBold : ReportFont::Body;
        const double indent = section.level == 1 ? 0 : pt(kPartIndent);
        const QString entry = qt_text(section.number + " " + section.title);
        room_for(line_height(font));
        lines_at({entry}, font, indent, y_);
        // The entry's page index and baseline, in section order, for finish to place its page
        // number beside.
        contents_.push_back({layout_.pages.size() - 1, y_ + metrics(font).ascent()});
        widest = std::max(widest, indent + metrics(font).horizontalAdvance(entry));
        y_ += line_height(font);
    }
    // The page numbers line up at the widest entry plus the gap, but never past the page's right
    // edge.
    page_number_right_ = std::min(widest + pt(kPageNumberGap), page_.width());
}

void Layouter::heading(const ReportSection& section)
{
    const bool part = section.level != 1;
    const ReportFont font = part ? ReportFont::Part : ReportFont::Heading;
    if (part) {
        y_ += pt(kBeforePart);
        // A part heading moves to a new page unless room for some content fits below it.
        room_for(line_height(font) + pt(kKeepWithHeading));
    }
    paragraph(qt_text(section.number + " " + section.title), font, part ? kAfterPart : kAfterHeading);
}

void Layouter::section(const ReportSection& section, std::size_t index)
{
    // Every top-level section starts a fresh page, even when the current one is still empty.
    if (section.level == 1)
        new_page();
    heading(section);
    // A heading that wrapped onto a page of its own still names the page it starts on.
    layout_.section_pages.resize(std::max(layout_.section_pages.size(), index + 1), 1);
    // The page count is the 1-based number of the page the heading ended on.
    layout_.section_pages[index] = static_cast<int>(layout_.pages.size());
    for (const auto& block : section.blocks) {
        if (const auto* text = std::get_if<Paragraph>(&block))
            paragraph(qt_text(text->text), ReportFont::Body, kAfterBlock - 2);
        else if (const auto* list = std::get_if<LabelValues>(&block))
            label_values(*list);
        else
            table(std::get<ReportTable>(block));
    }
}

std::vector<double> Layouter::column_edges(const ReportTable& table) const
{
    const std::size_t columns = table.header.size();
    std::vector<double> shares(columns, 1.0);
    // Widths count only when there is one per column; otherwise the columns share the width
    // equally. Widths {1, 3} on a 400 px page give edges 0, 100, 400.
    if (table.widths.size() == columns)
        std::ranges::transform(table.widths, shares.begin(), [](int w) { return static_cast<double>(w); });
    const double total = std::accumulate(shares.begin(), shares.end(), 0.0);
    std::vector<double> edges{0};
    for (const double share : shares)
        edges.push_back(edges.back() + page_.width() * share / total);
    return edges;
}

LaidRow Layouter::lay_row(const std::vector<std::string>& cells, const std::vector<double>& edges,
                          ReportFont font) const
{
    LaidRow row;
    // A single cell in a table of more than one column spans from the first edge to the last.
    row.group = cells.size() == 1 && edges.size() > 2;
    std::size_t lines = 1;
    // Cells beyond the header's column count are dropped.
    for (std::size_t i = 0; i < cells.size() && i + 1 < edges.size(); ++i) {
        const double right = row.group ? edges.back() : edges[i + 1];
        row.cells.push_back(wrap(qt_text(cells[i]), font, right - edges[i] - 2 * pt(kCellPadX)));
        lines = std::max(lines, static_cast<std::size_t>(row.cells.back().size()));
    }
    row.height = static_cast<double>(lines) * line_height(font) + 2 * pt(kCellPadY);
    return row;
}

void Layouter::draw_row(const LaidRow& row, const std::vector<double>& edges, ReportFont font, const QColor* fill)
{
    // The fill covers the full page width, behind the row's text.
    if (fill)
        page().boxes.push_back({QRectF(0, y_, page_.width(), row.height), *fill});
    for (std::size_t i = 0; i < row.cells.size(); ++i)
        lines_at(row.cells[i], font, edges[i] + pt(kCellPadX), y_ + pt(kCellPadY));
    y_ += row.height;
    // Every row ends with a rule across the table.
    page().rules.emplace_back(0, y_, page_.width(), y_);
}

// The rules between the columns from `top` to `bottom`: the inner ones, or the two outer ones.
void Layouter::rule_columns(const std::vector<double>& edges, double top, double bottom, bool inner)
{
    // An empty run draws no rules.
    if (bottom <= top)
        return;
    if (!inner) {
        for (const double x : {edges.front(), edges.back()})
            page().rules.emplace_back(x, top, x, bottom);
        return;
    }
    for (std::size_t i = 1; i + 1 < edges.size(); ++i)
        page().rules.emplace_back(edges[i], top, edges[i], bottom);
}

void Layouter::table(const ReportTable& table)
{
    const auto edges = column_edges(table);
    const LaidRow header = lay_row(table.header, edges, ReportFont::CellBold);
    double segment_top = 0; // where the table begins on this page
    double run_top = 0;     // where the rules between the columns began
    bool started = false;
    // Starts the table on the current page: a rule on top, then the shaded header.
    const auto start_segment = [&] {
        segment_top = run_top = y_;
        page().rules.emplace_back(0, y_, page_.width(), y_);
        draw_row(header, edges, ReportFont::CellBold, &kHeaderFill);
    };
    // Closes the last run of inner column rules and draws the two outer borders of this page's
    // part of the table.
    const auto end_segment = [&] {
        rule_columns(edges, run_top, y_, true);
        rule_columns(edges, segment_top, y_, false);
    };
    const auto lay = [&](std::size_t i) {
        // The same rule as lay_row's group test; group rows are set in bold.
        const bool group = table.rows[i].size() == 1 && table.header.size() > 1;
        return lay_row(table.rows[i], edges, group ? ReportFont::CellBold : ReportFont::Cell);
    };
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const LaidRow row = lay(i);
        // A row that heads the rows after it stays on the page of the first of them.
        const double needed = row.height + (row.group && i + 1 < table.rows.size() ? lay(i + 1).height : 0);
        // The first row asks for room for the header too, so a table never starts with a header
        // alone at a page's foot.
        if (!started) {
            room_for(header.height + needed);
            start_segment();
            started = true;
        } else if (y_ + needed > page_.height()) {
            end_segment();
            new_page();
            start_segment();
        }
        // The inner column rules stop above a group row and restart below it, since its cell spans
        // the columns.
        if (row.group) {
            rule_columns(edges, run_top, y_, true);
            draw_row(row, edges, ReportFont::CellBold, &kGroupFill);
            run_top = y_;
        } else {
            draw_row(row, edges, ReportFont::Cell, nullptr);
        }
    }
    // A table without rows draws nothing, not even its header.
    if (started)
        end_segment();
    y_ += pt(kAfterBlock);
}

ReportLayout Layouter::finish()
{
    // Entries beyond the number of recorded sections get no page number.
    for (std::size_t i = 0; i < contents_.size() && i < layout_.section_pages.size(); ++i) {
        const QString number = QString::number(layout_.section_pages[i]);
        // Right-aligned: the number ends at page_number_right_.
        const double x = page_number_right_ - metrics(ReportFont::Body).horizontalAdvance(number);
        layout_.pages[contents_[i].page].texts.push_back(
            {QPointF(x, contents_[i].baseline), ReportFont::Body, number});
    }
    return std::move(layout_);
}

} // namespace

// Builds one font per entry of kFontStyles, in ReportFont order.
ReportFonts::ReportFonts(QPaintDevice& device) : device_(device)
{
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
        QFont font{QString::fromLatin1(kFamily)};
        font.setPointSizeF(kFontStyles[i].points);
        font.setBold(kFontStyles[i].bold);
        // Without ligatures the PDF's text reads back letter for letter: a name copied
        // from it is the name the device publishes ("TempDiff", not "TempDi\ufb00").
        font.setStyleStrategy(QFont::PreferNoShaping);
        // The font is bound to the device, so layout measurements match what the device paints.
        fonts_[i] = QFont(font, &device);
    }
}

// The order of calls matters: title, then contents, then sections, so finish can match contents
// entries to section pages by index.
ReportLayout lay_out_report(const ReportDocument& document, const ReportFonts& fonts, QSizeF page, double dpi)
{
    Layouter layouter(fonts, page, dpi);
    layouter.title_block(document);
    layouter.contents(document);
    for (std::size_t i = 0; i < document.sections.size(); ++i)
        layouter.section(document.sections[i], i);
    return layouter.finish();
}

} // namespace tessaril
