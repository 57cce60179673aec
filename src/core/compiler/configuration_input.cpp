#include "core/compiler/configuration_input.h"

#include "core/common/integer_text.h"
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
    return value ? parse_int32(*value) : std::nullopt;
}

std::int32_t SettingsFile::number_or(std::string_view element, std::int32_t fallback) const
{
    return number(element).value_or(fallback);
}

bool SettingsFile::flag(std::string_view element) const
{
    return text(element) == "1";
}

namespace {

namespace fs = std::filesystem;

// The file's name in quotes, as messages show it.
std::string quoted(const fs::path& file)
{
    std::string text = "\"";
    text += file.string();
    text += '"';
    return text;
}

using network_xml::int_or;

// Whether a node element takes part in the configuration, as the shared reader decides.
bool used_node(pugi::xml_node n)
{
    if (int_or(n, network_xml::kEnableNode, 1) != 1)
        return false;
    for (const auto v : n.children())
        if (v.type() == pugi::node_element && network_xml::text_of(v, network_xml::kEnable) == "1")
            return true;
    return false;
}

// The wireless attributes of the used nodes, in file order.
std::expected<std::vector<WirelessAttributes>, std::string> read_used_wireless_attributes(
    std::string_view text)
{
    pugi::xml_document doc;
    if (const auto error = network_xml::load_network_text(doc, text))
        return std::unexpected(*error);
    std::vector<WirelessAttributes> wireless;
    for (const auto n : first_element(doc).children())
        if (n.type() == pugi::node_element && used_node(n))
            wireless.push_back(read_wireless_attributes(n));
    return wireless;
}

} // namespace

std::expected<std::vector<InputNode>, std::string> read_used_nodes(const fs::path& file)
{
    // Only a file that mentions MBus_Type can hold wireless meters, so only such a
    // file (or one without a used node, to tell an empty network from a broken
    // file) is walked a second time.
    std::vector<InputNode> nodes;
    const auto read_text = read_xml_file(file);
    if (!read_text)
        return std::unexpected(read_text.error());
    if (!*read_text)
        return nodes;
    const auto& text = **read_text;
    auto used = parse_network_for_compiler(text);
    const bool maybe_wireless = text.find(network_xml::kMBusType) != std::string::npos;
    std::vector<WirelessAttributes> wireless(used.size());
    if (maybe_wireless || used.empty()) {
        auto read = read_used_wireless_attributes(text);
        if (!read)
            return std::unexpected(quoted(file) + ": " + read.error());
        if (maybe_wireless)
            wireless = std::move(*read);
    }
    if (wireless.size() != used.size())
        return std::unexpected(quoted(file) + ": the nodes could not be read consistently");
    for (std::size_t i = 0; i < used.size(); ++i)
        nodes.push_back({std::move(used[i]), wireless[i]});
    return nodes;
}

namespace {

// The rows of BACnet_BDT.xml: every child node of its first node, as the
// broadcast table file counts them; an error naming `file` when the text is not well-formed.
std::expected<std::size_t, std::string> count_bdt_rows(const fs::path& file, std::string_view text)
{
    pugi::xml_document doc;
    const auto parsed = doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_comments);
    if (!parsed)
        return std::unexpected(not_well_formed_file(file, not_well_formed(parsed)));
    const auto rows = doc.first_child().children();
    return static_cast<std::size_t>(std::distance(rows.begin(), rows.end()));
}

std::expected<void, std::string> read_broadcast_table(const fs::path& file, ConfigurationInput& input)
{
    const auto text = read_xml_file(file);
    if (!text)
        return std::unexpected(text.error());
    if (!*text)
        return {};
    const auto rows = count_bdt_rows(file, **text);
    if (!rows)
        return std::unexpected(rows.error());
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
