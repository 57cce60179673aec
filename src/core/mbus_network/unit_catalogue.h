#pragma once
// The BACnet engineering units: their display names and the quantity groups
// the engineering-unit dialog offers them by.

#include <cstdint>
#include <span>
#include <string_view>

namespace tessaril {

// Display name of a BACnet engineering-unit number; "unknown" for 207 and any
// number outside 0 to 236.
std::string_view Desc_Unit(std::int32_t Num_Unit);

// One entry of the dialog's group list and the units it offers, in list order.
struct QuantityGroup {
    std::string_view name;
    std::span<const std::uint16_t> units;
};

// "Acceleration" ... "Other": 23 groups; every unit 0 to 236 is in exactly one.
std::span<const QuantityGroup> quantity_groups();

// The text the unit list shows for a unit: its display name, except for the
// few entries the list names differently (207 is "per-mille").
std::string_view unit_list_text(std::int32_t unit);

// The unit at `position` of the unit list of group `group`; 0 when no unit is
// selected there (a position or group outside the lists).
std::int32_t unit_of_group_entry(std::int32_t group, std::int32_t position);

} // namespace tessaril
