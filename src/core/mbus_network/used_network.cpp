/*
 * Builds the part of the network that is compiled: a copy of each enabled node holding only its
 * enabled variables, with parallel vectors that map each kept node and variable back to its
 * position in the whole network.
 */
#include "core/mbus_network/used_network.h"

namespace tessaril {

UsedNetwork used_network(std::span<const TNodo> network)
{
    UsedNetwork used;
    for (std::size_t n = 0; n < network.size(); ++n) {
        if (!network[n].Enable)
            continue;
        // The whole node is copied, then its variable list is emptied and refilled with only the
        // enabled variables.
        TNodo node = network[n];
        node.Var_List.clear();
        std::vector<std::size_t> positions;
        for (std::size_t v = 0; v < network[n].Var_List.size(); ++v)
            if (network[n].Var_List[v].Enable) {
                node.Var_List.push_back(network[n].Var_List[v]);
                positions.push_back(v);
            }
        // A node without an enabled variable yields nothing, not even its node objects.
        if (node.Var_List.empty())
            continue;
        used.nodes.push_back(std::move(node));
        // Parallel to used.nodes, so for network [disabled, enabled with v0 off and v1 on] the
        // result is node_positions {1} and variable_positions {{1}}.
        used.node_positions.push_back(n);
        used.variable_positions.push_back(std::move(positions));
    }
    return used;
}

} // namespace tessaril
