#pragma once
// The BACnet device a compiled configuration makes of the converter: its
// instance and name from the settings block of bank3.bin, and its objects from
// the object table, typed by the group counts and numbered per type in table
// order, as the converter reads them.

#include "core/bacnet/bacnet_values.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace tessaril::sim {

struct ServedObject {
    bacnet::ObjectId id;
    std::string name; // 8-bit characters, as the image stores them
    std::uint32_t unit = 0;
    std::vector<bacnet::Value> present_value;
};

struct ServedDevice {
    std::uint32_t instance = 0;
    std::string name; // 8-bit characters
    std::vector<ServedObject> objects;
};

// The device that the image bytes of bank3.bin describe, with fixed plausible
// present values. The error names what in the image cannot be read.
[[nodiscard]] std::expected<ServedDevice, std::string> served_device_of_image(std::span<const std::uint8_t> bank3);

// The device of the bank3.bin in `bin_dir`; the error names the file and the reason.
[[nodiscard]] std::expected<ServedDevice, std::string> load_served_device(const std::filesystem::path& bin_dir);

// A fixed present value for an object of `type` and `instance`.
std::vector<bacnet::Value> fixed_present_value(std::uint16_t type, std::uint32_t instance);

} // namespace tessaril::sim
