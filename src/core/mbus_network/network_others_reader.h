#pragma once
// Reading the network file M_Bus.xml as the configuration compiler and the EDE
// export do: only the nodes and variables that take part in the configuration.

#include "core/mbus_network/network_records.h"

#include <pugixml.hpp>

#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

namespace tessaril {

// The used nodes of `file` in file order, each with only its enabled variables.
// A node is used when its "Enable_Node" is 1 (or missing, or not an integer) and
// at least one of its variables has "Enable" exactly "1". Unreadable values take
// their defaults; a missing, unreadable or not well-formed file is an empty network.
// Function_Field stays a list position: use function_field_code() for the M-Bus code.
std::vector<TNodo> read_network_for_compiler(const std::filesystem::path& file);

// The same for the document text.
std::vector<TNodo> parse_network_for_compiler(std::string_view text);

// Calls `each` with every used node element of the loaded document, in file
// order, and the node read from it, for readers that take more from the element.
void for_each_used_node(const pugi::xml_document& doc,
                        const std::function<void(pugi::xml_node, TNodo&&)>& each);

} // namespace tessaril
