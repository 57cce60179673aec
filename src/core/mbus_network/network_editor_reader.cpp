#include "core/mbus_network/network_editor_reader.h"

#include "core/common/integer_text.h"
#include "core/common/xml_file.h"
#include "core/mbus_network/default_eng_unit.h"
#include "core/mbus_network/network_xml.h"

#include <expected>
#include <system_error>

namespace tessaril {
namespace {

using namespace network_xml;

void read_addresses(pugi::xml_node element, TNodo& node)
{
    // The older form names one address, of the kind Node_ID_Type says; the other becomes 1.
    if (const auto id = parse_int32(text_of(element, kOldId))) {
        const bool secondary = node.Node_ID_Type == kSecondaryAddressing;
        node.Node_ID_Primary = secondary ? 1 : *id;
        node.Node_ID_Secondary = secondary ? *id : 1;
        return;
    }
    node.Node_ID_Primary = int_or(element, kIdPrimary, 1);
    node.Node_ID_Secondary = int_or(element, kIdSecondary, 1);
}

TNodo read_node(pugi::xml_node element)
{
    TNodo node;
    node.Enable = text_of(element, kEnableNode) != "0";
    node.Description = text_of(element, kNodeDescription);
    node.Send_SNK = low_bits<std::uint8_t>(int_or(element, kSendSndNke, 0));
    node.Reset_App = low_bits<std::uint8_t>(int_or(element, kResetApp, 0));
    node.Node_State = low_bits<std::uint8_t>(int_or(element, kNodeState, 0));
    node.Ident_Num = low_bits<std::uint8_t>(int_or(element, kIdentNum, 0));
    node.BCDtoINT_IN = low_bits<std::uint8_t>(int_or(element, kBcdToIntIn, 0));
    node.Swap_Ident = int_or(element, kSwapIn, 0);
    node.Node_ID_Type = low_bits<std::uint8_t>(int_or(element, kNodeIdType, 0));
    node.Var_List_Type = low_bits<std::uint8_t>(int_or(element, kVarListType, 0));
    node.Cut_After = low_bits<std::uint8_t>(int_or(element, kCutAfter, 0));
    node.NS_VarType = int_or(element, kNsVarType, 0);
    node.IN_VarType = 0;
    read_addresses(element, node);
    return node;
}

// A mandatory attribute: an integer, or the conversion error naming it.
std::expected<std::int32_t, std::string> mandatory(pugi::xml_node element, const char* name)
{
    const auto attribute = element.attribute(name);
    if (!attribute)
        return std::unexpected(std::string("attribute \"") + name + "\" is missing");
    if (const auto value = parse_int32(attribute.value()))
        return *value;
    return std::unexpected(std::string("attribute \"") + name + "\" is not an integer: \""
                           + attribute.value() + "\"");
}

std::expected<TVariabile, std::string> read_variable(pugi::xml_node element)
{
    TVariabile variable;
    const auto type = mandatory(element, kType);
    if (!type)
        return std::unexpected(type.error());
    const auto function = mandatory(element, kFunField);
    if (!function)
        return std::unexpected(function.error());
    const auto dimension = mandatory(element, kDim);
    if (!dimension)
        return std::unexpected(dimension.error());
    variable.Type_Of_Data = *type;
    variable.Function_Field = *function;
    variable.Dimension = *dimension;
    variable.Enable = text_of(element, kEnable) == "1";
    variable.Description = text_of(element, kVariableDescription);
    variable.Unita = int_or(element, kUnit, 0);
    variable.Storage_Number = low32_or(element, kStoNumber, 0);
    variable.Tariff = int_or(element, kTariff, 0);
    variable.VIFE = low_bits<std::uint8_t>(int_or(element, kVife, 0));
    variable.BCDtoINT = text_of(element, kBcdToInt) == "1";
    variable.VIF_ASCII = text_of(element, kVifAscii);
    variable.Length = int_or(element, kLength, 0);
    variable.Position = low_bits<std::uint8_t>(int_or(element, kPosition, 1));
    variable.BACnet_EngUnit = low_bits<std::uint16_t>(
        int_or(element, kEngUnits, Found_BACnet_EngUnits(variable.Type_Of_Data, variable.VIFE)));
    variable.BACnet_DataType = low_bits<std::uint8_t>(int_or(element, kDataType, 0));
    variable.Post_Operation = low_bits<std::uint8_t>(int_or(element, kPostOperation, 0));
    return variable;
}

std::string place(std::string_view file_name, std::size_t node, std::size_t variable)
{
    return std::string(file_name) + ": node " + std::to_string(node) + ", variable "
        + std::to_string(variable) + ": ";
}

} // namespace

EditorNetwork parse_network_for_editor(std::string_view text, std::string_view file_name)
{
    EditorNetwork network;
    pugi::xml_document doc;
    if (auto error = load_network_text(doc, text)) {
        network.error = std::string(file_name) + ": " + *error;
        return network;
    }
    std::size_t node_number = 0;
    for (const auto node_element : first_element(doc).children()) {
        if (node_element.type() != pugi::node_element)
            continue;
        ++node_number;
        TNodo node = read_node(node_element);
        std::size_t variable_number = 0;
        for (const auto variable_element : node_element.children()) {
            if (variable_element.type() != pugi::node_element)
                continue;
            ++variable_number;
            auto variable = read_variable(variable_element);
            if (!variable) {
                network.error = place(file_name, node_number, variable_number) + variable.error();
                return network;
            }
            node.Var_List.push_back(std::move(*variable));
        }
        network.nodes.push_back(std::move(node));
    }
    return network;
}

EditorNetwork read_network_for_editor(const std::filesystem::path& file)
{
    const auto text = read_xml_file(file);
    if (!text)
        return {{}, text.error()};
    if (!*text)
        return {};
    return parse_network_for_editor(**text, file.string());
}

} // namespace tessaril
