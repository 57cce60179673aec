/*
 * Looks sections up in the fixed table and turns a requested size into the first and last address
 * of a transfer. The end is always clamped to the section's limit.
 */
#include "core/serial_updater/boot_memory_map.h"

#include <algorithm>

namespace tessaril::boot {

std::optional<Section> find_section(MemoryType memory, std::uint8_t number)
{
    for (const auto& section : kSections)
        if (section.memory == memory && section.number == number)
            return section;
    return std::nullopt;
}

std::optional<AddressRange> read_range(MemoryType memory, std::uint8_t section, std::uint32_t Dim)
{
    const auto found = find_section(memory, section);
    if (!found)
        return std::nullopt;
    // With Dim 0 the read stops at the section's end, otherwise at start + Dim: section 0 with Dim
    // 256 gives 0x4000 to 0x4100.
    const std::uint64_t end = Dim == 0 ? found->end : std::uint64_t{found->start} + Dim;
    return AddressRange{found->start, static_cast<std::uint32_t>(std::min<std::uint64_t>(end, found->limit))};
}

std::expected<AddressRange, std::string> write_range(MemoryType memory, std::uint8_t section,
                                                     std::size_t size)
{
    const auto found = find_section(memory, section);
    if (!found)
        return std::unexpected("there is no section " + std::to_string(section));
    // Room counts the limit address itself: section 1 gives 0x3BFFF - 0x24000 + 1 = 0x18000 bytes,
    // which reaches into section 2.
    const std::uint64_t room = std::uint64_t{found->limit} - found->start + 1;
    if (size > room)
        return std::unexpected(std::to_string(size) + " bytes do not fit in section "
                               + std::to_string(section) + " (" + std::to_string(room) + " bytes)");
    const std::uint64_t end = std::uint64_t{found->start} + size;
    // Writing 1000 bytes to section 1 gives 0x24000 to 0x243E8.
    return AddressRange{found->start, static_cast<std::uint32_t>(std::min<std::uint64_t>(end, found->limit))};
}

} // namespace tessaril::boot
