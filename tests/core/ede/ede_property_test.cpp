// Names drawn from all of Unicode and the control range, in descriptions, the
// device instance and the configuration's name: every EDE file the export writes
// keeps its columns and rows, a configuration check passes is always exported,
// and each published name within ISO 8859-1 is the name the compiled image gives
// the device's object.

#include "compiler_test_support.h"

#include "core/comm_settings/pargen_file.h"
#include "core/common/text_codec.h"
#include "core/configuration_check/configuration_check.h"
#include "core/ede/ede_export.h"
#include "core/image_inspection/image_parts.h"
#include "core/mbus_network/network_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

namespace tessaril::compiler {
namespace {

using namespace testing_support;

const EdeTime kWritten{2026, 4, 3, 7, 5, 9};

class NameGenerator {
public:
    explicit NameGenerator(std::uint32_t seed) : random_(seed) {}

    int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    // A text of up to `longest` characters: letters, the separator, controls and
    // any other character of Unicode.
    std::string text(int longest)
    {
        std::u32string points;
        for (int n = number(0, longest); n > 0; --n) {
            const int kind = number(0, 19);
            if (kind < 8)
                points += static_cast<char32_t>(number('A', 'z'));
            else if (kind < 10)
                points += U';';
            else if (kind < 13)
                points += static_cast<char32_t>(number(0, 1) ? number(0x01, 0x1F) : number(0x7F, 0x9F));
            else
                points += any_character();
        }
        return code_points_to_utf8(points);
    }

    // A text of up to `longest` characters without the separator or a control:
    // letters, the rest of ISO 8859-1 and, now and then, any other character.
    std::string printable(int longest)
    {
        std::u32string points;
        for (int n = number(0, longest); n > 0; --n) {
            const int kind = number(0, 29);
            char32_t c = kind < 20 ? number(' ', '~') : kind < 28 ? number(0xA0, 0xFF) : any_character();
            while (c == U';' || c < 0x20 || (c >= 0x7F && c <= 0x9F))
                c = any_character();
            points += c;
        }
        return code_points_to_utf8(points);
    }

    // A text that is mostly `plain`, `text` once in `n` times.
    std::string mostly(std::string plain, int n) { return number(1, n) == 1 ? text(12) : plain; }
    // A description: hostile once in four times.
    std::string description(int longest) { return number(1, 4) == 1 ? text(longest) : printable(longest); }

private:
    char32_t any_character()
    {
        for (;;) {
            const auto c = static_cast<char32_t>(number(0x01, 0x10FFFF));
            if (c < 0xD800 || c > 0xDFFF)
                return c;
        }
    }

    std::mt19937 random_;
};

struct Generated {
    fs::path folder;
    bool long_names = false;
};

Generated write_configuration(NameGenerator& g, const TempProject& parent, std::uint32_t seed)
{
    auto name = g.mostly("plant", 4);
    std::ranges::replace(name, '/', '_');
    if (name.empty() || name == "." || name == "..")
        name = "plant";
    Generated made{parent.path() / std::to_string(seed) / name, g.number(0, 1) == 1};
    fs::create_directories(made.folder);
    CommSettings settings;
    settings.Meter_Baud = 3;
    settings.BACnet_DEV_IDE = g.mostly(std::to_string(g.number(0, 4194303)), 5);
    settings.BACnet_IP_Desc_Limit = made.long_names;
    EXPECT_TRUE(save_comm_settings(made.folder / "ParGen.xml", settings));
    std::vector<TNodo> nodes(static_cast<std::size_t>(g.number(1, 4)));
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        auto& node = nodes[n];
        node.Description = g.description(20);
        node.Node_ID_Primary = static_cast<std::int32_t>(n + 1);
        node.Node_State = static_cast<std::uint8_t>(g.number(0, 1));
        node.Ident_Num = static_cast<std::uint8_t>(g.number(0, 1));
        for (int v = g.number(1, 4); v > 0; --v) {
            TVariabile variable;
            variable.Description = g.description(40);
            variable.Type_Of_Data = 0; // an analog input
            variable.Enable = g.number(0, 5) != 0;
            node.Var_List.push_back(std::move(variable));
        }
    }
    EXPECT_TRUE(write_network(made.folder / "M_Bus.xml", nodes));
    return made;
}

// The lines of an EDE file, split at CR LF.
std::vector<std::string> lines_of(const std::string& file)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = file.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(file.substr(start, end - start));
    EXPECT_EQ(start, file.size()) << "the file ends with its last line";
    return lines;
}

// The fields of a line, each ended by ";".
std::vector<std::string> fields_of(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t end; (end = line.find(';', start)) != std::string::npos; start = end + 1)
        fields.push_back(line.substr(start, end - start));
    return fields;
}

// Every line holds exactly `fields` fields, each ended by ";", and nothing else
// that would end a line; there are the header lines and one line per object.
void expect_whole_lines(const std::string& file, std::size_t fields, std::size_t objects)
{
    const auto lines = lines_of(file);
    EXPECT_EQ(lines.size(), 7 + objects);
    for (const auto& line : lines) {
        EXPECT_EQ(static_cast<std::size_t>(std::ranges::count(line, ';')), fields) << line;
        EXPECT_TRUE(line.ends_with(';')) << line;
        EXPECT_TRUE(std::ranges::none_of(line, [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
            << line;
    }
}

// The names of the objects of bank3.bin by type and instance, as the listing of
// the image gives them.
std::map<std::pair<std::string, std::string>, std::string> device_names(const std::vector<std::uint8_t>& bank3)
{
    const auto parts = locate_parts(ImageKind::Bank3, bank3);
    const auto records = read_object_table(*parts.objects);
    const std::uint32_t types[] = {0, 44, 48, 40};
    std::map<std::pair<std::string, std::string>, std::string> names;
    std::size_t record = 0;
    for (std::size_t g = 0; g < 4; ++g)
        for (std::uint32_t i = 0; i < (*parts.objects->group_counts)[g]; ++i, ++record)
            names[{std::to_string(types[g]), std::to_string(i)}] = low_bytes_to_utf8(records.at(record).name);
    for (std::uint32_t i = 0; record < records.size(); ++i, ++record)
        names[{"14", std::to_string(i)}] = low_bytes_to_utf8(records.at(record).name);
    return names;
}

bool within_latin1(const std::string& name)
{
    return std::ranges::all_of(utf8_to_code_points(name), [](char32_t c) { return c <= 0xFF; });
}

TEST(EdeProperty, FilesKeepTheirLinesAndNamesMatchTheDevice)
{
    std::set<std::string> seen;
    std::size_t names_compared = 0;
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        NameGenerator generator(seed);
        TempProject parent;
        const auto made = write_configuration(generator, parent, seed);
        const auto name = made.folder.filename().string();
        const auto published = read_published_objects(made.folder);
        ASSERT_TRUE(published) << published.error();

        bool exported = true;
        std::vector<std::string> object_lines; // of the file in the product's layout
        for (const auto& [layout, fields] : {std::pair{EdeLayout::Product, 7u}, std::pair{EdeLayout::Standard, 17u}}) {
            const auto file = ede_export_bytes(made.folder, name, kWritten, layout);
            exported = exported && file.has_value();
            if (!file)
                continue;
            expect_whole_lines(*file, fields, published->objects.size());
            if (layout == EdeLayout::Product)
                object_lines = lines_of(*file);
        }
        const auto findings = check_configuration(made.folder, Catalogue());
        if (!has_errors(findings)) {
            EXPECT_TRUE(exported) << "a configuration that passes the check is exported";
        }
        if (!exported) {
            EXPECT_TRUE(has_errors(findings)) << "the check lists what stops the export";
        }
        seen.insert(exported ? "exported" : "export refused");

        const auto compiled = Build_Bank_Images(made.folder);
        seen.insert(compiled.status == CompileStatus::Built ? "compiled" : "compile refused");
        if (compiled.status != CompileStatus::Built)
            continue;
        const auto device = device_names(image(compiled, "bank3.bin"));
        ASSERT_EQ(device.size(), published->objects.size());
        if (!exported)
            continue;
        for (std::size_t i = 0; i < published->objects.size(); ++i) {
            if (!within_latin1(published->objects[i].ObjectName))
                continue;
            // keyname, device instance, object name, type, instance, description, unit
            const auto fields = fields_of(object_lines.at(7 + i));
            EXPECT_EQ(device.at({fields.at(3), fields.at(4)}), cp1252_to_utf8(fields.at(2))) << object_lines.at(7 + i);
            ++names_compared;
        }
    }
    EXPECT_EQ(seen, (std::set<std::string>{"exported", "export refused", "compiled", "compile refused"}));
    EXPECT_GT(names_compared, 150u) << "enough names reach the device";
}

} // namespace
} // namespace tessaril::compiler
