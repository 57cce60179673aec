#pragma once
// The attributes of a wireless M-Bus meter in M_Bus.xml: the node element's
// MBus_Type and its wMBus_ values. Only the compiler reads them; the network
// editor keeps them as read and shows that a node is wireless.

#include "core/mbus_network/network_records.h"

#include <pugixml.hpp>

#include <array>
#include <cstdint>

namespace tessaril {

// The MBus_Type of a wired meter; any other value marks a wireless meter.
inline constexpr std::int32_t kWiredMBusType = 1;
// The MBus_Type written for a wireless meter.
inline constexpr std::int32_t kWirelessMBusType = 2;

struct WirelessAttributes {
    std::int32_t mbus_type = kWiredMBusType;
    std::uint16_t man_id = 0;
    std::uint32_t address = 0;
    std::uint8_t version = 0;
    std::uint8_t device_type = 0;
    std::uint8_t key_enabled = 0; // the key is read only when this is 1
    std::array<std::uint8_t, 16> key{};

    bool wireless() const { return mbus_type != kWiredMBusType; }
    friend bool operator==(const WirelessAttributes&, const WirelessAttributes&) = default;
};

// The attributes of a node element as the compiler reads them: a missing or
// unreadable value gives 0 (MBus_Type 1), and the key stays zero unless
// wMBus_En_Key is 1.
WirelessAttributes read_wireless_attributes(pugi::xml_node node);

// True when the node, as the editor read it, is a wireless meter: its kept
// MBus_Type is an integer other than the wired one, as the compiler reads it.
[[nodiscard]] bool is_wireless(const TNodo& node);

// Adds the attributes of a wireless meter to a node element, the key only when
// it is read; a wired meter gets none.
void add_wireless_attributes(pugi::xml_node node, const WirelessAttributes& attributes);

} // namespace tessaril
