#pragma once
// The 2048-byte settings block of bank3.bin and bank1_ESP32.bin, filled from
// ParGen.xml.

#include "core/compiler/configuration_input.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace tessaril::compiler {

using SettingsBlock = std::array<std::uint8_t, 2048>;

enum class SettingsTarget : std::uint8_t { Bank3, Esp32 };

// What reading ParGen.xml decided besides the block's bytes.
struct SettingsChoices {
    bool long_names = false;       // object names of up to 32 characters
    std::int64_t name_instance = 1; // device instance in the command object names
    bool bbmd = false;             // the broadcast table is filled
};

// Fills `block` from `settings` for `target`: fixed values, the values of the
// file (or the values used when there is no file) and the region addresses.
// The group counts and the byte sum are left to the caller.
SettingsChoices fill_settings_block(SettingsBlock& block, const SettingsFile& settings,
                                    SettingsTarget target);

// The M-Bus baud rate in bit/s for a `Meter_Baud` list position.
std::uint32_t mbus_baud_rate(std::int32_t index);

// The `Meter_Baud` list position whose rate is `rate`, or nothing when none is.
std::optional<std::int32_t> mbus_baud_index(std::uint32_t rate);

// The `BACnet_Ser_Baudrate` list position whose MS/TP rate is `rate`, or nothing.
std::optional<std::int32_t> mstp_baud_index(std::uint32_t rate);

// The four octets of ParGen elements `prefix`1 to `prefix`4, each defaulting to
// the matching entry of `defaults`.
std::array<std::uint8_t, 4> settings_octets(const SettingsFile& settings, std::string_view prefix,
                                            const std::array<std::uint8_t, 4>& defaults);

// The gateway of ParGen elements `prefix`1 to 4: 255.255.255.255 unless `enable` is "1".
std::array<std::uint8_t, 4> settings_gateway(const SettingsFile& settings, std::string_view prefix,
                                             std::string_view enable);

inline constexpr std::array<std::uint8_t, 4> kDefaultIp{192, 168, 0, 5};
inline constexpr std::array<std::uint8_t, 4> kDefaultMask{255, 255, 255, 0};
inline constexpr std::array<std::uint8_t, 4> kDefaultGateway{192, 168, 0, 1};
inline constexpr std::array<std::uint8_t, 4> kNoGateway{255, 255, 255, 255};
inline constexpr std::string_view kDefaultStationName = "devicename1";
inline constexpr std::int32_t kDefaultBacnetPort = 47808;

} // namespace tessaril::compiler
