#include "core/mbus_network/network_others_reader.h"

#include "core/common/xml_file.h"
#include "core/mbus_network/default_eng_unit.h"
#include "core/mbus_network/network_xml.h"
#include "core/mbus_network/value_lists.h"

namespace tessaril {
namespace {

using namespace network_xml;

TNodo read_node(pugi::xml_node element)
{
    TNodo node;
    node.Enable = true;
    node.Description = text_of(element, kNodeDescription);
    node.Node_ID_Type = low_bits<std::uint8_t>(int_or(element, kNodeIdType, 0));
    node.Node_ID_Primary = node.Node_ID_Type == 0 ? int_or(element, kIdPrimary, 0) : 0;
    node.Node_ID_Secondary =
        node.Node_ID_Type == kSecondaryAddressing ? int_or(element, kIdSecondary, 0) : 0;
    node.Send_SNK = low_bits<std::uint8_t>(int_or(element, kSendSndNke, 0));
    node.Reset_App = low_bits<std::uint8_t>(int_or(element, kResetApp, 0));
    node.Node_State = low_bits<std::uint8_t>(int_or(element, kNodeState, 0));
    node.Ident_Num = low_bits<std::uint8_t>(int_or(element, kIdentNum, 0));
    node.BCDtoINT_IN = low_bits<std::uint8_t>(int_or(element, kBcdToIntIn, 0));
    node.Swap_Ident = int_or(element, kSwapIn, 0);
    node.Var_List_Type = low_bits<std::uint8_t>(int_or(element, kVarListType, 0));
    node.Cut_After = low_bits<std::uint8_t>(int_or(element, kCutAfter, kCompilerDefaultCutAfter));
    node.NS_VarType = node.Node_State == 1 ? int_or(element, kNsVarType, 0) : 0;
    node.IN_VarType = 0;
    return node;
}

TVariabile read_variable(pugi::xml_node element)
{
    TVariabile variable;
    variable.Enable = true;
    variable.Description = text_of(element, kVariableDescription);
    variable.Type_Of_Data = int_or(element, kType, 0);
    variable.Function_Field = int_or(element, kFunField, 0);
    variable.Dimension = int_or(element, kDim, 0);
    variable.Unita = int_or(element, kUnit, 0);
    variable.Storage_Number = low32_or(element, kStoNumber, 0);
    variable.Tariff = low_bits<std::int32_t>(low32_or(element, kTariff, 0));
    variable.VIFE = low_bits<std::uint8_t>(int_or(element, kVife, 0));
    variable.BCDtoINT = low_bits<std::uint8_t>(int_or(element, kBcdToInt, 0)) != 0;
    if (variable.Type_Of_Data == kTypeVifAscii)
        variable.VIF_ASCII = text_of(element, kVifAscii);
    if (variable.Dimension == kDimensionVariableLength)
        variable.Length = int_or(element, kLength, 0);
    variable.Position = low_bits<std::uint8_t>(int_or(element, kPosition, 1));
    variable.BACnet_EngUnit = low_bits<std::uint16_t>(int_or(element, kEngUnits, kNoUnits));
    variable.BACnet_DataType = low_bits<std::uint8_t>(int_or(element, kDataType, 0));
    variable.Post_Operation = low_bits<std::uint8_t>(int_or(element, kPostOperation, 0));
    return variable;
}

} // namespace

std::vector<TNodo> parse_network_for_compiler(std::string_view text)
{
    std::vector<TNodo> nodes;
    pugi::xml_document doc;
    if (load_network_text(doc, text))
        return nodes;
    for (const auto node_element : first_element(doc).children()) {
        if (node_element.type() != pugi::node_element || int_or(node_element, kEnableNode, 1) != 1)
            continue;
        TNodo node = read_node(node_element);
        for (const auto variable_element : node_element.children())
            if (variable_element.type() == pugi::node_element
                && text_of(variable_element, kEnable) == "1")
                node.Var_List.push_back(read_variable(variable_element));
        // A node without an enabled variable yields nothing, not even its node objects.
        if (!node.Var_List.empty())
            nodes.push_back(std::move(node));
    }
    return nodes;
}

std::vector<TNodo> read_network_for_compiler(const std::filesystem::path& file)
{
    const auto text = read_xml_file(file);
    return text && *text ? parse_network_for_compiler(**text) : std::vector<TNodo>{};
}

} // namespace tessaril
