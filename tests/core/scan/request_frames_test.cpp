/*
 * Checks the scan's request builders against exact expected byte sequences, its time-out formulas
 * against a table of baud rates, and the reply matchers. The frames are built once, when the test
 * values are created, and each case only compares the built bytes with the expected ones, so a
 * mismatch names the case. The time-out tables cover a zero baud rate and the wrap of a 32-bit
 * tick counter, the cases where the arithmetic can go wrong. The reply tests require an exact
 * match: one byte too many or too few is a different reply.
 */
#include "core/scan/gateway.h"
#include "core/scan/request_frames.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tessaril {
namespace {

using Bytes = std::vector<std::uint8_t>;

// One byte-exact case: the name labels the instance, built is what the builder returned and
// expected is the frame written out by hand.
struct FrameCase {
    const char* name;
    Bytes built;
    Bytes expected;
};

// Printing only the name keeps failure messages short and tells which frame differs.
void PrintTo(const FrameCase& c, std::ostream* out) { *out << c.name; }

class RequestFrames : public testing::TestWithParam<FrameCase> {};

TEST_P(RequestFrames, AreByteExact)
{
    EXPECT_EQ(GetParam().built, GetParam().expected);
}

// The default choice alternates between the two frame forms with the request count; the other two
// pin one form whatever the count is.
constexpr CFieldChoice kAlternating{};
constexpr CFieldChoice kFixed5{true, 0};
constexpr CFieldChoice kFixed7{true, 1};

// Starts with every position free and overwrites the front with the given digits, so {1, 2} fixes
// the first two and leaves the rest free; the list must not be longer than SearchDigits.
SearchDigits digits(std::initializer_list<int> fixed)
{
    SearchDigits d;
    d.fill(kFreeDigit);
    std::copy(fixed.begin(), fixed.end(), d.begin());
    return d;
}

INSTANTIATE_TEST_SUITE_P(Table, RequestFrames, testing::Values(
    FrameCase{"snd_nke_5", Build_SND_NKE(5), {0x10, 0x40, 0x05, 0x45, 0x16}},
    FrameCase{"snd_nke_broadcast", Build_SND_NKE(255), {0x10, 0x40, 0xFF, 0x3F, 0x16}},
    FrameCase{"req_ud2_first", Build_REQ_UD2(1, 0, kAlternating), {0x10, 0x7B, 0x01, 0x7C, 0x16}},
    FrameCase{"req_ud2_second", Build_REQ_UD2(1, 1, kAlternating), {0x10, 0x5B, 0x01, 0x5C, 0x16}},
    FrameCase{"req_ud2_third", Build_REQ_UD2(1, 2, kAlternating), {0x10, 0x7B, 0x01, 0x7C, 0x16}},
    FrameCase{"req_ud2_fixed_5x", Build_REQ_UD2(1, 0, kFixed5), {0x10, 0x5B, 0x01, 0x5C, 0x16}},
    FrameCase{"req_ud2_fixed_7x", Build_REQ_UD2(1, 1, kFixed7), {0x10, 0x7B, 0x01, 0x7C, 0x16}},
    FrameCase{"app_reset", Build_App_Reset(255, -1, kAlternating),
              {0x68, 0x03, 0x03, 0x68, 0x73, 0xFF, 0x50, 0xC2, 0x16}},
    FrameCase{"app_reset_sub_code", Build_App_Reset(255, 0x10, kAlternating),
              {0x68, 0x04, 0x04, 0x68, 0x73, 0xFF, 0x50, 0x10, 0xD2, 0x16}},
    FrameCase{"app_reset_fixed_5x", Build_App_Reset(255, -1, kFixed5),
              {0x68, 0x03, 0x03, 0x68, 0x53, 0xFF, 0x50, 0xA2, 0x16}},
    FrameCase{"app_reset_fixed_7x", Build_App_Reset(255, -1, kFixed7),
              {0x68, 0x03, 0x03, 0x68, 0x73, 0xFF, 0x50, 0xC2, 0x16}},
    FrameCase{"selection_12", Build_Selection(digits({1, 2}), kAlternating),
              {0x68, 0x0B, 0x0B, 0x68, 0x73, 0xFD, 0x52, 0xFF, 0xFF, 0xFF, 0x12, 0xFF, 0xFF,
               0xFF, 0xFF, 0xCD, 0x16}},
    FrameCase{"selection_all_digits", Build_Selection(digits({1, 2, 3, 4, 5, 6, 7, 8}), kFixed5),
              {0x68, 0x0B, 0x0B, 0x68, 0x53, 0xFD, 0x52, 0x78, 0x56, 0x34, 0x12, 0xFF, 0xFF,
               0xFF, 0xFF, 0xB2, 0x16}},
    FrameCase{"settings_2400_even", Build_Serial_Settings(2400, 1),
              {'V', 'a', 'r', 'n', 'e', 'l', '_', 'S', '_', 'M', ':', 0x00, 0x00, 0x09, 0x60,
               0x2C, 0x02}},
    FrameCase{"settings_9600_none", Build_Serial_Settings(9600, 0),
              {'V', 'a', 'r', 'n', 'e', 'l', '_', 'S', '_', 'M', ':', 0x00, 0x00, 0x25, 0x80,
               0x2C, 0x00}},
    FrameCase{"settings_38400_odd", Build_Serial_Settings(38400, 2),
              {'V', 'a', 'r', 'n', 'e', 'l', '_', 'S', '_', 'M', ':', 0x00, 0x00, 0x96, 0x00,
               0x2C, 0x01}}),
    [](const auto& info) { return std::string(info.param.name); });

struct TimeOutCase {
    std::int32_t baud;
    bool remote;
    std::int32_t short_ms;
    std::int32_t long_ms;
};

class TimeOuts : public testing::TestWithParam<TimeOutCase> {};

TEST_P(TimeOuts, FollowTheLineTime)
{
    const auto& c = GetParam();
    // A remote gateway adds 10000 ms to every time-out; the gateway's own time-out is always 1000
    // ms plus that amount.
    const std::int32_t add = c.remote ? 10000 : 0;
    EXPECT_EQ(Short_TimeOut(c.baud, add), c.short_ms);
    EXPECT_EQ(Long_TimeOut(c.baud, add), c.long_ms);
    EXPECT_EQ(Gateway_TimeOut(add), 1000 + add);
}

INSTANTIATE_TEST_SUITE_P(Table, TimeOuts, testing::Values(
    TimeOutCase{2400, false, 587, 1802}, TimeOutCase{300, false, 1550, 11266},
    TimeOutCase{38400, false, 458, 534}, TimeOutCase{2400, true, 10587, 11802},
    // A baud rate that is no rate does not divide by zero.
    TimeOutCase{0, false, 587, 1802}));

struct TickCase {
    const char* name;
    std::uint32_t now;
    std::uint32_t start;
    std::int32_t timeout;
    bool timed_out;
};

void PrintTo(const TickCase& c, std::ostream* out) { *out << c.name; }

class IsTimeOut : public testing::TestWithParam<TickCase> {};

TEST_P(IsTimeOut, MeasuresTheTimeSinceTheSend)
{
    const auto& c = GetParam();
    EXPECT_EQ(Is_Time_Out(c.now, c.start, c.timeout), c.timed_out);
}

// The expected results follow the unsigned difference now - start compared strictly with the
// time-out: at the deadline, 1587 - 1000 = 587 is not yet late, and 588 is.
INSTANTIATE_TEST_SUITE_P(Table, IsTimeOut, testing::Values(
    TickCase{"just_sent", 1000, 1000, 587, false},
    TickCase{"at_the_deadline", 1587, 1000, 587, false},
    TickCase{"past_the_deadline", 1588, 1000, 587, true},
    // The counter wrapped during the wait: a time-out.
    TickCase{"wrapped", 5, 0xFFFFF000u, 587, true},
    // The deadline itself lies past the wrap: only after the wrap and the full time.
    TickCase{"deadline_past_wrap_before_wrap", 0xFFFFFFF0u, 0xFFFFFF00u, 1000, false},
    TickCase{"deadline_past_wrap_after_wrap_early", 100, 0xFFFFFF00u, 1000, false},
    TickCase{"deadline_past_wrap_after_wrap_late", 800, 0xFFFFFF00u, 1000, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReplyTexts, MatchOnlyTheWholeText)
{
    // The text ends in \n\r, in that order, and the whole sequence must match.
    const Bytes no_slave{'N', 'O', '_', 'S', 'L', 'A', 'V', 'E', '\n', '\r'};
    EXPECT_TRUE(Reply_Is(no_slave, kNoSlaveReply));
    Bytes longer = no_slave;
    longer.push_back(0);
    EXPECT_FALSE(Reply_Is(longer, kNoSlaveReply));
    EXPECT_FALSE(Reply_Is(Bytes(no_slave.begin(), no_slave.end() - 1), kNoSlaveReply));
    // An acknowledgement is exactly one 0xE5 byte; two such bytes or an empty reply do not count.
    EXPECT_TRUE(Reply_Is_Ack(Bytes{0xE5}));
    EXPECT_FALSE(Reply_Is_Ack(Bytes{0xE5, 0xE5}));
    EXPECT_FALSE(Reply_Is_Ack(Bytes{}));
}

} // namespace
} // namespace tessaril
