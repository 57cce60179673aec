/*
 * Reads the network for the compiler. Only enabled nodes that hold at least one enabled variable
 * are kept, and unreadable values take the compiler's defaults. for_each_used_node walks a loaded
 * document and hands each such node, together with its element, to a callback. The parse and read
 * functions collect those nodes into a list, and return an empty list when the file or text does
 * not load.
 */
#include "core/mbus_network/network_others_reader.h"

#include "core/common/xml_file.h"
#include "core/mbus_network/network_xml.h"
#include "core/mbus_network/node_reader.h"

namespace tessaril {

void for_each_used_node(const pugi::xml_document& doc,
                        const std::function<void(pugi::xml_node, TNodo&&)>& each)
{
    using namespace network_xml;
    for (const auto node_element : first_element(doc).children()) {
        // Enable_Node falls back to 1 when it is missing or not an integer, so only an explicit
        // other integer drops the node.
        if (node_element.type() != pugi::node_element || int_or(node_element, kEnableNode, 1) != 1)
            continue;
        TNodo node = read_node_element(node_element, NetworkRules::Compiler);
        for (const auto variable_element : node_element.children()) {
            // Variables, unlike nodes, must have Enable exactly "1"; a missing value or text such
            // as "1.0" skips the variable.
            if (variable_element.type() != pugi::node_element
                || text_of(variable_element, kEnable) != "1")
                continue;
            // The compiler's rules give every attribute a default, so a variable always reads.
            if (auto variable = read_variable_element(variable_element, NetworkRules::Compiler))
                node.Var_List.push_back(std::move(*variable));
        }
        // A node without an enabled variable yields nothing, not even its node objects.
        if (!node.Var_List.empty())
            each(node_element, std::move(node));
    }
}

std::vector<TNodo> parse_network_for_compiler(std::string_view text)
{
    std::vector<TNodo> nodes;
    pugi::xml_document doc;
    // A returned message means the text is not well-formed, and the result is no nodes.
    if (network_xml::load_network_text(doc, text))
        return nodes;
    for_each_used_node(doc, [&](pugi::xml_node, TNodo&& node) { nodes.push_back(std::move(node)); });
    return nodes;
}

std::vector<TNodo> read_network_for_compiler(const std::filesystem::path& file)
{
    const auto text = read_xml_file(file);
    // A read error and a missing file both give an empty network.
    return text && *text ? parse_network_for_compiler(**text) : std::vector<TNodo>{};
}

} // namespace tessaril
