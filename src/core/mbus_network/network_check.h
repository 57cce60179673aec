#pragma once
// Every value of a network that the editor's node and variable buttons would
// refuse, for checking a configuration without opening the editor.

#include "core/mbus_network/network_records.h"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace tessaril {

struct NetworkFailure {
    std::size_t node;                    // 0-based position of the node
    std::optional<std::size_t> variable; // 0-based position of the variable, when it is one
    int message;                         // catalogue number of the refusal

    bool operator==(const NetworkFailure&) const = default;
};

// The node page's and variable page's checks run on every node and variable, in
// network order; each node is checked as if it were selected for modification.
std::vector<NetworkFailure> network_failures(std::span<const TNodo> nodes);

} // namespace tessaril
