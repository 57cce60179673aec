#pragma once
// What is wrong with the names a network publishes: a character that would break
// a field of the EDE file, a name the device would cut, a name the device and the
// EDE file would spell differently, and two objects with one name.

#include "core/common/published_text.h"
#include "core/ede/ede_export.h"
#include "core/mbus_network/network_records.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tessaril {

// A node of the network, or one of its variables.
struct NetworkPlace {
    std::size_t node;                    // position in the network
    std::optional<std::size_t> variable; // position in the node's Var_List; none for the node itself

    bool operator==(const NetworkPlace&) const = default;
};

enum class NameProblem {
    FieldBreaking, // a description holds a character that shifts an EDE column or splits its row
    ZeroByte,      // a published name with a character the device stores as a zero byte, which ends the name
    OutsideLatin1, // a published name that the device and the EDE file spell differently
    Duplicate,     // a published name another object of the device already has
};

struct PublishedNameFinding {
    NameProblem problem;
    NetworkPlace place;
    std::string name;       // the description (FieldBreaking) or the published name, as cut
    char32_t character = 0; // FieldBreaking: the first breaking character; ZeroByte: the one stored as zero
    PublishedForms forms;   // ZeroByte, OutsideLatin1: the device's and the EDE file's spelling
    // Duplicate: the first object with that name; none when it is a device command object.
    std::optional<NetworkPlace> first;
    std::string first_name; // Duplicate: that object's name

    bool operator==(const PublishedNameFinding&) const = default;
};

// Every published-name problem of `network` (the whole network as the editor
// holds it, disabled nodes and variables included) under the export `settings`:
// breaking characters in every description, in network order; then, for the
// objects the device would publish, names the device would cut at a zero byte or
// that hold other characters outside ISO 8859-1, and names already taken (equal
// as written, as the device publishes them or as the EDE file writes them).
[[nodiscard]] std::vector<PublishedNameFinding> published_name_findings(std::span<const TNodo> network,
                                                                        const EdeSettings& settings);

} // namespace tessaril
