#pragma once
// The BACnet engineering unit a variable gets by default from its quantity.

#include <cstdint>

namespace tessaril {

inline constexpr std::int32_t kNoUnits = 95; // "no-units"

// The default BACnet engineering unit for a type-of-data position and a VIFE
// position (the VIFE matters only for "Type of  Data in VIFE"); 95 when none fits.
// The one rule for a variable that carries no unit: every reader of M_Bus.xml
// applies it to a missing or unreadable unit, and a writer that has no unit of its
// own for a variable writes this one.
std::int32_t Found_BACnet_EngUnits(std::int32_t type_of_data, std::int32_t vife);

} // namespace tessaril
