#pragma once
// The images of the oldest hardware: the first-generation bank1.bin and
// bank2.bin (BACnet_Type 0, or ParGen.xml missing or unreadable), or the MS/TP
// serial bank1.bin (any other BACnet_Type).

#include "core/compiler/configuration_input.h"
#include "core/compiler/meter_line.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace tessaril::compiler {

struct LegacyImages {
    std::vector<std::uint8_t> bank1;
    std::optional<std::vector<std::uint8_t>> bank2; // first generation only
};

// The M-Bus parity code of the legacy settings block for a `Meter_Par` list position.
std::uint32_t legacy_parity_code(std::int32_t index);

// The `Meter_Par` list position stored as `code` (2, EVEN, for any code but 0 and 3).
std::int32_t legacy_parity_index(std::uint32_t code);

// Whether the configuration is for the first-generation hardware.
bool for_first_generation(const SettingsFile& settings);

// Builds the images, or the messages of every limit the configuration exceeds.
[[nodiscard]] std::expected<LegacyImages, std::vector<std::string>> build_legacy_images(
    const ConfigurationInput& input, const std::optional<MeterLine>& line);

} // namespace tessaril::compiler
