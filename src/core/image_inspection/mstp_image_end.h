#pragma once
// Where an MS/TP image ends in the device's memory: the image carries no length
// of its own, but its header points at its settings tail, which closes it.

#include "core/bank_image/image_reading.h"

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

namespace tessaril::compiler {

// Bytes of the header that point at the image's parts.
inline constexpr std::size_t kMstpHeadLength = 12;

// The length of the MS/TP image whose first bytes are `head`: up to the end of its
// settings tail. An error saying why when `head` does not start an MS/TP image.
[[nodiscard]] std::expected<std::size_t, std::string> mstp_image_length(Bytes head);

// The MS/TP image at the start of `memory`, cut where it ends. An error saying why
// when `memory` does not hold a whole MS/TP image whose parts lie inside it.
[[nodiscard]] std::expected<std::vector<std::uint8_t>, std::string> cut_mstp_image(Bytes memory);

} // namespace tessaril::compiler
