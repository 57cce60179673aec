/*
 * Collects, in network order, every refusal that the node page and variable page checks give for a
 * stored network. Each node is turned into the node page's inputs and checked against the whole
 * network. Each of its variables is turned into the variable page's inputs and checked on its own.
 * Every failure records the node's 0-based position, the variable's position only for variable
 * failures, and the catalogue number of the message.
 */
#include "core/mbus_network/network_check.h"

#include "core/mbus_network/node_rules.h"
#include "core/mbus_network/variable_rules.h"

#include <string>

namespace tessaril {
namespace {

// Both addresses are passed as decimal text, the form the node page input holds; for example, a
// primary address of 5 becomes "5".
NodePageInput node_page_of(const TNodo& node)
{
    return {node.Enable, node.Node_ID_Type, std::to_string(node.Node_ID_Primary),
            std::to_string(node.Node_ID_Secondary)};
}

VariablePageInput variable_page_of(const TVariabile& variable, const TNodo& node)
{
    VariablePageInput page;
    page.enable = variable.Enable;
    page.description = variable.Description;
    page.vif_ascii = variable.VIF_ASCII;
    page.function_field = variable.Function_Field;
    page.unita = variable.Unita;
    page.bcd_to_int = variable.BCDtoINT;
    page.storage_text = std::to_string(variable.Storage_Number);
    page.tariff_text = std::to_string(variable.Tariff);
    page.length_text = std::to_string(variable.Length);
    page.position_text = std::to_string(variable.Position);
    page.unit_text = std::to_string(variable.BACnet_EngUnit);
    page.type_of_data = variable.Type_Of_Data;
    page.dimension = variable.Dimension;
    page.vife = variable.VIFE;
    page.bacnet_data_type = variable.BACnet_DataType;
    page.post_operation = variable.Post_Operation;
    // The variable page needs only one thing from the owning node: whether it lists its variables
    // by position.
    page.by_position = node.Var_List_Type == kByPosition;
    return page;
}

} // namespace

std::vector<NetworkFailure> network_failures(std::span<const TNodo> nodes)
{
    std::vector<NetworkFailure> failures;
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        // The node's own index is passed as the selection, so the check treats the node as the one
        // being modified.
        const NodeSelection selection{static_cast<std::int32_t>(n), false};
        // A returned message means the node is refused; the variable position is left empty to
        // mark a node-level failure.
        if (const auto message = Controllo_Dati_New_Nodo(node_page_of(nodes[n]), nodes, selection))
            failures.push_back({n, std::nullopt, *message});
        const auto& variables = nodes[n].Var_List;
        for (std::size_t v = 0; v < variables.size(); ++v)
            if (const auto checked = Controllo_Dati_New_Var(variable_page_of(variables[v], nodes[n]));
                !checked)
                failures.push_back({n, v, checked.error()});
    }
    return failures;
}

} // namespace tessaril
