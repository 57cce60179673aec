#pragma once
// Reading the network file M_Bus.xml as the configuration compiler and the EDE
// export do: only the nodes and variables that take part in the configuration.

#include "core/mbus_network/network_records.h"

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace tessaril {

// The Cut_After these readers give a node without one: 250 frames, stored as frames minus one.
inline constexpr std::uint8_t kCompilerDefaultCutAfter = 249;

// The used nodes of `file` in file order, each with only its enabled variables.
// A node is used when its "Enable_Node" is 1 (or missing, or not an integer) and
// at least one of its variables has "Enable" exactly "1". Unreadable values take
// their defaults; a missing, unreadable or not well-formed file is an empty network.
// Function_Field stays a list position: use function_field_code() for the M-Bus code.
std::vector<TNodo> read_network_for_compiler(const std::filesystem::path& file);

// The same for the document text.
std::vector<TNodo> parse_network_for_compiler(std::string_view text);

} // namespace tessaril
