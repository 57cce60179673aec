/*
 * Steps the ping test: start resets the state and asks for the first echo, and echo_answered
 * records the reply and either pauses out the rest of the time-out or counts. count then chooses
 * between another echo and the final result.
 */
#include "core/device_update/ping_test.h"

namespace tessaril {

using std::chrono::milliseconds;

PingStep PingTest::start(milliseconds now)
{
    started_ = now;
    reply_ = Reply::None;
    successes_ = 0;
    return send(now);
}

PingStep PingTest::echo_answered(const EchoOutcome& outcome, milliseconds now)
{
    // An echo that could not be sent ends the test at once.
    if (!outcome)
        return PingDone{PingResult::AddressError};
    // An empty optional leaves reply_ unchanged, so an earlier answer still counts.
    if (outcome->has_value())
        reply_ = **outcome > 0 ? Reply::WithData : Reply::Empty;
    // An echo that came back early without an answer still takes its whole time-out.
    const auto spent = now - echo_sent_;
    if (reply_ == Reply::None && spent < limits_.echo_timeout)
        return PausePing{limits_.echo_timeout - spent};
    return count(now);
}

PingStep PingTest::resumed(milliseconds now)
{
    return count(now);
}

PingStep PingTest::send(milliseconds now)
{
    echo_sent_ = now;
    return SendEcho{};
}

PingStep PingTest::count(milliseconds now)
{
    if (reply_ == Reply::WithData)
        ++successes_;
    // Example: with two successes required, the second echo answered with data ends the test with
    // DeviceFound.
    if (successes_ < limits_.successes && now - started_ < limits_.test_limit)
        return send(now);
    return PingDone{reply_ == Reply::WithData ? PingResult::DeviceFound : PingResult::DeviceNotFound};
}

} // namespace tessaril
