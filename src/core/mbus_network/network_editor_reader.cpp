/*
 * Reads M_Bus.xml for the editor and stops at the first variable that cannot be read. Each element
 * child of the root becomes a node under editor rules, and each element child of that node becomes
 * a variable. A node is appended only after all its variables have been read, so on error the
 * result holds only the nodes completed before it.
 */
#include "core/mbus_network/network_editor_reader.h"

#include "core/common/xml_file.h"
#include "core/mbus_network/network_xml.h"
#include "core/mbus_network/node_reader.h"

#include <system_error>

namespace tessaril {
namespace {

// Builds the prefix for error messages; for example, file "M_Bus.xml", node 2, variable 3 gives
// "M_Bus.xml: node 2, variable 3: ".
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
    if (auto error = network_xml::load_network_text(doc, text)) {
        network.error = std::string(file_name) + ": " + *error;
        return network;
    }
    std::size_t node_number = 0;
    for (const auto node_element : first_element(doc).children()) {
        // Comments, text and other non-element children are skipped and not counted.
        if (node_element.type() != pugi::node_element)
            continue;
        // Counting after the skip numbers nodes by their position among elements, starting at 1.
        ++node_number;
        TNodo node = read_node_element(node_element, NetworkRules::Editor);
        std::size_t variable_number = 0;
        for (const auto variable_element : node_element.children()) {
            if (variable_element.type() != pugi::node_element)
                continue;
            ++variable_number;
            auto variable = read_variable_element(variable_element, NetworkRules::Editor);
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
    // A file that exists but cannot be read gives no nodes, with the read error.
    if (!text)
        return {{}, text.error()};
    // An empty inner result, which is the missing-file case, is an empty network with no error.
    if (!*text)
        return {};
    return parse_network_for_editor(**text, file.string());
}

} // namespace tessaril
