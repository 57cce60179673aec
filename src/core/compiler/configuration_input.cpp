/*
 * Reads the three files of a configuration folder into a ConfigurationInput: the ParGen.xml
 * element texts, the used nodes of M_Bus.xml with their wireless attributes, and the broadcast
 * rows of BACnet_BDT.xml. Each reader treats a missing file as its defaults. read_configuration
 * reads the files in that order and stops at the first error.
 */
#include "core/compiler/configuration_input.h"

#include "core/common/integer_text.h"
#include "core/common/in_quotes.h"
#include "core/common/xml_file.h"
#include "core/mbus_network/network_others_reader.h"
#include "core/mbus_network/network_xml.h"

#include <pugixml.hpp>

namespace tessaril::compiler {

std::optional<std::string_view> SettingsFile::text(std::string_view element) const
{
    const auto found = elements_.find(element);
    if (found == elements_.end())
        return std::nullopt;
    return std::string_view(found->second);
}

std::optional<std::int32_t> SettingsFile::number(std::string_view element) const
{
    const auto value = text(element);
    // A missing element and a text that parse_int32 rejects both give nothing, so number_or uses
    // its fallback in either case.
    return value ? parse_int32(*value) : std::nullopt;
}

std::int32_t SettingsFile::number_or(std::string_view element, std::int32_t fallback) const
{
    return number(element).value_or(fallback);
}

bool SettingsFile::flag(std::string_view element) const
{
    // A missing element compares unequal, so it reads as false; only the exact text "1" is true.
    return text(element) == "1";
}

namespace {

namespace fs = std::filesystem;

using network_xml::int_or;

} // namespace

std::expected<std::vector<InputNode>, std::string> read_used_nodes(const fs::path& file)
{
    std::vector<InputNode> nodes;
    const auto read_text = read_xml_file(file);
    if (!read_text)
        return std::unexpected(read_text.error());
    // A missing M_Bus.xml is an empty network, not an error.
    if (!*read_text)
        return nodes;
    pugi::xml_document doc;
    // The quoted file path is put in front of the load error, so the message names the file.
    if (const auto error = network_xml::load_network_text(doc, **read_text))
        return std::unexpected(in_quotes(file.string()) + ": " + *error);
    for_each_used_node(doc, [&](pugi::xml_node element, TNodo&& node) {
        nodes.push_back({std::move(node), read_wireless_attributes(element)});
    });
    return nodes;
}

namespace {

// The rows of BACnet_BDT.xml: every child node of its first node, as the
// broadcast table file counts them; an error naming `file` when the text is not well-formed.
std::expected<std::size_t, std::string> count_bdt_rows(const fs::path& file, std::string_view text)
{
    pugi::xml_document doc;
    // parse_comments makes comment nodes children too, so they count as rows just as elements do.
    if (auto parsed = parse_xml_text(doc, text, pugi::parse_default | pugi::parse_comments); !parsed)
        return std::unexpected(not_well_formed_file(file, parsed.error()));
    const auto rows = doc.first_child().children();
    return static_cast<std::size_t>(std::distance(rows.begin(), rows.end()));
}

std::expected<void, std::string> read_broadcast_table(const fs::path& file, ConfigurationInput& input)
{
    const auto text = read_xml_file(file);
    if (!text)
        return std::unexpected(text.error());
    // A missing BACnet_BDT.xml leaves the row count at 0 and the entries at their defaults.
    if (!*text)
        return {};
    const auto rows = count_bdt_rows(file, **text);
    if (!rows)
        return std::unexpected(rows.error());
    // The full row count is kept beside the parsed entries, which hold only the first rows, so
    // broadcast_violation can still see an overlong table.
    input.broadcast_row_count = *rows;
    input.broadcast_entries = parse_bdt_entries(**text);
    return {};
}

} // namespace

std::expected<SettingsFile, std::string> read_settings_file(const fs::path& file)
{
    auto values = read_pargen_values(file);
    if (!values)
        return std::unexpected(values.error());
    // A missing ParGen.xml gives a SettingsFile whose exists() is false and whose every lookup is
    // empty.
    if (!*values)
        return SettingsFile();
    return SettingsFile(std::move(**values));
}

std::expected<ConfigurationInput, std::string> read_configuration(const fs::path& project)
{
    ConfigurationInput input;
    auto settings = read_settings_file(project / kParGenFile);
    if (!settings)
        return std::unexpected(settings.error());
    input.settings = std::move(*settings);
    auto nodes = read_used_nodes(project / kMBusFile);
    if (!nodes)
        return std::unexpected(nodes.error());
    input.nodes = std::move(*nodes);
    if (const auto bdt = read_broadcast_table(project / kBdtFile, input); !bdt)
        return std::unexpected(bdt.error());
    return input;
}

} // namespace tessaril::compiler
