#include "core/compiler/configuration_input.h"

#include "core/common/integer_text.h"
#include "core/common/xml_file.h"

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

std::int32_t attribute(pugi::xml_node node, const char* name, std::int32_t fallback = 0)
{
    const auto a = node.attribute(name);
    return a ? int32_or(a.value(), fallback) : fallback;
}

std::uint32_t attribute_low32(pugi::xml_node node, const char* name)
{
    const auto a = node.attribute(name);
    const auto value = a ? parse_int64(a.value()) : std::nullopt;
    return static_cast<std::uint32_t>(value.value_or(0));
}

InputVariable read_variable(pugi::xml_node v)
{
    InputVariable var;
    var.description = v.attribute("Desc").value();
    var.type_of_data = attribute(v, "Type");
    var.function_field = attribute(v, "Fun_Field");
    var.dimension = attribute(v, "Dim");
    var.unita = attribute(v, "Unit");
    var.storage_number = attribute_low32(v, "StoNumber");
    var.tariff = attribute(v, "Tariff");
    var.vife = static_cast<std::uint8_t>(attribute(v, "VIFE"));
    var.bcd_to_int = attribute(v, "BCDtoINT");
    if (var.type_of_data == 21)
        var.vif_ascii = v.attribute("VIF_ASCII").value();
    if (var.dimension == 7)
        var.length = attribute(v, "Length");
    var.position = attribute(v, "Position", 1);
    var.bacnet_eng_unit = attribute(v, "BACnet_EngUnits", 95);
    var.bacnet_data_type = attribute(v, "BACnet_DataType");
    var.post_operation = attribute(v, "Post_Operation");
    return var;
}

WirelessAttributes read_wireless(pugi::xml_node n)
{
    WirelessAttributes w;
    w.mbus_type = attribute(n, "MBus_Type", 1);
    w.man_id = static_cast<std::uint16_t>(attribute(n, "wMBus_ManID"));
    w.address = attribute_low32(n, "wMBus_Add");
    w.version = static_cast<std::uint8_t>(attribute(n, "wMBus_Ver"));
    w.device_type = static_cast<std::uint8_t>(attribute(n, "wMBus_DevType"));
    w.key_enabled = static_cast<std::uint8_t>(attribute(n, "wMBus_En_Key"));
    if (w.key_enabled == 1)
        for (std::size_t i = 0; i < w.key.size(); ++i)
            w.key[i] = static_cast<std::uint8_t>(
                attribute(n, ("wMBus_Key_" + std::to_string(i + 1)).c_str()));
    return w;
}

InputNode read_node(pugi::xml_node n)
{
    InputNode node;
    node.description = n.attribute("Descrizione").value();
    node.id_type = attribute(n, "Node_ID_Type");
    if (node.id_type == 0)
        node.id_primary = attribute(n, "ID_Primary");
    if (node.id_type == 1)
        node.id_secondary = attribute(n, "ID_Secondary");
    node.send_snd_nke = attribute(n, "Send_SND_NKE");
    node.reset_app = attribute(n, "Reset_App");
    node.node_state = attribute(n, "Node_State");
    node.ident_num = attribute(n, "Ident_Num");
    node.bcd_to_int_in = attribute(n, "BCDtoINT_IN");
    node.swap_in = attribute(n, "Swap_IN");
    node.var_list_type = attribute(n, "Var_List_Type");
    const auto cut = n.attribute("Cut_After") ? parse_int32(n.attribute("Cut_After").value())
                                              : std::nullopt;
    node.cut_after_frames = cut ? *cut + 1 : 250;
    if (node.node_state == 1)
        node.ns_var_type = attribute(n, "NS_VarType");
    for (const auto v : n.children())
        if (v.type() == pugi::node_element && std::string_view(v.attribute("Enable").value()) == "1")
            node.variables.push_back(read_variable(v));
    node.wireless = read_wireless(n);
    return node;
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
    const auto network = load_if_present(project / kMBusFile);
    if (!network)
        return std::unexpected(network.error());
    if (*network)
        for (const auto n : first_element(**network).children()) {
            if (n.type() != pugi::node_element || attribute(n, "Enable_Node", 1) != 1)
                continue;
            auto node = read_node(n);
            if (!node.variables.empty())
                input.nodes.push_back(std::move(node));
        }
    const auto bdt = load_if_present(project / kBdtFile);
    if (!bdt)
        return std::unexpected(bdt.error());
    if (*bdt)
        for (const auto row : first_element(**bdt).children())
            if (row.type() == pugi::node_element)
                input.broadcast_rows.push_back({row.attribute("Enable").value(),
                                                row.attribute("IP_Address").value(),
                                                row.attribute("SubNet_Mask").value(),
                                                row.attribute("Port").value()});
    return input;
}

} // namespace tessaril::compiler
