#include "core/compiler/broadcast_table.h"

#include "core/common/dotted_quad.h"
#include "core/common/integer_text.h"
#include "core/compiler/bank_layout.h"

#include <algorithm>

namespace tessaril::compiler {

std::uint32_t dotted_address_number(std::string_view text)
{
    const auto octets = parse_dotted_quad(text);
    if (!octets)
        return 0;
    std::uint32_t number = 0;
    for (const auto octet : *octets)
        number = (number << 8) | octet;
    return number;
}

BroadcastBlock broadcast_block(std::span<const BroadcastRow> rows)
{
    BroadcastBlock block{};
    const auto count = std::min(rows.size(), kBroadcastEntryLimit);
    for (std::size_t i = 0; i < count; ++i) {
        const auto& row = rows[i];
        const std::size_t entry = i * broadcast_entry::kSize;
        const bool enabled = row.enable == "Y" || row.enable == "y";
        put(block, at(broadcast_entry::kEnable, entry), enabled ? 1 : 0);
        put(block, at(broadcast_entry::kPort, entry),
            static_cast<std::uint32_t>(int32_or(row.port, 0)));
        put(block, at(broadcast_entry::kIpAddress, entry), dotted_address_number(row.ip_address));
        put(block, at(broadcast_entry::kSubnetMask, entry), dotted_address_number(row.subnet_mask));
    }
    return block;
}

} // namespace tessaril::compiler
