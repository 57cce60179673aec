#pragma once
// Object names are unique in the device: the records a saved scan adds to a
// network get names that no other object of the device has, with the names as
// short as the device may cut them.

#include "core/mbus_network/network_records.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace tessaril {

// A record of an added node that was renamed.
struct RenamedRecord {
    std::size_t node;     // position in the network
    std::size_t variable; // position in the node's Var_List
    std::string name;     // its new description

    friend bool operator==(const RenamedRecord&, const RenamedRecord&) = default;
};

// Renames the records of the nodes from `added_from` on whose published name
// another object of `network` has too (counting disabled nodes and records, and
// names cut to the 16 characters of short names, which holds for long names as
// well). Every added record in such a clash takes its meter's tag (`tags`, one per
// added node, such as "P5") in front of its description; a clash left after that,
// between records of one meter, takes a number after the tag ("P5.2 "). Nodes
// before `added_from` keep their names. Returns the renamed records, in order.
[[nodiscard]] std::vector<RenamedRecord> Make_Added_Names_Unique(std::vector<TNodo>& network,
                                                                 std::size_t added_from,
                                                                 std::span<const std::string> tags);

} // namespace tessaril
