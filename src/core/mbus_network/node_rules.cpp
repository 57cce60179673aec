/*
 * Checks the node addresses typed in the network editor's node page and in the node-identifier
 * dialog, and returns catalogue message numbers, or nothing when a check passes. Both checks parse
 * only the text of the chosen addressing kind through typed_address, each with its own pair of
 * range messages, and then test uniqueness. The editor compares the address with every node's
 * address in use, whatever its kind. The dialog compares it only with nodes of the same kind.
 * read_node_addresses separately turns both texts into integers without range limits.
 */
#include "core/mbus_network/node_rules.h"

#include "core/common/integer_text.h"
#include "core/mbus_network/editor_messages.h"

#include <expected>

namespace tessaril {
namespace {

// Both bounds are inclusive, so a primary address of 256 is refused and 255 passes.
constexpr std::int32_t kMaxPrimary = 255;
constexpr std::int32_t kMaxSecondary = 99999999;

// Holds the out-of-range message numbers for each addressing kind, so one parser can serve both
// screens with their own catalogue numbers.
struct RangeMessages {
    int primary;
    int secondary;
};

constexpr RangeMessages kEditorRange{kMsgBadPrimaryId, kMsgBadSecondaryId};
constexpr RangeMessages kDialogRange{kMsgNewBadPrimaryId, kMsgNewBadSecondaryId};

// The address typed for the chosen kind, or the range message when it is not
// an integer within that kind's range.
std::expected<std::int32_t, int> typed_address(std::uint8_t id_type, const std::string& primary,
                                               const std::string& secondary,
                                               const RangeMessages& messages)
{
    // Any id_type other than kSecondaryAddressing counts as primary, and the text of the unchosen
    // kind is never read.
    const bool is_secondary = id_type == kSecondaryAddressing;
    const auto value = parse_int32(is_secondary ? secondary : primary);
    const std::int32_t max = is_secondary ? kMaxSecondary : kMaxPrimary;
    // A non-integer, a negative value and an over-range value all get the same message, for
    // example secondary "100000000" gets messages.secondary.
    if (!value || *value < 0 || *value > max)
        return std::unexpected(is_secondary ? messages.secondary : messages.primary);
    return *value;
}

std::expected<std::int32_t, std::string> integer_of(const std::string& text)
{
    if (const auto value = parse_int32(text))
        return *value;
    return std::unexpected("\"" + text + "\" is not a valid integer value");
}

} // namespace

// The primary text is checked first, so its error is returned when both texts are bad.
std::expected<NodeAddresses, std::string> read_node_addresses(const std::string& primary_text,
                                                              const std::string& secondary_text)
{
    const auto primary = integer_of(primary_text);
    if (!primary)
        return std::unexpected(primary.error());
    const auto secondary = integer_of(secondary_text);
    if (!secondary)
        return std::unexpected(secondary.error());
    return NodeAddresses{*primary, *secondary};
}

std::optional<int> Check_Node_ID(std::span<const TNodo> nodes, const NodeSelection& selection,
                                 std::int32_t address)
{
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // node_index is widened to compare with the unsigned index, and -1 (no selection) never
        // matches, so no node is skipped.
        const bool selected = static_cast<std::int64_t>(i) == selection.node_index;
        // When a node is selected for modification, it is not compared with itself; when a
        // variable is selected, its node is compared and a match there gives the distinct message.
        if (selected && !selection.variable_selected)
            continue;
        if (address_in_use(nodes[i]) == address)
            return selected ? kMsgIdOfSelectedVariablesNode : kMsgIdUsed;
    }
    return std::nullopt;
}

std::optional<int> Controllo_Dati_New_Nodo(const NodePageInput& page,
                                           std::span<const TNodo> nodes,
                                           const NodeSelection& selection)
{
    // A disabled node is accepted as typed.
    if (!page.enable_node)
        return std::nullopt;
    const auto address =
        typed_address(page.id_type, page.primary_text, page.secondary_text, kEditorRange);
    if (!address)
        return address.error();
    return Check_Node_ID(nodes, selection, *address);
}

// The kinds must match, so primary 5 and secondary 5 do not clash here, unlike in Check_Node_ID.
bool Check_Node_ID2(std::span<const TNodo> nodes, std::int32_t address, std::uint8_t id_type)
{
    for (const auto& node : nodes)
        if (node.Node_ID_Type == id_type && address_in_use(node) == address)
            return true;
    return false;
}

// The dialog has no tree selection, so every node is compared.
std::optional<int> check_new_node_id(const NewNodeIdInput& input, std::span<const TNodo> nodes)
{
    const auto address =
        typed_address(input.id_type, input.primary_text, input.secondary_text, kDialogRange);
    if (!address)
        return address.error();
    if (Check_Node_ID2(nodes, *address, input.id_type))
        return kMsgNewIdUsed;
    return std::nullopt;
}

} // namespace tessaril
