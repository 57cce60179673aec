/*
 * Builds the three forms of a check report from a CheckReport. row_texts turns each row into seven
 * column texts. The table pads these into aligned columns, and the CSV quotes them and joins them
 * with semicolons. device_line and summary_line frame both of those forms. The JSON form does not
 * use the catalogue: it writes statuses by fixed keys and absent names, units and values as null,
 * and adds the request count it is given.
 */
#include "core/bacnet/check_report_text.h"

#include "core/bacnet/bacnet_numbers.h"
#include "core/bacnet/check_messages.h"
#include "core/common/json_text.h"
#include "core/common/text_codec.h"
#include "core/mbus_network/unit_catalogue.h"

#include <algorithm>

namespace tessaril::bacnet {
namespace {

// The order must match the fields of row_texts, because report_table sizes its widths from the
// title line and indexes every row by the same column.
constexpr int kColumnTitles[] = {kMsgColumnStatus,       kMsgColumnType,       kMsgColumnInstance,
                                 kMsgColumnExpectedName, kMsgColumnDeviceName, kMsgColumnUnit,
                                 kMsgColumnPresentValue};

std::string unit_name(std::uint32_t unit)
{
    // Desc_Unit takes the unit number as a signed value; its text is copied into the returned
    // string.
    return std::string(Desc_Unit(static_cast<std::int32_t>(unit)));
}

// The unit of the configuration, and the device's after it when that differs.
std::string unit_text(const ReportRow& row)
{
    // Objects whose type has no units get an empty unit column, even when the device reported
    // units.
    if (!has_units(row.id.type))
        return {};
    const auto expected = row.expected ? std::optional<std::uint32_t>(row.expected->unit) : std::nullopt;
    const auto read = row.read ? row.read->units : std::nullopt;
    // If the configuration says unit 62 and the device says 63, both names are shown as "expected
    // / read". If only one side is known, that one is shown alone.
    if (expected && read && *expected != *read)
        return unit_name(*expected) + " / " + unit_name(*read);
    const auto shown = expected ? expected : read;
    return shown ? unit_name(*shown) : std::string();
}

std::string csv_field(const std::string& text)
{
    // A field with no semicolon, quote, CR or LF is written bare. Any other field is wrapped in
    // quotes with each inner quote doubled, so a"b becomes "a""b".
    if (text.find_first_of(";\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string json_optional_number(const std::optional<std::uint32_t>& value)
{
    // An absent value is written as JSON null, so a reader can tell it apart from 0 or an empty
    // string.
    return value ? std::to_string(*value) : "null";
}

std::string json_optional_text(const std::optional<std::string>& value)
{
    return value ? json_string(*value) : "null";
}

} // namespace

std::vector<std::string> column_titles(const MessageText& text)
{
    std::vector<std::string> titles;
    for (const int message : kColumnTitles)
        titles.push_back(text(message));
    return titles;
}

std::vector<std::string> row_texts(const ReportRow& row, const MessageText& text)
{
    return {text(status_message(row.status)),
            object_type_name(row.id.type),
            std::to_string(row.id.instance),
            row.expected ? row.expected->name : std::string(),
            row.read ? row.read->name.value_or("") : std::string(),
            unit_text(row),
            row.read ? present_value_text(*row.read) : std::string()};
}

std::string device_line(const CheckReport& report, const MessageText& text)
{
    std::string line = text(kMsgDevice) + std::to_string(report.instance) + " \"" + report.device_name + "\"";
    // A differing name is reported on a second line, so the device line can hold a newline.
    if (!report.device_name_matches())
        line.append("\n").append(text(kMsgDeviceNameDiffers)).append("\"").append(report.expected_name).append("\"");
    return line;
}

std::string summary_line(const CheckReport& report, const MessageText& text)
{
    if (report.all_match())
        return text(kMsgAllMatch);
    // The count of differing rows follows the catalogue text directly.
    return text(kMsgSomeDiffer) + std::to_string(report.differing());
}

std::string report_table(const CheckReport& report, const MessageText& text)
{
    std::vector<std::vector<std::string>> lines = {column_titles(text)};
    for (const auto& row : report.rows)
        lines.push_back(row_texts(row, text));
    // Widths are counted in UTF-16 units rather than bytes, so a non-ASCII name is not padded as
    // if it were wider than it is.
    std::vector<std::size_t> widths(lines.front().size(), 0);
    for (const auto& line : lines)
        for (std::size_t c = 0; c < line.size(); ++c)
            widths[c] = std::max(widths[c], utf16_length(line[c]));
    std::string table = device_line(report, text) + "\n";
    for (const auto& line : lines) {
        std::string out;
        for (std::size_t c = 0; c < line.size(); ++c) {
            out += line[c];
            if (c + 1 < line.size())
                out += std::string(widths[c] - utf16_length(line[c]) + 2, ' ');
        }
        while (!out.empty() && out.back() == ' ')
            out.pop_back();
        table += out + "\n";
    }
    return table + summary_line(report, text) + "\n";
}

std::string report_json(const CheckReport& report, std::size_t requests)
{
    std::string json = "{\"device\": {\"instance\": " + std::to_string(report.instance)
                       + ", \"expected_name\": " + json_string(report.expected_name)
                       + ", \"device_name\": " + json_string(report.device_name)
                       + ", \"name_matches\": " + (report.device_name_matches() ? "true" : "false") + "},\n"
                       + " \"objects\": [";
    for (std::size_t i = 0; i < report.rows.size(); ++i) {
        const auto& row = report.rows[i];
        // The first object starts on a new line with no comma, and each later object is preceded
        // by ",\n". The result is valid JSON even when the list is empty.
        json += std::string(i == 0 ? "\n" : ",\n") + "  {\"type\": " + std::to_string(row.id.type)
                + ", \"instance\": " + std::to_string(row.id.instance) + ", \"status\": \""
                + std::string(status_key(row.status)) + "\", \"expected_name\": "
                + json_optional_text(row.expected ? std::optional(row.expected->name) : std::nullopt)
                + ", \"device_name\": " + json_optional_text(row.read ? row.read->name : std::nullopt)
                + ", \"expected_unit\": "
                + json_optional_number(row.expected ? std::optional(row.expected->unit) : std::nullopt)
                + ", \"device_unit\": " + json_optional_number(row.read ? row.read->units : std::nullopt)
                + ", \"present_value\": "
                + json_optional_text(row.read ? std::optional(values_text(row.read->present_value)) : std::nullopt)
                + "}";
    }
    json += "],\n \"differing\": " + std::to_string(report.differing()) + ", \"requests\": "
            + std::to_string(requests) + ", \"all_match\": " + (report.all_match() ? "true" : "false") + "}\n";
    return json;
}

std::string report_csv(const CheckReport& report, const MessageText& text)
{
    const auto line = [](const std::vector<std::string>& fields) {
        std::string out;
        for (std::size_t i = 0; i < fields.size(); ++i)
            out.append(i == 0 ? "" : ";").append(csv_field(fields[i]));
        return out + "\r\n";
    };
    // The device line holds quotes, and sometimes a newline, so csv_field quotes the whole line as
    // one field.
    std::string csv = line({device_line(report, text)});
    csv += line(column_titles(text));
    for (const auto& row : report.rows)
        csv += line(row_texts(row, text));
    return csv + line({summary_line(report, text)});
}

} // namespace tessaril::bacnet
