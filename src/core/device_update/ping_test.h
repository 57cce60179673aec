#pragma once
// The Ethernet dialog's ping test: echoes until the converter has answered twice
// or ten seconds have passed.

#include <chrono>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace tessaril {

inline constexpr std::string_view kEchoPayload = "abcdefghijklmnopqrstuvwa";
inline constexpr std::chrono::milliseconds kEchoTimeout{400};
// The test stops once this much time has passed since it began.
inline constexpr std::chrono::milliseconds kPingTestLimit{10001};
inline constexpr int kPingSuccesses = 2;
inline constexpr std::chrono::milliseconds kPingPoll{10};

// The echo and the clock the test runs on.
class PingPort {
public:
    virtual ~PingPort() = default;
    // Sends one echo and waits up to `timeout` for its reply: the number of data
    // bytes in the reply, nothing when none came, or an error when the host cannot
    // be resolved or the echo cannot be sent.
    virtual std::expected<std::optional<int>, std::string> echo(const std::string& host, std::string_view payload,
                                                                std::chrono::milliseconds timeout) = 0;
    virtual std::chrono::milliseconds now() = 0;
    // Lets `time` pass while the window stays responsive.
    virtual void wait(std::chrono::milliseconds time) = 0;
};

// The outcome, as the catalogue message the dialog shows.
enum class PingResult : int {
    DeviceFound = 69,
    DeviceNotFound = 70,
    AddressError = 71,
};

PingResult run_ping_test(PingPort& port, const std::string& host);

} // namespace tessaril
