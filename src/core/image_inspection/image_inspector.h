#pragma once
// Reading a bank image back into a listing of what the converter was given:
// settings by name, object records with their names, node and variable records,
// wireless meters and the broadcast table.

#include "core/bank_image/listing.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tessaril::compiler {

struct Inspection {
    Listing listing = Listing::object();
    bool byte_sums_correct = true; // every settings block holds its byte sum
};

// Lists the image `file`, recognised by its name and size. The object groups of
// bank2.bin and bank2_ESP32.bin come from bank1.bin and bank1_ESP32.bin beside
// them when those are there. The error names the file and the reason.
[[nodiscard]] std::expected<Inspection, std::string> inspect_image(
    const std::filesystem::path& file);

// Lists `bytes` as the image named `file_name`; `settings_image` is the image that
// holds its group counts (bank1.bin for bank2.bin, bank1_ESP32.bin for
// bank2_ESP32.bin), when known.
[[nodiscard]] std::expected<Inspection, std::string> inspect_image_bytes(
    std::string_view file_name, std::span<const std::uint8_t> bytes,
    std::optional<std::span<const std::uint8_t>> settings_image = std::nullopt);

} // namespace tessaril::compiler
