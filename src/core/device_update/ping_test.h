#pragma once
// The Ethernet dialog's ping test as a step machine: it echoes until the converter
// has answered twice or ten seconds have passed. The caller sends the echoes and
// keeps the clock, and feeds back each echo's outcome and each elapsed pause.

#include <chrono>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tessaril {

inline constexpr std::string_view kEchoPayload = "abcdefghijklmnopqrstuvwa";

// The times and counts of the test.
struct PingLimits {
    std::chrono::milliseconds echo_timeout{400}; // the receive time-out of one echo
    std::chrono::milliseconds test_limit{10001}; // no echo starts once this has passed
    int successes = 2;                           // answers that end the test early
};

// The outcome of one echo: the number of data bytes in the reply, nothing when no
// reply came in time, or why the echo could not be sent (an address that cannot be
// resolved, a socket that cannot be opened).
using EchoOutcome = std::expected<std::optional<int>, std::string>;

// The outcome of the test, as the catalogue message the dialog shows.
enum class PingResult : int {
    DeviceFound = 69,
    DeviceNotFound = 70,
    AddressError = 71,
};

// What the test asks for next.
struct SendEcho {};           // send one echo with kEchoPayload and echo_timeout
struct PausePing {            // let this much time pass, then call resumed()
    std::chrono::milliseconds time;
};
struct PingDone {             // the test is over
    PingResult result;
};
using PingStep = std::variant<SendEcho, PausePing, PingDone>;

class PingTest {
public:
    explicit PingTest(PingLimits limits = {}) : limits_(limits) {}

    // Begins the test at `now`.
    [[nodiscard]] PingStep start(std::chrono::milliseconds now);
    // The echo asked for has its outcome, at `now`.
    [[nodiscard]] PingStep echo_answered(const EchoOutcome& outcome, std::chrono::milliseconds now);
    // The pause asked for has passed, at `now`.
    [[nodiscard]] PingStep resumed(std::chrono::milliseconds now);

private:
    PingStep send(std::chrono::milliseconds now);
    PingStep count(std::chrono::milliseconds now);

    // The reply state: nothing yet, answered with data, answered without data. It is
    // not cleared between echoes, so one answer counts for the echoes after it.
    enum class Reply { None, WithData, Empty };

    PingLimits limits_;
    std::chrono::milliseconds started_{0};
    std::chrono::milliseconds echo_sent_{0};
    Reply reply_ = Reply::None;
    int successes_ = 0;
};

} // namespace tessaril
