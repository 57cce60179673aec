#pragma once
// The M-Bus link layer as it travels on the wire: frame start and stop bytes,
// the C fields, CI fields and addresses the scan uses, and the frame checksum.

#include <cstdint>
#include <numeric>
#include <span>

namespace tessaril::mbus {

inline constexpr std::uint8_t kShortStart = 0x10;  // short frame: 10 C A CS 16
inline constexpr std::uint8_t kLongStart = 0x68;   // long frame: 68 L L 68 C A CI ... CS 16
inline constexpr std::uint8_t kStop = 0x16;
inline constexpr std::uint8_t kSingleAck = 0xE5;

inline constexpr std::uint8_t kSndNke = 0x40;       // C field: link reset
inline constexpr std::uint8_t kReqUd2Odd = 0x5B;    // C field: REQ_UD2, frame-count bit clear
inline constexpr std::uint8_t kReqUd2Even = 0x7B;   // C field: REQ_UD2, frame-count bit set
inline constexpr std::uint8_t kSndUdFcbClear = 0x53;
inline constexpr std::uint8_t kSndUdFcbSet = 0x73;

inline constexpr std::uint8_t kCiAppReset = 0x50;
inline constexpr std::uint8_t kCiSelection = 0x52;

inline constexpr std::uint8_t kSelectedSlave = 0xFD;       // address of the selected slave
inline constexpr std::uint8_t kBroadcastWithReply = 0xFE;
inline constexpr std::uint8_t kBroadcast = 0xFF;

// The checksum of a frame: the low byte of the sum of `bytes` (C field to the
// last data byte).
[[nodiscard]] inline std::uint8_t checksum(std::span<const std::uint8_t> bytes)
{
    return static_cast<std::uint8_t>(std::accumulate(bytes.begin(), bytes.end(), 0u));
}

} // namespace tessaril::mbus
