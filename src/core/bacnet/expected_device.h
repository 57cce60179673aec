#pragma once
// What a configuration says its converter publishes over BACnet: the device
// instance and name, where the converter is reached, and the objects of the
// EDE export, each with its type, instance, name and unit.

#include "core/bacnet/bacnet_link.h"
#include "core/bacnet/bacnet_tags.h"

#include <array>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tessaril::bacnet {

struct ExpectedObject {
    ObjectId id;
    std::string name; // UTF-8, cut to the name limit
    std::uint32_t unit = 0;

    bool operator==(const ExpectedObject&) const = default;
};

struct ExpectedDevice {
    std::uint32_t instance = 0;
    std::string name;          // the station name, as the device stores it: at most 32 characters
    bool mstp = false;         // an MS/TP converter, reached only through a BACnet/IP router
    // The converter's own address over BACnet/IP; nothing over MS/TP, where the
    // router's address is the user's to give.
    std::optional<std::array<std::uint8_t, 4>> ip;
    std::uint16_t port = kDefaultPort;
    std::optional<Route> route; // the MS/TP network and station behind the router
    std::vector<ExpectedObject> objects;
};

// The device the configuration in `project` describes, read as the compiler and
// the EDE export read it. The error names the file, or the value that cannot be
// a BACnet device instance, and the reason.
[[nodiscard]] std::expected<ExpectedDevice, std::string> expected_device(const std::filesystem::path& project);

} // namespace tessaril::bacnet
