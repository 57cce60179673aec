#pragma once
// The texts that name a scanned meter and its records: the lines of the Scan &
// Decode results, the listing of the command line's scan, and the description a
// saved variable gets.

#include "core/scan/slave_mbus.h"

#include <array>
#include <cstddef>
#include <string>

namespace tessaril {

// "Primary Address = 5 - Secondary Address = 12345678 - Manufacturer = KAM(11757) -
// Version = 1 - Type = 4".
[[nodiscard]] std::string Slave_Text(const TSlave_MBus& slave);

// The record's type with its subunit, storage number and tariff: "Volume m3 (U0S0T0)".
[[nodiscard]] std::string Variable_Desc(const TVariable_MBus& variable);

// "Value = 12345 - Type = Volume m3 (U0S0T0)".
[[nodiscard]] std::string Variable_Text(const TVariable_MBus& variable);

// The detail lines shown under a record, in their order.
inline constexpr std::size_t kVariableDetails = 12;
[[nodiscard]] std::array<std::string, kVariableDetails> Variable_Details(
    const TVariable_MBus& variable);

} // namespace tessaril
