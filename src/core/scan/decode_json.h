#pragma once
// The JSON form of a decoded frame, one object per frame (JSON Lines), with the
// records' own field names.

#include "core/common/json_text.h"
#include "core/scan/slave_mbus.h"

#include <string>
#include <string_view>

namespace tessaril {

// The object written for a frame that fails frame acceptance.
inline constexpr std::string_view kNotAcceptedJson = R"({"accepted": false})";

// The object of an accepted frame: its slave's fields and variables, on one line.
[[nodiscard]] std::string Decoded_Frame_Json(const TSlave_MBus& slave, bool last_telegram);

} // namespace tessaril
