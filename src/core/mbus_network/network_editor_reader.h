#pragma once
// Reading the network file M_Bus.xml as the network editor does: every node
// and variable is kept, enabled or not, and the older single "ID" attribute is
// understood.

#include "core/mbus_network/network_records.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaril {

// What the editor loads: the nodes in file order, and the error that stopped the
// reading, if any. A missing or non-integer "Type", "Fun_Field" or "Dim" stops it
// (the conversion error); so does a file that cannot be read or is not
// well-formed. `nodes` then holds every node read completely before that point.
struct EditorNetwork {
    std::vector<TNodo> nodes;
    std::optional<std::string> error;
};

// Reads `file` for the editor; a missing file is an empty network without error.
[[nodiscard]] EditorNetwork read_network_for_editor(const std::filesystem::path& file);

// Reads the document text for the editor; errors begin with `file_name`.
[[nodiscard]] EditorNetwork parse_network_for_editor(
    std::string_view text, std::string_view file_name);

} // namespace tessaril
