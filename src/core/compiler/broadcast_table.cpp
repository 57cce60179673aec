/*
 * Converts between the rows of BACnet_BDT.xml and the fixed block the converter stores them in.
 * Each entry takes broadcast_entry::kSize bytes, starting at i times that size, and holds the
 * enable flag, port, IP address and subnet mask. broadcast_rows reads such a block back into rows.
 */
#include "core/compiler/broadcast_table.h"

#include "core/bank_image/bank_layout.h"
#include "core/bank_image/image_reading.h"
#include "core/common/integer_text.h"
#include "core/mbus_network/bdt_address.h"

#include <algorithm>

namespace tessaril::compiler {

BroadcastBlock broadcast_block(const BdtEntries& entries)
{
    BroadcastBlock block{};
    // Rows past kBroadcastEntryLimit are dropped; an absent entry is skipped and its bytes stay
    // zero.
    const auto count = std::min(entries.size(), kBroadcastEntryLimit);
    for (std::size_t i = 0; i < count; ++i) {
        if (!entries[i])
            continue;
        const auto& row = *entries[i];
        const std::size_t entry = i * broadcast_entry::kSize;
        put(block, at(broadcast_entry::kEnable, entry), is_rule_in_force(row) ? 1 : 0);
        // A port that is missing or not an integer is stored as 0.
        put(block, at(broadcast_entry::kPort, entry), static_cast<std::uint32_t>(int32_or(row.Port, 0)));
        put(block, at(broadcast_entry::kIpAddress, entry), ip_address_number(row.IP_Address));
        put(block, at(broadcast_entry::kSubnetMask, entry), ip_address_number(row.SubNet_Mask));
    }
    return block;
}

std::vector<BdtRow> broadcast_rows(std::span<const std::uint8_t> block)
{
    using namespace broadcast_entry;
    std::vector<BdtRow> rows;
    std::size_t used = 0;
    for (std::size_t i = 0; i < kBroadcastEntryLimit; ++i) {
        const std::size_t entry = i * kSize;
        const auto number = [&](const Field& field) {
            return static_cast<std::uint32_t>(read_number(block, field, entry));
        };
        rows.push_back(BdtRow{.Enable = std::string(number(kEnable) == 1 ? "Y" : "N"),
                              .IP_Address = ip_address_text(number(kIpAddress)),
                              .SubNet_Mask = ip_address_text(number(kSubnetMask)),
                              .Port = std::to_string(number(kPort)),
                              .Mnemonic = {}});
        // used is one past the last entry with any non-zero byte, so only trailing zero entries
        // are cut. With entries 0 and 2 set, three rows come back, and row 1 is read from zeros.
        if (!std::ranges::all_of(block.subspan(entry, kSize), [](std::uint8_t b) { return b == 0; }))
            used = i + 1;
    }
    rows.resize(used);
    return rows;
}

} // namespace tessaril::compiler
