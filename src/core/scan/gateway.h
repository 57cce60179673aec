#pragma once
// The converter's UDP gateway as the scan sees it: its text commands and
// replies, the reply capacity, and the time-outs of every request.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tessaril {

// The converter's UDP port for all scan traffic.
inline constexpr std::uint16_t kGatewayPort = 10000;

// The largest reply the scan stores; a longer datagram is dropped.
inline constexpr std::size_t kAnswerCapacity = 2051;

inline constexpr std::string_view kEnableAnalyzerCommand = "Varnel_Enable_Analyzer_Mode";
inline constexpr std::string_view kDisableAnalyzerCommand = "Varnel_Disable_Analyzer_Mode";
inline constexpr std::string_view kAnalyzerEnabledReply = "\n\rAnalyzer_Mode Enabled!\n\r";
inline constexpr std::string_view kAnalyzerDisabledReply = "\n\rAnalyzer_Mode Disabled!\n\r";
inline constexpr std::string_view kSettingsDoneReply = "\n\rDone!";
inline constexpr std::string_view kSettingsPrefix = "Varnel_S_M:";
inline constexpr std::string_view kNoSlaveReply = "NO_SLAVE\n\r";

// Whether `reply` is exactly the bytes of `expected`.
[[nodiscard]] bool Reply_Is(std::span<const std::uint8_t> reply, std::string_view expected);

// Whether `reply` is the one-byte acknowledgement E5.
[[nodiscard]] bool Reply_Is_Ack(std::span<const std::uint8_t> reply);

// Time-out of a gateway command, in ms.
[[nodiscard]] std::int32_t Gateway_TimeOut(std::int32_t add_timeout);

// Time-out of SND_NKE, application reset and selection: 30 characters of line time + 450 ms.
[[nodiscard]] std::int32_t Short_TimeOut(std::int32_t baudrate, std::int32_t add_timeout);

// Time-out of REQ_UD2: 295 characters of line time + 450 ms.
[[nodiscard]] std::int32_t Long_TimeOut(std::int32_t baudrate, std::int32_t add_timeout);

// Whether a request sent at tick `start_send` has timed out at tick `now` (32-bit
// millisecond ticks that wrap): more than `timeout` ms have passed since the send.
[[nodiscard]] bool Is_Time_Out(std::uint32_t now, std::uint32_t start_send,
                               std::int32_t timeout);

} // namespace tessaril
