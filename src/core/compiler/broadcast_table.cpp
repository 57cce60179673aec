#include "core/compiler/broadcast_table.h"

#include "core/common/integer_text.h"
#include "core/compiler/bank_layout.h"
#include "core/mbus_network/bdt_address.h"

#include <algorithm>

namespace tessaril::compiler {

BroadcastBlock broadcast_block(const BdtEntries& entries)
{
    BroadcastBlock block{};
    const auto count = std::min(entries.size(), kBroadcastEntryLimit);
    for (std::size_t i = 0; i < count; ++i) {
        if (!entries[i])
            continue;
        const auto& row = *entries[i];
        const std::size_t entry = i * broadcast_entry::kSize;
        put(block, at(broadcast_entry::kEnable, entry), is_rule_in_force(row) ? 1 : 0);
        put(block, at(broadcast_entry::kPort, entry), static_cast<std::uint32_t>(int32_or(row.Port, 0)));
        put(block, at(broadcast_entry::kIpAddress, entry), ip_address_number(row.IP_Address));
        put(block, at(broadcast_entry::kSubnetMask, entry), ip_address_number(row.SubNet_Mask));
    }
    return block;
}

} // namespace tessaril::compiler
