#pragma once
// The M-Bus line settings that close the node blocks (the trailers and the
// MS/TP settings tail).

#include "core/compiler/configuration_input.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

namespace tessaril::compiler {

struct MeterLine {
    std::int32_t baud_index = 0;      // Meter_Baud
    std::int32_t parity = 0;          // Meter_Par
    std::int32_t request_delay = 0;   // Meter_Req_Delay
    std::int32_t ns_error_code = 255; // Meter_NS_Error_Code, 255 when unreadable
};

// The line settings of ParGen.xml: nothing when the file does not exist; an
// error naming the element when Meter_Baud, Meter_Par or Meter_Req_Delay is
// missing or not an integer, since the node blocks cannot be closed without them.
[[nodiscard]] std::expected<std::optional<MeterLine>, std::string> read_meter_line(
    const SettingsFile& settings);

} // namespace tessaril::compiler
