/*
 * Drives PingTest through virtual time and checks when and how it stops. A table of reply patterns
 * checks the result, the number of echoes and the elapsed time, and a second test shortens the
 * limits. VirtualRun starts the test once and then answers whatever step it returns. A pause moves
 * the clock on and calls resumed, a done step ends the run, and any other step is taken as an
 * echo: its outcome and duration are charged, then echo_answered is called.
 */
#include "core/device_update/ping_test.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace tessaril {
namespace {

using std::chrono::milliseconds;

// Runs the test against a converter in virtual time: `reply(n)` says what the n-th
// echo gets; an answered echo takes 2 ms, an unanswered one its whole time-out,
// unless `fails_fast` (a network that refuses at once).
struct VirtualRun {
    // Maps the zero-based echo index to its outcome. R{24} is an echo with data, R{0} an answer
    // without data, R{std::nullopt} no answer, and an unexpected value a failure to resolve the
    // address.
    std::function<EchoOutcome(int)> reply;
    bool fails_fast = false;
    // Counts the echoes sent and doubles as the index passed to reply, so after a run it holds the
    // total the table checks.
    int echoes = 0;
    milliseconds now{0};

    PingResult run(PingTest& test, milliseconds echo_timeout)
    {
        auto step = test.start(now);
        for (;;) {
            if (const auto* done = std::get_if<PingDone>(&step))
                return done->result;
            if (const auto* pause = std::get_if<PausePing>(&step)) {
                now += pause->time;
                step = test.resumed(now);
                continue;
            }
            // The post-increment asks about echo n and leaves echoes at n + 1.
            const auto outcome = reply(echoes++);
            // Only an expected holding an optional with a value costs 2 ms. An empty optional or
            // an address failure costs the echo time-out, or 1 ms when the network refuses at
            // once.
            now += outcome && outcome->has_value() ? milliseconds(2) : fails_fast ? milliseconds(1) : echo_timeout;
            // The clock is advanced before the answer is reported, so PingTest sees the time at
            // which the echo ended.
            step = test.echo_answered(outcome, now);
        }
    }
};

struct PingCase {
    const char* name;
    std::function<EchoOutcome(int)> reply;
    bool fails_fast;
    PingResult result;
    // min_echoes and max_echoes bound the echoes sent, because the exact count can depend on how
    // the elapsed time falls against the limit.
    int min_echoes;
    int max_echoes;
    // A lower bound on the virtual time at the end. 10001 ms means the run must last past ten
    // seconds.
    milliseconds min_time;
};

// gtest calls this to name a failing parameter by its case name instead of dumping the struct.
void PrintTo(const PingCase& c, std::ostream* out) { *out << c.name; }

class PingTestRun : public ::testing::TestWithParam<PingCase> {};

TEST_P(PingTestRun, EndsAfterTwoAnswersOrTenSeconds)
{
    const auto& c = GetParam();
    PingTest test;
    VirtualRun run{c.reply, c.fails_fast};
    EXPECT_EQ(run.run(test, PingLimits{}.echo_timeout), c.result);
    EXPECT_GE(run.echoes, c.min_echoes);
    EXPECT_LE(run.echoes, c.max_echoes);
    // With fails_fast the clock still has to reach the bound, so PingTest itself must pause
    // between echoes rather than resend at once.
    EXPECT_GE(run.now, c.min_time);
}

using R = EchoOutcome;
// At 2 ms per empty answer, ten seconds allow up to 10001 / 2 = 5000 echoes plus the first, hence
// 5001. "answers_late" needs echoes 0 to 4 to time out, then the answer at 5 and one more, which
// gives 7 echoes.
INSTANTIATE_TEST_SUITE_P(Table, PingTestRun, ::testing::Values(
    PingCase{"always_answers", [](int) { return R{24}; }, false, PingResult::DeviceFound, 2, 2, milliseconds(0)},
    PingCase{"answers_the_first_echo_only", [](int n) { return n == 0 ? R{24} : R{std::nullopt}; }, false,
             PingResult::DeviceFound, 2, 2, milliseconds(0)},
    PingCase{"answers_late", [](int n) { return n == 5 ? R{24} : R{std::nullopt}; }, false,
             PingResult::DeviceFound, 7, 7, milliseconds(2000)},
    PingCase{"never_answers", [](int) { return R{std::nullopt}; }, false, PingResult::DeviceNotFound, 25, 26,
             milliseconds(10001)},
    PingCase{"refused_at_once_still_paces_the_echoes", [](int) { return R{std::nullopt}; }, true,
             PingResult::DeviceNotFound, 25, 26, milliseconds(10001)},
    PingCase{"answers_without_data", [](int) { return R{0}; }, false, PingResult::DeviceNotFound, 2, 5001,
             milliseconds(10001)},
    PingCase{"address_cannot_be_resolved", [](int) { return R{std::unexpect, "no such host"}; }, false,
             PingResult::AddressError, 1, 1, milliseconds(0)}));

TEST(PingTest, LimitsCanBeShortened)
{
    PingTest test(PingLimits{milliseconds(20), milliseconds(100), 2});
    VirtualRun run{[](int) { return R{std::nullopt}; }};
    EXPECT_EQ(run.run(test, milliseconds(20)), PingResult::DeviceNotFound);
    EXPECT_EQ(run.echoes, 5);
}

} // namespace
} // namespace tessaril
