#include "core/scan/gateway.h"

#include "core/scan/mbus_wire.h"

#include <algorithm>

namespace tessaril {
namespace {

constexpr std::int32_t kGatewayBase = 1000;
constexpr std::int32_t kLineMargin = 450;
constexpr std::int32_t kShortLineTime = 330000;  // 30 characters of 11 bits, in ms x baud
constexpr std::int32_t kLongLineTime = 3245000;  // 295 characters of 11 bits
constexpr std::int32_t kFallbackBaud = 2400;

std::int32_t usable_baud(std::int32_t baudrate)
{
    return baudrate > 0 ? baudrate : kFallbackBaud;
}

} // namespace

bool Reply_Is(std::span<const std::uint8_t> reply, std::string_view expected)
{
    return std::equal(reply.begin(), reply.end(), expected.begin(), expected.end(),
                      [](std::uint8_t b, char c) { return b == static_cast<std::uint8_t>(c); });
}

bool Reply_Is_Ack(std::span<const std::uint8_t> reply)
{
    return reply.size() == 1 && reply[0] == mbus::kSingleAck;
}

std::int32_t Gateway_TimeOut(std::int32_t add_timeout)
{
    return kGatewayBase + add_timeout;
}

std::int32_t Short_TimeOut(std::int32_t baudrate, std::int32_t add_timeout)
{
    return kShortLineTime / usable_baud(baudrate) + kLineMargin + add_timeout;
}

std::int32_t Long_TimeOut(std::int32_t baudrate, std::int32_t add_timeout)
{
    return kLongLineTime / usable_baud(baudrate) + kLineMargin + add_timeout;
}

bool Is_Time_Out(std::uint32_t now, std::uint32_t start_send, std::int32_t timeout)
{
    // The unsigned difference is the time since the send even when the tick counter
    // wrapped in between. While start_send + timeout fits in 32 bits this is exactly
    // "now past the deadline, or the counter wrapped".
    const std::uint32_t elapsed = now - start_send;
    return static_cast<std::int64_t>(elapsed) > static_cast<std::int64_t>(timeout);
}

} // namespace tessaril
