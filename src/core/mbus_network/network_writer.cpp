/*
 * Builds M_Bus.xml from node records as a pugixml document, then returns it as text or saves it to
 * a file. Both public functions share build_document, so the saved file and the returned text come
 * from the same document. build_document adds the root element, then the version comment after it,
 * then one node element per record. add_node writes the fixed attributes in the editor's order,
 * then the wireless attributes, then the kept attributes, and finally one child element per
 * variable. The readers' attribute cursors find attributes fastest when they appear in this order.
 */
#include "core/mbus_network/network_writer.h"

#include "core/common/xml_file.h"
#include "core/mbus_network/network_xml.h"

#include <stdexcept>

namespace tessaril {
namespace {

using namespace network_xml;

// Flags are written as "1" or "0", which matches the readers: a variable counts as enabled only
// when its Enable is exactly "1".
void add_flag(pugi::xml_node element, const char* name, bool flag)
{
    element.append_attribute(name).set_value(flag ? "1" : "0");
}

// Writes back what the element held beyond the record's fields, as it was read.
void add_kept(pugi::xml_node element, const KeptXml& kept)
{
    // Kept attributes are written after the known ones and in the order they were read, so a round
    // trip through the editor preserves them.
    for (const auto& [name, value] : kept.attributes)
        element.append_attribute(name.c_str()).set_value(value.c_str());
    // The children were read from a well-formed element, so they parse again.
    if (!kept.children.empty()
        && !element.append_buffer(kept.children.data(), kept.children.size(), pugi::parse_default,
                                  pugi::encoding_utf8))
        throw std::invalid_argument("kept children must be well-formed XML");
}

void add_variable(pugi::xml_node parent, const TVariabile& variable)
{
    auto element = parent.append_child(kVariable);
    // Keep this order the same as kVariableAttributes, the order in which the readers look
    // attributes up.
    add_flag(element, kEnable, variable.Enable);
    add(element, kVariableDescription, variable.Description);
    add(element, kType, variable.Type_Of_Data);
    add(element, kFunField, variable.Function_Field);
    add(element, kDim, variable.Dimension);
    add(element, kUnit, variable.Unita);
    add(element, kStoNumber, variable.Storage_Number);
    add(element, kTariff, variable.Tariff);
    add(element, kVife, variable.VIFE);
    add_flag(element, kBcdToInt, variable.BCDtoINT);
    add(element, kVifAscii, variable.VIF_ASCII);
    add(element, kLength, variable.Length);
    add(element, kPosition, variable.Position);
    add(element, kEngUnits, variable.BACnet_EngUnit);
    add(element, kDataType, variable.BACnet_DataType);
    add(element, kPostOperation, variable.Post_Operation);
    add_kept(element, variable.Kept);
}

void add_node(pugi::xml_node root, const TNodo& node, const WirelessAttributes& wireless)
{
    auto element = root.append_child(kNode);
    add_flag(element, kEnableNode, node.Enable);
    add(element, kIdPrimary, node.Node_ID_Primary);
    add(element, kIdSecondary, node.Node_ID_Secondary);
    add(element, kNodeDescription, node.Description);
    add(element, kSendSndNke, node.Send_SNK);
    add(element, kResetApp, node.Reset_App);
    add(element, kNodeState, node.Node_State);
    add(element, kIdentNum, node.Ident_Num);
    add(element, kBcdToIntIn, node.BCDtoINT_IN);
    add(element, kSwapIn, node.Swap_Ident);
    add(element, kNodeIdType, node.Node_ID_Type);
    add(element, kVarListType, node.Var_List_Type);
    add(element, kCutAfter, node.Cut_After);
    add(element, kNsVarType, node.NS_VarType);
    // The node-identification object kind is fixed.
    add(element, kInVarType, 0);
    // Wireless attributes are written after the fixed ones and before the kept ones.
    add_wireless_attributes(element, wireless);
    add_kept(element, node.Kept);
    for (const auto& variable : node.Var_List)
        add_variable(element, variable);
}

void build_document(pugi::xml_document& doc, std::span<const TNodo> nodes,
                    std::span<const WirelessAttributes> wireless)
{
    // Wireless entries are paired with nodes by index, so a partial list throws before anything is
    // built. For example, 3 nodes with 2 entries throws, while 0 entries gives every node a
    // default WirelessAttributes.
    if (!wireless.empty() && wireless.size() != nodes.size())
        throw std::invalid_argument("wireless attributes must be given for every node or for none");
    auto root = doc.append_child(kRoot);
    // The comment is a child of the document, not of the root, so it follows the root element in
    // the output.
    doc.append_child(pugi::node_comment).set_value(kVersionComment);
    for (std::size_t i = 0; i < nodes.size(); ++i)
        add_node(root, nodes[i], wireless.empty() ? WirelessAttributes{} : wireless[i]);
}

} // namespace

std::string network_xml_text(std::span<const TNodo> nodes,
                             std::span<const WirelessAttributes> wireless)
{
    pugi::xml_document doc;
    build_document(doc, nodes, wireless);
    return xml_text(doc);
}

std::expected<void, std::string> write_network(const std::filesystem::path& file,
                                               std::span<const TNodo> nodes,
                                               std::span<const WirelessAttributes> wireless)
{
    pugi::xml_document doc;
    build_document(doc, nodes, wireless);
    return save_xml_file(doc, file);
}

} // namespace tessaril
