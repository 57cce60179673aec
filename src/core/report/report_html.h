#pragma once
// The configuration report as one HTML page, for a browser and for the paged
// layout alike: a style sheet, the title block, the contents linked to the
// sections, and tables whose header rows a paged layout repeats on every page.

#include "core/report/report_document.h"

#include <span>
#include <string>

namespace tessaril::report {

// The page of `document`. When `pages` holds a page number for every section,
// the contents show them; each section then starts on a page of its own.
[[nodiscard]] std::string report_html(const ReportDocument& document, std::span<const int> pages = {});

// The anchor of section `index` of a document ("s3"), which the contents link to.
[[nodiscard]] std::string section_anchor(std::size_t index);

} // namespace tessaril::report
