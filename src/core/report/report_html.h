#pragma once
// The configuration report as one HTML page for a browser: a style sheet, the
// title block, the contents linked to the sections, and tables whose header rows
// a browser repeats on every printed page.

#include "core/report/report_document.h"

#include <string>

namespace tessaril::report {

// The page of `document`; each section starts a page of its own when printed.
[[nodiscard]] std::string report_html(const ReportDocument& document);

} // namespace tessaril::report
