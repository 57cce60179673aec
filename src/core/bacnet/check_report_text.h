#pragma once
// The report of a device check as text: a table for people, JSON for programs
// and a CSV file; the column titles and status texts come from the catalogue.

#include "core/bacnet/device_comparison.h"

#include <functional>
#include <string>

namespace tessaril::bacnet {

// The catalogue text of a message number.
using MessageText = std::function<std::string(int)>;

// The line that names the device checked and whether its name matches.
std::string device_line(const CheckReport& report, const MessageText& text);

// The line that sums the report up: every object matches, or how many differ.
std::string summary_line(const CheckReport& report, const MessageText& text);

// The report as aligned columns: status, type, instance, names, unit, value.
std::string report_table(const CheckReport& report, const MessageText& text);

// The report as one JSON object (statuses by their fixed keys).
std::string report_json(const CheckReport& report, std::size_t requests);

// The report as CSV lines ended by CR LF, semicolon-separated, UTF-8.
std::string report_csv(const CheckReport& report, const MessageText& text);

// The texts of a report row's columns, in the order of the table.
std::vector<std::string> row_texts(const ReportRow& row, const MessageText& text);

// The column titles of the table.
std::vector<std::string> column_titles(const MessageText& text);

} // namespace tessaril::bacnet
