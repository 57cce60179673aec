// The two layouts of the EDE file hold the same objects. Each file is read back
// here the way a building-management tool imports it: by column position, from
// the column list of its layout, with a reader that knows nothing of the writer.

#include "core/common/maker.h"
#include "core/ede/ede_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tessaril {
namespace {

namespace fs = std::filesystem;

const EdeTime kWritten{2026, 4, 3, 7, 5, 9};

// The column lists of the layouts, as their "# keyname" lines name them.
const std::vector<std::string> kProductColumns = {
    "keyname", "device obj.-instance", "object-name", "object-type", "object-instance", "description",
    "unit-code"};
const std::vector<std::string> kStandardColumns = {
    "keyname",           "device obj.-instance", "object-name",      "object-type",
    "object-instance",   "description",          "present-value-default",
    "min-present-value", "max-present-value",    "settable",         "supports COV",
    "hi-limit",          "low-limit",            "state-text-reference",
    "unit-code",         "vendor-specific-address", "notification-class"};
// The first five columns of both layouts are mandatory, the others optional.
constexpr std::size_t kMandatoryColumns = 5;

using Row = std::map<std::string, std::string>; // column heading -> field

// An EDE file as a tool reads it.
struct EdeTable {
    std::map<std::string, std::string> header; // "VERSION_OF_LAYOUT" -> "2.3"
    std::vector<std::string> required;         // "mandatory" or "optional", per column
    std::vector<std::string> headings;         // the "# keyname" line
    std::vector<Row> objects;                  // the lines after it
};

// The fields of a line whose every field is closed by ";".
std::vector<std::string> fields_of(std::string_view line)
{
    EXPECT_TRUE(line.ends_with(';')) << line;
    std::vector<std::string> fields;
    for (std::size_t start = 0, end; (end = line.find(';', start)) != std::string_view::npos; start = end + 1)
        fields.emplace_back(line.substr(start, end - start));
    return fields;
}

// Reads `bytes` as a file of `columns`: every line ended by CR LF, every line as
// wide as the column list; key and value lines, then "#" lines naming whether each
// column is required and its heading, then one line per object.
EdeTable read_ede(std::string_view bytes, const std::vector<std::string>& columns)
{
    EdeTable table;
    EXPECT_TRUE(bytes.ends_with("\r\n"));
    for (std::size_t start = 0, end; (end = bytes.find("\r\n", start)) != std::string_view::npos; start = end + 2) {
        const auto line = bytes.substr(start, end - start);
        EXPECT_EQ(line.find('\n'), std::string_view::npos) << "a bare line feed in: " << line;
        auto fields = fields_of(line);
        EXPECT_EQ(fields.size(), columns.size()) << line;
        fields.resize(columns.size());
        if (line.starts_with("# ")) {
            fields.front().erase(0, 2);
            (table.required.empty() ? table.required : table.headings) = fields;
        } else if (table.headings.empty()) {
            EXPECT_TRUE(std::all_of(fields.begin() + 2, fields.end(), [](const auto& f) { return f.empty(); }))
                << line;
            table.header[fields[0]] = fields[1];
        } else {
            Row row;
            for (std::size_t i = 0; i < columns.size(); ++i)
                row[columns[i]] = fields[i];
            table.objects.push_back(row);
        }
    }
    EXPECT_EQ(table.headings, columns);
    return table;
}

std::string exported(const fs::path& project, EdeLayout layout)
{
    const auto bytes = ede_export_bytes(project, project.filename().string(), kWritten, layout);
    EXPECT_TRUE(bytes) << bytes.error();
    return bytes.value_or("");
}

const fs::path kSource = TESSARIL_SOURCE_DIR;
const fs::path kExample = kSource / "examples" / "building";

TEST(EdeLayouts, TheStandardFileReadsByItsOwnColumnList)
{
    const auto bytes = exported(kExample, EdeLayout::Standard);
    const auto table = read_ede(bytes, kStandardColumns);
    EXPECT_EQ(table.header.at("VERSION_OF_LAYOUT"), "2.3");
    EXPECT_EQ(table.header.at("PROJECT_NAME"), " " + std::string(kMakerWebDomain) + "-DA52310-building");
    EXPECT_EQ(table.header.at("TIMESTAMP_OF_LAST_CHANGE"), "07:05:09 03/04/2026");
    ASSERT_EQ(table.required.size(), kStandardColumns.size());
    for (std::size_t i = 0; i < table.required.size(); ++i)
        EXPECT_EQ(table.required[i], i < kMandatoryColumns ? "mandatory" : "optional") << kStandardColumns[i];

    ASSERT_GT(table.objects.size(), 4u);
    const std::vector<std::string> without_value = {
        "present-value-default", "min-present-value", "max-present-value", "settable", "supports COV",
        "hi-limit", "low-limit", "state-text-reference", "vendor-specific-address", "notification-class"};
    for (const auto& object : table.objects) {
        SCOPED_TRACE(object.at("keyname"));
        for (std::size_t i = 0; i < kMandatoryColumns; ++i)
            EXPECT_FALSE(object.at(kStandardColumns[i]).empty()) << kStandardColumns[i];
        for (const auto& column : without_value)
            EXPECT_EQ(object.at(column), "") << column;
        EXPECT_TRUE(object.at("keyname").ends_with("_" + object.at("object-instance")));
        EXPECT_EQ(object.at("description"), object.at("object-name"));
        EXPECT_EQ(object.at("unit-code").find_first_not_of("0123456789"), std::string::npos);
    }
    // The heat meter's energy in kilowatt hours, and the first device command object.
    EXPECT_EQ(table.objects[2].at("object-name"), "HM1_Energy");
    EXPECT_EQ(table.objects[2].at("unit-code"), "19");
    const auto& command = table.objects[table.objects.size() - 4];
    EXPECT_EQ(command.at("keyname"), "10050_Device10050_AppReset_SUBCODE_0");
    EXPECT_EQ(command.at("object-type"), "14");
    EXPECT_EQ(command.at("unit-code"), "95");
}

// Every object of the product's layout stands in the standard layout, in the same
// order, with the same values under the same headings; the header differs only in
// the layout's version.
TEST(EdeLayouts, EveryObjectOfTheProductsLayoutIsInTheStandardOne)
{
    const std::pair<const char*, fs::path> configurations[] = {
        {"example building: long names, secondary addressing", kExample},
        {"boiler: short names", kSource / "tests" / "data" / "compiler" / "boiler"},
        {"MS/TP device instance", kSource / "tests" / "data" / "compiler" / "mstp_three_objects"},
        {"wired and wireless nodes", kSource / "tests" / "data" / "compiler" / "wired_and_wireless"},
        {"no network", kSource / "tests" / "data" / "compiler" / "empty"},
        {"no communication file", kSource / "tests" / "data" / "compiler" / "empty_no_pargen"},
    };
    for (const auto& [name, project] : configurations) {
        SCOPED_TRACE(name);
        auto product = read_ede(exported(project, EdeLayout::Product), kProductColumns);
        auto standard = read_ede(exported(project, EdeLayout::Standard), kStandardColumns);
        EXPECT_EQ(product.header.at("VERSION_OF_LAYOUT"), "2");
        EXPECT_EQ(standard.header.at("VERSION_OF_LAYOUT"), "2.3");
        product.header.erase("VERSION_OF_LAYOUT");
        standard.header.erase("VERSION_OF_LAYOUT");
        EXPECT_EQ(standard.header, product.header);

        ASSERT_EQ(standard.objects.size(), product.objects.size());
        ASSERT_GE(product.objects.size(), 4u) << "the device command objects at least";
        for (std::size_t i = 0; i < product.objects.size(); ++i)
            for (const auto& column : kProductColumns)
                EXPECT_EQ(standard.objects[i].at(column), product.objects[i].at(column))
                    << product.objects[i].at("keyname") << ", " << column;
    }
}

TEST(EdeLayouts, LayoutsAreNamedByTheirVersion)
{
    EXPECT_EQ(ede_layout_of_version("2"), EdeLayout::Product);
    EXPECT_EQ(ede_layout_of_version("2.3"), EdeLayout::Standard);
    for (const char* unknown : {"", "2.0", "2.30", " 2.3", "3", "standard"})
        EXPECT_EQ(ede_layout_of_version(unknown), std::nullopt) << '"' << unknown << '"';
    for (const auto layout : {EdeLayout::Product, EdeLayout::Standard})
        EXPECT_EQ(ede_layout_of_version(ede_layout_version(layout)), layout);
}

} // namespace
} // namespace tessaril
