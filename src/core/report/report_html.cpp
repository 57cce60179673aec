/*
 * Writes a report document as a single HTML page. The head takes the language code, the footer as
 * page title, and an embedded style sheet. The body holds the title, product line and stamp list,
 * then a contents table linking to the anchors "s1", "s2", and so on, then each section with its
 * blocks. Level-1 sections use an h2 heading that the style sheet breaks onto a new printed page;
 * level-2 sections use h3. Every document text goes through escaped before it is written.
 */
#include "core/report/report_html.h"

#include <string_view>

namespace tessaril::report {
namespace {

// Each section starts a page when the page is printed.
constexpr std::string_view kStyle = R"(body { font-family: "DejaVu Sans", Arial, sans-serif; font-size: 9pt; }
h1 { font-size: 20pt; margin-bottom: 2pt; }
h2 { font-size: 14pt; margin-top: 0pt; margin-bottom: 6pt; }
h2.section { page-break-before: always; }
h3 { font-size: 11pt; margin-top: 12pt; margin-bottom: 4pt; }
p { margin-top: 2pt; margin-bottom: 6pt; }
p.product { font-size: 11pt; margin-bottom: 12pt; }
table { border-collapse: collapse; margin-bottom: 8pt; }
th { background-color: #dde4ec; text-align: left; font-weight: bold; }
th, td { border: 1px solid #9aa5b1; padding: 2px 4px; vertical-align: top; }
table.data td, table.data th { font-size: 8pt; }
td.group { background-color: #eef1f5; font-weight: bold; }
table.labels td { border: none; padding: 1px 16px 1px 0px; }
td.label { font-weight: bold; }
table.contents td { border: none; padding: 1px 12px 1px 0px; }
td.part { padding-left: 16px; }
)";

// Double quotes are escaped because some texts end up inside attribute values. A newline becomes
// <br>, which is how a cell's "\n" breaks its line.
void escaped(std::string& out, std::string_view text)
{
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\n': out += "<br>"; break;
        default: out += c;
        }
    }
}

void element(std::string& out, std::string_view open, std::string_view text, std::string_view close)
{
    out += open;
    escaped(out, text);
    out += close;
}

// `open` with `value` inserted before `open_end`: a start tag with one attribute value.
void element(std::string& out, std::string_view open, std::string_view value, std::string_view open_end,
             std::string_view text, std::string_view close)
{
    // The value is written without escaping. The callers pass only widths, column spans and
    // generated anchors.
    out += open;
    out += value;
    element(out, open_end, text, close);
}

// Each pair becomes a borderless row with the label in a bold cell.
void label_values(std::string& out, const LabelValues& list)
{
    out += "<table class=\"labels\">\n";
    for (const auto& [label, value] : list.rows) {
        element(out, "<tr><td class=\"label\">", label, "</td>");
        element(out, "<td>", value, "</td></tr>\n");
    }
    out += "</table>\n";
}

void table(std::string& out, const ReportTable& t)
{
    out += "<table class=\"data\" width=\"100%\">\n<thead><tr>";
    // Only columns that have an entry in widths get a width attribute; any further header cells
    // are left to size by content.
    for (std::size_t i = 0; i < t.header.size(); ++i) {
        if (i < t.widths.size())
            element(out, "<th width=\"", std::to_string(t.widths[i]), "%\">", t.header[i], "</th>");
        else
            element(out, "<th>", t.header[i], "</th>");
    }
    out += "</tr></thead>\n<tbody>\n";
    const std::string span = std::to_string(t.header.size());
    for (const auto& row : t.rows) {
        // A single-cell row becomes a group row spanning every column. This happens only when the
        // header has more than one column; with a single column, the row is an ordinary one.
        if (row.size() == 1 && t.header.size() > 1) {
            element(out, "<tr><td class=\"group\" colspan=\"", span, "\">", row.front(), "</td></tr>\n");
            continue;
        }
        out += "<tr>";
        for (const auto& cell : row)
            element(out, "<td>", cell, "</td>");
        out += "</tr>\n";
    }
    out += "</tbody>\n</table>\n";
}

void block(std::string& out, const ReportBlock& b)
{
    if (const auto* paragraph = std::get_if<Paragraph>(&b))
        element(out, "<p>", paragraph->text, "</p>\n");
    else if (const auto* list = std::get_if<LabelValues>(&b))
        label_values(out, *list);
    else
        table(out, std::get<ReportTable>(b));
}

std::string heading_text(const ReportSection& section)
{
    std::string text = section.number;
    text += ' ';
    text += section.title;
    return text;
}

// The anchor of section `index`, which the contents link to.
std::string section_anchor(std::size_t index)
{
    // Anchors count from 1, so section 0 gets "s1". contents and section call this with the same
    // index, which keeps links and targets matched.
    std::string anchor = "s";
    anchor += std::to_string(index + 1);
    return anchor;
}

void contents(std::string& out, const ReportDocument& document)
{
    element(out, "<h2>", document.contents_title, "</h2>\n<table class=\"contents\">\n");
    for (std::size_t i = 0; i < document.sections.size(); ++i) {
        const auto& section = document.sections[i];
        // Level-2 rows get the "part" class, which the style sheet indents by 16px.
        out += section.level == 1 ? "<tr><td>" : "<tr><td class=\"part\">";
        element(out, "<a href=\"#", section_anchor(i), "\">", heading_text(section), "</a></td></tr>\n");
    }
    out += "</table>\n";
}

void section(std::string& out, const ReportSection& s, std::size_t index)
{
    // The "section" class triggers page-break-before, so each level-1 section starts a new printed
    // page.
    out += s.level == 1 ? "<h2 class=\"section\" id=\"" : "<h3 id=\"";
    out += section_anchor(index);
    element(out, "\">", heading_text(s), s.level == 1 ? "</h2>\n" : "</h3>\n");
    for (const auto& b : s.blocks)
        block(out, b);
}

} // namespace

std::string report_html(const ReportDocument& document)
{
    std::string out = "<!DOCTYPE html>\n";
    // The language code goes through the four-argument element, so it is escaped like any other
    // text.
    element(out, "<html lang=\"", document.language, "\">\n<head>\n<meta charset=\"utf-8\">\n");
    element(out, "<title>", document.footer, "</title>\n<style>\n");
    out += kStyle;
    out += "</style>\n</head>\n<body>\n";
    element(out, "<h1>", document.title, "</h1>\n");
    element(out, "<p class=\"product\">", document.product, "</p>\n");
    label_values(out, document.stamp);
    contents(out, document);
    for (std::size_t i = 0; i < document.sections.size(); ++i)
        section(out, document.sections[i], i);
    out += "</body>\n</html>\n";
    return out;
}

} // namespace tessaril::report
