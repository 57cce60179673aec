#pragma once
// Meters' M-Bus frames and byte strings for the scan tests, built the way a meter
// and the converter put them on the wire.

#include "core/scan/mbus_wire.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace tessaril::testing_frames {

using Bytes = std::vector<std::uint8_t>;

// The characters of `text` as bytes, as the converter sends its text replies.
inline Bytes bytes_of(std::string_view text)
{
    return {text.begin(), text.end()};
}

// A response frame (C 08, CI 72) of the meter `primary` with identification number
// `id` (its BCD digits, 0x12345678) around `records`.
inline Bytes response_frame(std::uint8_t primary, std::uint32_t id, const Bytes& records,
                            std::uint16_t manufacturer = 0x2C2D, std::uint8_t version = 1,
                            std::uint8_t medium = 7)
{
    Bytes body{0x08, primary, 0x72,
               static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8),
               static_cast<std::uint8_t>(id >> 16), static_cast<std::uint8_t>(id >> 24),
               static_cast<std::uint8_t>(manufacturer), static_cast<std::uint8_t>(manufacturer >> 8),
               version, medium, 0x2A, 0x00, 0x00, 0x00};
    body.insert(body.end(), records.begin(), records.end());
    const auto length = static_cast<std::uint8_t>(body.size());
    Bytes frame;
    frame.reserve(body.size() + 6);  // four header bytes, checksum, stop
    frame.assign({mbus::kLongStart, length, length, mbus::kLongStart});
    frame.insert(frame.end(), body.begin(), body.end());
    frame.push_back(mbus::checksum(body));
    frame.push_back(mbus::kStop);
    return frame;
}

// The bytes a response frame adds around its records.
inline constexpr std::size_t kResponseFrameOverhead = 21;

} // namespace tessaril::testing_frames
