/*
 * Builds the EDE export file and the small helpers around it. kStandardColumns lists the columns
 * in file order. columns_of picks the ones a layout keeps, and the export writes five header
 * lines, two column lines and one line per object. Every line is padded with empty ";" fields to
 * the layout's width and ended by CR LF, and the finished text is converted to Windows-1252. The
 * rest of the file maps layouts to and from their version text, formats a local time stamp and
 * adds ".csv" to a chosen file name.
 */
#include "core/ede/ede_file.h"

#include "core/common/maker.h"
#include "core/common/text_codec.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <vector>

namespace tessaril {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kFieldEnd = ";";
constexpr std::string_view kCommentMark = "# ";
constexpr std::string_view kProductCode = "DA52310";

// One column of the standard layout: its heading, whether the layout requires
// it, and the object field it holds (null: a column the export has no value for,
// left empty).
struct Column {
    std::string_view heading;
    bool mandatory;
    // Pointer to the object member the column reads; null gives an empty field in every object
    // line.
    std::string TBACnet_EDE_Obj::*field;
};

// Array order is the column order in the file. The Product layout keeps the seven entries with a
// field (the five mandatory ones, description and unit-code), and the Standard layout keeps all
// seventeen.
constexpr Column kStandardColumns[] = {
    {"keyname", true, &TBACnet_EDE_Obj::Keyname},
    {"device obj.-instance", true, &TBACnet_EDE_Obj::DevObjInstance},
    {"object-name", true, &TBACnet_EDE_Obj::ObjectName},
    {"object-type", true, &TBACnet_EDE_Obj::ObjectType},
    {"object-instance", true, &TBACnet_EDE_Obj::ObjectInstance},
    {"description", false, &TBACnet_EDE_Obj::Description},
    {"present-value-default", false, nullptr},
    {"min-present-value", false, nullptr},
    {"max-present-value", false, nullptr},
    {"settable", false, nullptr},
    {"supports COV", false, nullptr},
    {"hi-limit", false, nullptr},
    {"low-limit", false, nullptr},
    {"state-text-reference", false, nullptr},
    {"unit-code", false, &TBACnet_EDE_Obj::UnitCode},
    {"vendor-specific-address", false, nullptr},
    {"notification-class", false, nullptr},
};

// A layout and its version. The product's own layout has just the standard
// columns the export fills, in the same order.
struct Layout {
    EdeLayout layout;
    std::string_view version;
    // True keeps the columns that have no field, so the line gets its full standard width.
    bool empty_columns;
};

constexpr Layout kLayouts[] = {
    {EdeLayout::Product, "2", false},
    {EdeLayout::Standard, "2.3", true},
};

const Layout& layout_row(EdeLayout layout)
{
    // Dereferences the find result directly, so every EdeLayout value needs a row in kLayouts.
    return *std::ranges::find(kLayouts, layout, &Layout::layout);
}

std::vector<Column> columns_of(const Layout& layout)
{
    std::vector<Column> columns;
    for (const auto& column : kStandardColumns)
        if (layout.empty_columns || column.field)
            columns.push_back(column);
    return columns;
}

std::string two_digits(int value)
{
    char text[16];
    // Pads to at least two digits (7 gives "07") and never cuts longer values; 16 chars hold any
    // int.
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

// The text of one line: each field followed by ";", padded with empty fields to
// the layout's width.
std::string fields_line(std::vector<std::string> fields, std::size_t width)
{
    // Only pads and never drops fields. With width 7, {"VERSION_OF_LAYOUT", "2"} becomes
    // "VERSION_OF_LAYOUT;2;;;;;;", seven semicolons in all.
    fields.resize(std::max(width, fields.size()));
    std::string text;
    for (const auto& field : fields) {
        text += field;
        text += kFieldEnd;
    }
    return text;
}

// The two comment lines that name the columns: required or not, and the headings.
std::vector<std::vector<std::string>> column_lines(std::span<const Column> columns)
{
    std::vector<std::string> required, headings;
    for (const auto& column : columns) {
        required.emplace_back(column.mandatory ? "mandatory" : "optional");
        headings.emplace_back(column.heading);
    }
    // The comment mark goes only before the first field of each line; front() needs a column, and
    // both layouts have at least seven.
    required.front().insert(0, kCommentMark);
    headings.front().insert(0, kCommentMark);
    return {required, headings};
}

std::vector<std::string> object_fields(const TBACnet_EDE_Obj& object, std::span<const Column> columns)
{
    std::vector<std::string> fields;
    for (const auto& column : columns)
        fields.push_back(column.field ? object.*column.field : std::string());
    return fields;
}

} // namespace

std::string_view ede_layout_version(EdeLayout layout)
{
    return layout_row(layout).version;
}

std::optional<EdeLayout> ede_layout_of_version(std::string_view version)
{
    // Exact text match: "2.3" finds Standard, while "2.30" finds nothing.
    const auto found = std::ranges::find(kLayouts, version, &Layout::version);
    if (found == std::ranges::end(kLayouts))
        return std::nullopt;
    return found->layout;
}

EdeTime local_time_now()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::string ede_time_stamp(const EdeTime& t)
{
    // Time first, then day/month/year; hour 9 and minute 5 become "09:05". The year is written
    // unpadded.
    return two_digits(t.hour) + ":" + two_digits(t.minute) + ":" + two_digits(t.second) + " "
           + two_digits(t.day) + "/" + two_digits(t.month) + "/" + std::to_string(t.year);
}

std::string ede_file_bytes(std::string_view project_name, std::span<const TBACnet_EDE_Obj> objects,
                           const EdeTime& written, EdeLayout layout)
{
    const Layout& row = layout_row(layout);
    const auto columns = columns_of(row);
    // The same text goes into the project name line and the author line.
    const std::string domain(kMakerWebDomain); // the project name and author lines
    std::string text;
    // Every line, header or object, is padded to the column count of the chosen layout.
    const auto line = [&text, width = columns.size()](std::vector<std::string> fields) {
        text += fields_line(std::move(fields), width);
        text += kLineEnd;
    };
    // The second field starts with a space, then domain, product code and project name joined by
    // "-".
    line({"PROJECT_NAME", " " + domain + "-" + std::string(kProductCode) + "-" + std::string(project_name)});
    line({"VERSION_OF_REFERENCEFILE", "1.0"});
    line({"TIMESTAMP_OF_LAST_CHANGE", ede_time_stamp(written)});
    line({"AUTHOR_OF_LAST_CHANGE", domain});
    line({"VERSION_OF_LAYOUT", std::string(row.version)});
    // The two column lines follow the five header lines, so object lines start on the eighth line.
    for (auto& fields : column_lines(columns))
        line(std::move(fields));
    for (const auto& object : objects)
        line(object_fields(object, columns));
    // The whole text is built as UTF-8 and converted once at the end.
    return utf8_to_cp1252(text);
}

std::string ede_file_name(std::string_view chosen)
{
    // Takes the last four characters, or the whole name when it is shorter. "report.Csv" is kept,
    // "report" becomes "report.csv", and "csv" becomes "csv.csv".
    std::string last(chosen.substr(chosen.size() < 4 ? 0 : chosen.size() - 4));
    // Converting through unsigned char keeps bytes above 127 from reaching toupper as negative
    // values.
    std::ranges::transform(last, last.begin(), [](unsigned char c) { return std::toupper(c); });
    return last == ".CSV" ? std::string(chosen) : std::string(chosen) + ".csv";
}

} // namespace tessaril
