#pragma once
// The part of a network in memory that the compiler and the EDE export take,
// with the place each of its nodes and variables holds in the whole network.

#include "core/mbus_network/network_records.h"

#include <cstddef>
#include <span>
#include <vector>

namespace tessaril {

struct UsedNetwork {
    std::vector<TNodo> nodes;                              // the used nodes, each with its enabled variables
    std::vector<std::size_t> node_positions;               // per used node: its position in the network
    std::vector<std::vector<std::size_t>> variable_positions; // per used node and kept variable: its Var_List position
};

// The enabled nodes of `network` that have an enabled variable, in order, each
// with only its enabled variables.
UsedNetwork used_network(std::span<const TNodo> network);

} // namespace tessaril
