#pragma once
// The boot loader's memory sections and where the device keeps its kind code.

#include "core/serial_updater/boot_protocol.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

namespace tessaril::boot {

struct Section {
    MemoryType memory;
    std::uint8_t number;
    std::uint32_t start;
    std::uint32_t end;   // last address of the section: where a whole-section read stops
    std::uint32_t limit; // last address a transfer of the section may touch
};

// The configuration image is one piece from 0x24000 (the device addresses it as
// 0x124000): with its 0x8800-byte name pool it is always longer than section 1,
// so it runs on into section 2, which the update leaves otherwise unused. No
// transfer reaches the page of the kind code.
inline constexpr Section kSections[] = {
    {MemoryType::Program, 0, 0x4000, 0x23FFF, 0x23FFF},   // firmware
    {MemoryType::Program, 1, 0x24000, 0x27FFF, 0x3BFFF},  // configuration image
    {MemoryType::Program, 2, 0x28000, 0x3BFFF, 0x3BFFF},
    {MemoryType::External, 0, 0x00000, 0x0FFFF, 0x0FFFF},
    {MemoryType::External, 1, 0x10000, 0x1FFFF, 0x1FFFF},
};

// The device kind code: four bytes, most significant first, in program memory.
inline constexpr std::uint32_t kKindCodeAddress = 0x3F000;

// Sections of the automatic update.
inline constexpr std::uint8_t kFirmwareSection = 0;
inline constexpr std::uint8_t kConfigurationSection = 1;

// The section `number` of `memory`, or nothing when there is none.
[[nodiscard]] std::optional<Section> find_section(MemoryType memory, std::uint8_t number);

// First and last address of a transfer; blocks go to start, start + 128, ... up to end.
struct AddressRange {
    std::uint32_t start;
    std::uint32_t end;
};

// The addresses a read of `Dim` bytes covers: start to start + Dim, or the whole
// section when Dim is 0; never past the section's limit.
[[nodiscard]] std::optional<AddressRange> read_range(MemoryType memory, std::uint8_t section, std::uint32_t Dim);

// The addresses a write of `size` bytes covers: start to start + size (so a closing
// block of zeros follows when there is room), never past the section's limit; an
// error when the bytes do not fit below the limit.
[[nodiscard]] std::expected<AddressRange, std::string> write_range(MemoryType memory, std::uint8_t section,
                                                     std::size_t size);

} // namespace tessaril::boot
