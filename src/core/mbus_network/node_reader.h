#pragma once
// One reader of the node and variable elements of M_Bus.xml, for the two rule
// sets the product reads the file by: the network editor's, which keeps every
// value as the user left it, and the compiler's (also the EDE export's), which
// takes only what goes into the images.

#include "core/mbus_network/network_records.h"

#include <pugixml.hpp>

#include <cstdint>
#include <expected>
#include <string>

namespace tessaril {

enum class NetworkRules { Editor, Compiler };

// The Cut_After the compiler's rules give a node without one: 250 frames, stored
// as frames minus one.
inline constexpr std::uint8_t kCompilerDefaultCutAfter = 249;

// The node element's own attributes, read into a node without variables.
TNodo read_node_element(pugi::xml_node element, NetworkRules rules);

// The variable element read into a variable. By the editor's rules a missing or
// non-integer "Type", "Fun_Field" or "Dim" is an error naming the attribute; the
// compiler's rules give them their defaults.
[[nodiscard]] std::expected<TVariabile, std::string> read_variable_element(
    pugi::xml_node element, NetworkRules rules);

} // namespace tessaril
