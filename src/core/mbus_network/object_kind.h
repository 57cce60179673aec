#pragma once
// Which BACnet object a variable or a node becomes. The compiler and the EDE
// export both decide object types through these functions only.

#include "core/mbus_network/network_records.h"

#include <cstdint>
#include <optional>

namespace tessaril {

enum class ObjectKind {
    None,
    AnalogInput,          // BACnet object type 0
    DateTimeValue,        // 44
    PositiveIntegerValue, // 48
    CharacterStringValue, // 40
};

// The object kind of `variable` in a node whose Var_List_Type is `var_list_type`.
ObjectKind variable_object_kind(const TVariabile& variable, std::uint8_t var_list_type);

// The object kind of `variable`, one of `node`'s variables.
inline ObjectKind variable_object_kind(const TVariabile& variable, const TNodo& node)
{
    return variable_object_kind(variable, node.Var_List_Type);
}

// The kind of the node-state object `node` adds ahead of its variables; None without one.
ObjectKind node_state_object_kind(const TNodo& node);

// The kind of the identification-number object `node` adds; None without one.
ObjectKind ident_number_object_kind(const TNodo& node);

// The BACnet object type number of a kind (0, 44, 48, 40); nothing for None.
std::optional<std::uint16_t> bacnet_object_type(ObjectKind kind);

} // namespace tessaril
