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

// Loads `file` when it exists; nothing when it does not; an error when it exists
// but is not a readable XML document.
std::expected<std::optional<pugi::xml_document>, std::string> load_if_present(const fs::path& file)
{
    std::error_code error;
    if (!fs::exists(file, error))
        return std::optional<pugi::xml_document>{};
    std::optional<pugi::xml_document> doc(std::in_place);
    if (!load_xml_file(*doc, file))
        return std::unexpected("\"" + file.string() + "\" is not a readable XML document");
    return doc;
}

using network_xml::int_or;
using network_xml::low32_or;

WirelessAttributes read_wireless(pugi::xml_node n)
{
    WirelessAttributes w;
    w.mbus_type = int_or(n, "MBus_Type", 1);
    w.man_id = static_cast<std::uint16_t>(int_or(n, "wMBus_ManID", 0));
    w.address = low32_or(n, "wMBus_Add", 0);
    w.version = static_cast<std::uint8_t>(int_or(n, "wMBus_Ver", 0));
    w.device_type = static_cast<std::uint8_t>(int_or(n, "wMBus_DevType", 0));
    w.key_enabled = static_cast<std::uint8_t>(int_or(n, "wMBus_En_Key", 0));
    if (w.key_enabled == 1)
        for (std::size_t i = 0; i < w.key.size(); ++i)
            w.key[i] = static_cast<std::uint8_t>(
                int_or(n, ("wMBus_Key_" + std::to_string(i + 1)).c_str(), 0));
    return w;
}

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
std::expected<std::vector<WirelessAttributes>, std::string> read_wireless_attributes(
    std::string_view text)
{
    pugi::xml_document doc;
    if (const auto error = network_xml::load_network_text(doc, text))
        return std::unexpected(*error);
    std::vector<WirelessAttributes> wireless;
    for (const auto n : first_element(doc).children())
        if (n.type() == pugi::node_element && used_node(n))
            wireless.push_back(read_wireless(n));
    return wireless;
}

// The used nodes of M_Bus.xml through the shared reader, with their wireless
// attributes. Only a file that mentions MBus_Type can hold wireless meters, so
// only such a file is walked a second time.
std::expected<std::vector<InputNode>, std::string> read_network(const fs::path& file)
{
    std::vector<InputNode> nodes;
    std::error_code error;
    if (!fs::exists(file, error))
        return nodes;
    const auto text = network_xml::read_network_file(file);
    if (!text)
        return std::unexpected(text.error());
    auto used = parse_network_for_compiler(*text);
    const bool maybe_wireless = text->find("MBus_Type") != std::string::npos;
    std::vector<WirelessAttributes> wireless(used.size());
    if (maybe_wireless || used.empty()) {
        auto read = read_wireless_attributes(*text);
        if (!read)
            return std::unexpected("\"" + file.string() + "\": " + read.error());
        if (maybe_wireless)
            wireless = std::move(*read);
    }
    if (wireless.size() != used.size())
        return std::unexpected("\"" + file.string() + "\": the nodes could not be read consistently");
    for (std::size_t i = 0; i < used.size(); ++i)
        nodes.push_back({std::move(used[i]), wireless[i]});
    return nodes;
}

std::string text_attribute(pugi::xml_node node, const char* name)
{
    return node.attribute(name).value();
}

} // namespace

std::expected<ConfigurationInput, std::string> read_configuration(const fs::path& project)
{
    ConfigurationInput input;
    const auto par_gen = load_if_present(project / kParGenFile);
    if (!par_gen)
        return std::unexpected(par_gen.error());
    if (*par_gen) {
        std::map<std::string, std::string, std::less<>> elements;
        for (const auto e : first_element(**par_gen).children())
            if (e.type() == pugi::node_element)
                elements.emplace(e.name(), e.text().get());
        input.settings = SettingsFile(std::move(elements));
    }
    auto nodes = read_network(project / kMBusFile);
    if (!nodes)
        return std::unexpected(nodes.error());
    input.nodes = std::move(*nodes);
    const auto bdt = load_if_present(project / kBdtFile);
    if (!bdt)
        return std::unexpected(bdt.error());
    if (*bdt)
        for (const auto row : first_element(**bdt).children())
            if (row.type() == pugi::node_element)
                input.broadcast_rows.push_back({text_attribute(row, "Enable"),
                                                text_attribute(row, "IP_Address"),
                                                text_attribute(row, "SubNet_Mask"),
                                                text_attribute(row, "Port")});
    return input;
}

} // namespace tessaril::compiler
