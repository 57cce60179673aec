#pragma once
// The images of the newer hardware: bank3.bin (Q618 device), bank1_ESP32.bin
// and bank2_ESP32.bin (ESP32 device).

#include "core/compiler/configuration_input.h"
#include "core/compiler/meter_line.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace tessaril::compiler {

struct NewerImages {
    std::vector<std::uint8_t> bank3;
    std::vector<std::uint8_t> bank1_esp32;
    std::vector<std::uint8_t> bank2_esp32;
};

// Builds the three images, or the messages of every limit the configuration
// exceeds.
[[nodiscard]] std::expected<NewerImages, std::vector<std::string>> build_newer_images(
    const ConfigurationInput& input, const std::optional<MeterLine>& line);

} // namespace tessaril::compiler
