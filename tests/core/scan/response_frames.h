#pragma once
// Building meters' long response frames for the scan tests.

#include <cstdint>
#include <numeric>
#include <vector>

namespace tessaril::testing_frames {

// A response frame (C 08, CI 72) of the meter `primary` with identification number
// `id` (its BCD digits, 0x12345678) around `records`.
inline std::vector<std::uint8_t> response_frame(std::uint8_t primary, std::uint32_t id,
                                                const std::vector<std::uint8_t>& records,
                                                std::uint16_t manufacturer = 0x2C2D,
                                                std::uint8_t version = 1,
                                                std::uint8_t medium = 7)
{
    std::vector<std::uint8_t> body{0x08, primary, 0x72,
                                   static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8),
                                   static_cast<std::uint8_t>(id >> 16), static_cast<std::uint8_t>(id >> 24),
                                   static_cast<std::uint8_t>(manufacturer),
                                   static_cast<std::uint8_t>(manufacturer >> 8),
                                   version, medium, 0x2A, 0x00, 0x00, 0x00};
    body.insert(body.end(), records.begin(), records.end());
    const auto length = static_cast<std::uint8_t>(body.size());
    std::vector<std::uint8_t> frame;
    frame.reserve(body.size() + 6);
    frame.assign({0x68, length, length, 0x68});
    frame.insert(frame.end(), body.begin(), body.end());
    frame.push_back(static_cast<std::uint8_t>(std::accumulate(body.begin(), body.end(), 0u)));
    frame.push_back(0x16);
    return frame;
}

} // namespace tessaril::testing_frames
