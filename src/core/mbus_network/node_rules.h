#pragma once
// The checks of a node's addressing: the network editor's node button and the
// node-identifier dialog used when a node is pasted. Each rule returns the
// catalogue number of the first failing check, or nothing.

#include "core/mbus_network/network_records.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tessaril {

// The node page as the editor's controls hold it.
struct NodePageInput {
    bool enable_node = true;          // CB_Enable_Node
    std::uint8_t id_type = 0;         // 1 when RB_ID_Secondary is chosen, else 0
    std::string primary_text = "1";   // E_New_Node_ID_Pri, as typed
    std::string secondary_text = "1"; // E_New_Node_ID_Sec, as typed
};

// The tree selection the node button acts on.
struct NodeSelection {
    std::int32_t node_index = -1;   // IND_NODO: the selected node, or the node of the selected variable
    bool variable_selected = false; // a variable is selected, so the button adds a node
};

// Uniqueness of `address` against the address in use of every node, whatever its
// kind: 340 on a match, 339 when the match is the node of the selected variable.
// A selected node (the one being modified) is not compared with itself.
[[nodiscard]] std::optional<int> Check_Node_ID(
    std::span<const TNodo> nodes, const NodeSelection& selection, std::int32_t address);

// The node button's checks, only for an enabled node: the address in use in range
// (336 primary 0-255, 337 secondary 0-99999999), then Check_Node_ID.
[[nodiscard]] std::optional<int> Controllo_Dati_New_Nodo(const NodePageInput& page,
                                                         std::span<const TNodo> nodes,
                                                         const NodeSelection& selection);

// The node-identifier dialog's controls.
struct NewNodeIdInput {
    std::uint8_t id_type = 0;         // 1 when RB_ID_Secondary is chosen, else 0
    std::string primary_text = "1";   // E_New_Node_ID_Pri
    std::string secondary_text = "1"; // E_New_Node_ID_Sec
};

// True when a node of `nodes` uses addressing `id_type` with the address `address`.
bool Check_Node_ID2(std::span<const TNodo> nodes, std::int32_t address, std::uint8_t id_type);

// The node-identifier dialog's OK: the address in range (284 primary 0-255, 285
// secondary 0-99999999), then not used by a node of the same kind (338).
[[nodiscard]] std::optional<int> check_new_node_id(
    const NewNodeIdInput& input, std::span<const TNodo> nodes);

} // namespace tessaril
