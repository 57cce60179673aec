#include "core/device_update/ping_test.h"

namespace tessaril {
namespace {

// The reply state: 0 nothing yet, 1 answered with data, 2 answered without data.
// It is not cleared between echoes, so one answer counts for the echoes after it.
constexpr int kNoAnswer = 0;
constexpr int kAnswered = 1;
constexpr int kAnsweredEmpty = 2;

} // namespace

PingResult run_ping_test(PingPort& port, const std::string& host)
{
    const auto t0 = port.now();
    int ping = kNoAnswer;
    int successes = 0;
    do {
        const auto t1 = port.now();
        const auto reply = port.echo(host, kEchoPayload, kEchoTimeout);
        if (!reply)
            return PingResult::AddressError;
        if (reply->has_value())
            ping = **reply > 0 ? kAnswered : kAnsweredEmpty;
        while (ping == kNoAnswer && port.now() - t1 < kEchoTimeout)
            port.wait(kPingPoll);
        if (ping == kAnswered)
            ++successes;
    } while (successes < kPingSuccesses && port.now() - t0 < kPingTestLimit);
    return ping == kAnswered ? PingResult::DeviceFound : PingResult::DeviceNotFound;
}

} // namespace tessaril
