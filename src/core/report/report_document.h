#pragma once
// The configuration report as a document of texts in the reader's language:
// a title block, then numbered sections of paragraphs, label-and-value lists and
// tables, in the order a reader needs them. The HTML writer and the paged
// layout both lay out this one document.

#include "core/report/report_model.h"
#include "core/shell/catalogue.h"

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace tessaril::report {

struct Paragraph {
    std::string text;
};

// Labels and their values, one pair a line.
struct LabelValues {
    std::vector<std::pair<std::string, std::string>> rows;
};

// A table whose header a paged layout repeats on every page. A row of a single
// cell spans the whole table and heads the rows after it. A cell's "\n" breaks its line.
struct ReportTable {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    std::vector<int> widths; // each column's share of the table's width, in percent; none: by content
};

using ReportBlock = std::variant<Paragraph, LabelValues, ReportTable>;

struct ReportSection {
    std::string number; // "2", "2.1"
    std::string title;
    int level = 1;      // 1: a section, which starts a page; 2: a part of one
    std::vector<ReportBlock> blocks;
};

struct ReportDocument {
    std::string language;      // the texts' language code ("en")
    std::string title;
    std::string product;       // the converter the configuration is for
    LabelValues stamp;         // configuration, date, program version and the counts
    std::string contents_title;
    std::vector<ReportSection> sections;
    std::string footer;        // what each page names at its foot, besides its number
    std::string page_text;     // "Page " before the page number
    std::string page_of_text;  // " of " before the number of pages
};

// The document of `model` with the texts of `catalogue`.
[[nodiscard]] ReportDocument report_document(const ReportModel& model, const Catalogue& catalogue);

// "yyyy-mm-dd".
[[nodiscard]] std::string report_date_text(const EdeTime& date);

} // namespace tessaril::report
