#pragma once
// The network editor's clipboards: the last copied variable and the last copied
// node (with copies of its variables). They live for the whole run, so a node
// copied in one configuration can be pasted into another.

#include "core/mbus_network/network_records.h"

#include <optional>

namespace tessaril {

struct NetworkClipboard {
    // Which clipboard the last copy filled; the paste key pastes that one.
    enum class Kind { None, Variable, Node };

    std::optional<TVariabile> Copy_Var;
    std::optional<TNodo> Copy_Node;
    Kind last_copied = Kind::None;
};

} // namespace tessaril
