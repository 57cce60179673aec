/*
 * Converts between wireless meter entries and the bytes of the bank3 wireless meter table. Entry i
 * starts at byte i * kSize, and both directions use the same wireless_entry field layout. The key
 * is copied as raw bytes, and every other field goes through put or read_number.
 */
#include "core/compiler/wireless_table.h"

#include "core/bank_image/bank_layout.h"

#include <algorithm>

namespace tessaril::compiler {

std::vector<std::uint8_t> wireless_table_bytes(std::span<const WirelessMeterEntry> entries)
{
    using namespace wireless_entry;
    // The vector is sized to the whole table region and zero-filled, so the slots after the last
    // entry stay zero.
    std::vector<std::uint8_t> table(bank3::kWirelessTable.length);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& w = entries[i];
        const std::size_t entry = i * kSize;
        put(table, at(kManId, entry), w.ManID);
        put(table, at(kAddress, entry), w.Address);
        put(table, at(kVersion, entry), w.Version);
        put(table, at(kDeviceType, entry), w.DeviceType);
        // The key bytes are copied as they are, at the key's offset within the entry.
        std::copy(w.Key.begin(), w.Key.end(), table.begin() + entry + kKey.offset);
        put(table, at(kKeyEnabled, entry), w.KeyEnabled);
    }
    return table;
}

std::vector<WirelessMeterEntry> read_wireless_table(Bytes table, std::size_t count)
{
    using namespace wireless_entry;
    // Counts above kWirelessMeterLimit are refused with ImageFault before any entry is read.
    if (count > kWirelessMeterLimit)
        throw ImageFault(std::to_string(count) + " wireless meters do not fit the wireless meter table");
    std::vector<WirelessMeterEntry> entries(count);
    for (std::size_t i = 0; i < count; ++i) {
        auto& w = entries[i];
        const std::size_t entry = i * kSize;
        // Each number is narrowed to the width of its entry field.
        w.ManID = static_cast<std::uint16_t>(read_number(table, kManId, entry));
        w.Address = static_cast<std::uint32_t>(read_number(table, kAddress, entry));
        w.Version = static_cast<std::uint8_t>(read_number(table, kVersion, entry));
        w.DeviceType = static_cast<std::uint8_t>(read_number(table, kDeviceType, entry));
        std::copy_n(table.begin() + static_cast<std::ptrdiff_t>(entry + kKey.offset), w.Key.size(), w.Key.begin());
        w.KeyEnabled = static_cast<std::uint8_t>(read_number(table, kKeyEnabled, entry));
    }
    return entries;
}

} // namespace tessaril::compiler
