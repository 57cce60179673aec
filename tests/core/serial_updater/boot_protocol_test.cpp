/*
 * Checks the text frames the updater sends to the boot loader and how it judges the replies.
 * Command and write frames are compared with hand-spelled strings, and acknowledgements and read
 * replies are decoded from literal text. The exchange tests script the device's answer as timed
 * bursts on a VirtualPort whose clock moves only when a test advances it. They send a frame with
 * send_frame, then poll a wait object the way the engine does, so limits such as the eleven-second
 * silence are checked exactly and without real delays.
 */
#include "core/serial_updater/boot_exchange.h"
#include "core/serial_updater/boot_protocol.h"

#include "virtual_port.h"

#include <gtest/gtest.h>

#include <ostream>

namespace tessaril::boot {
namespace {

using testing::Burst;
using testing::VirtualPort;
using std::chrono::milliseconds;

// Waits for an acknowledgement as the engine does: a look at the input after each
// poll interval.
Exchange acknowledgement(VirtualPort& port)
{
    AcknowledgementWait wait;
    for (;;) {
        // Time moves before the first poll, so even an answer that is already waiting is judged
        // only after one interval. The loop ends only when poll gives a verdict, and the port's
        // clock then shows how long the wait took.
        port.advance(kPollInterval);
        if (const auto verdict = wait.poll(port))
            return *verdict;
    }
}

// Waits for a read reply as the engine does: a look at once, then after each poll interval.
ReadOutcome read_reply(VirtualPort& port)
{
    ReadReplyWait wait;
    for (;;) {
        // Polling before the first advance lets a reply that is already complete be judged at the
        // current time.
        if (const auto outcome = wait.poll(port))
            return *outcome;
        port.advance(kPollInterval);
    }
}

// One row of the frame table: the four fields passed to command_frame and the exact text expected,
// which PrintTo also uses as the case's name in test output.
struct CommandCase {
    MemoryType memory;
    std::uint32_t address;
    Command command;
    std::uint16_t length;
    const char* frame;
};

void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.frame; }

class CommandFrame : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandFrame, SpellsFieldsAsUpperCaseHex)
{
    const auto& c = GetParam();
    EXPECT_EQ(command_frame(c.memory, c.address, c.command, c.length), c.frame);
}

// Each frame is two digits of memory type, six of address, two of command and four of length, then
// a carriage return. For example, Program (00), 0x4000, Read (03) and 128 (0080) give
// 00004000030080. The last row fills every digit of the address and length fields.
INSTANTIATE_TEST_SUITE_P(Table, CommandFrame, ::testing::Values(
    CommandCase{MemoryType::Program, 0x4000, Command::Read, 128, "00004000030080\r"},
    CommandCase{MemoryType::Program, 0x3F000, Command::Read, 128, "0003F000030080\r"},
    CommandCase{MemoryType::External, 0, Command::Erase, 0, "01000000040000\r"},
    CommandCase{MemoryType::External, 0x1FF80, Command::Read, 128, "0101FF80030080\r"},
    CommandCase{MemoryType::Program, 0xABCDEF, Command::Write, 0xFFFF, "00ABCDEF02FFFF\r"}));

TEST(WriteFrame, CarriesDataDigitsAndTheirExclusiveOr)
{
    Block zeros{};
    const auto frame = write_frame(MemoryType::Program, 0x24000, zeros);
    // A write frame is the 14-character header, 256 digits for the 128-byte block, two check
    // digits and a carriage return, so the data starts at index 14 and the check at index 270.
    ASSERT_EQ(frame.size(), kWriteFrameLength);
    EXPECT_EQ(frame.substr(0, 14), "00024000020080");
    EXPECT_EQ(frame.substr(14, 256), std::string(256, '0'));
    EXPECT_EQ(frame.substr(270), "00\r");

    Block one_byte{};
    one_byte[127] = 0x5A;
    // The substring from 268 holds the last data byte and then the check. With only one nonzero
    // byte, the check equals that byte.
    EXPECT_EQ(write_frame(MemoryType::Program, 0x24000, one_byte).substr(268), "5A5A\r");

    Block mixed{};
    mixed[0] = 0xF0;
    mixed[1] = 0x0F;
    mixed[2] = 0xA5;
    const auto mixed_frame = write_frame(MemoryType::External, 0x10080, mixed);
    // External memory spells its type as 01, and the data digits follow the header in block order.
    EXPECT_EQ(mixed_frame.substr(0, 20), "01010080020080F00FA5");
    EXPECT_EQ(mixed_frame.substr(270), "5A\r"); // F0 ^ 0F ^ A5
}

struct AckCase {
    const char* reply;
    bool acknowledged;
};

void PrintTo(const AckCase& c, std::ostream* out) { *out << '"' << c.reply << '"'; }

class Acknowledgement : public ::testing::TestWithParam<AckCase> {};

TEST_P(Acknowledgement, IsOKWithFullStopsAtCharactersFourToSeven)
{
    EXPECT_EQ(is_acknowledgement(GetParam().reply), GetParam().acknowledged);
}

// The O must be the fourth character. "WRO.K." starts it one place early and "WR  O.K." one place
// late. "O.K." alone is too short, and both the case and every full stop count.
INSTANTIATE_TEST_SUITE_P(Table, Acknowledgement, ::testing::Values(
    AckCase{"WR O.K.\r\n", true},
    AckCase{"xxxO.K.", true},
    AckCase{"123O.K. and more text after it", true},
    AckCase{"WR OK\r\n", false},
    AckCase{"OK", false},
    AckCase{"O.K.", false},
    AckCase{"WRO.K.\r\n", false},
    AckCase{"WR  O.K.", false},
    AckCase{"WR o.k.", false},
    AckCase{"WR O.K", false},
    AckCase{"", false}));

std::string reply_of(const std::string& data_digits, const std::string& check)
{
    return data_digits + check;
}

// Repeats the two upper-case digits of value count times, giving the text of count equal bytes;
// digits_of(0x5A, 2) is 5A5A.
std::string digits_of(std::uint8_t value, std::size_t count)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < count; ++i)
        out += {kHex[value >> 4], kHex[value & 0xF]};
    return out;
}

struct ReplyCase {
    const char* name;
    std::string reply;
    bool good;
    std::size_t count;
};

void PrintTo(const ReplyCase& c, std::ostream* out) { *out << c.name; }

class ReadReplyDecoding : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(ReadReplyDecoding, NeedsAWholeBlockAndItsCheck)
{
    const auto decoded = decode_read_reply(GetParam().reply);
    EXPECT_EQ(decoded.good, GetParam().good);
    EXPECT_EQ(decoded.count, GetParam().count);
}

// The 128 copies of 5A cancel in the exclusive-or, so 00 is the right check. Separators are
// skipped, and so are lower-case letters: "ab" drops out and leaves 127 bytes before the check,
// one block short. A reply longer than a block is refused, although count stops at 128.
INSTANTIATE_TEST_SUITE_P(Table, ReadReplyDecoding, ::testing::Values(
    ReplyCase{"zeros", reply_of(digits_of(0, 128), "00"), true, 128},
    ReplyCase{"even_count_of_5A_cancels", reply_of(digits_of(0x5A, 128), "00"), true, 128},
    ReplyCase{"wrong_check", reply_of(digits_of(0, 128), "01"), false, 128},
    ReplyCase{"check_not_hex", reply_of(digits_of(0, 128), "0g"), false, 128},
    ReplyCase{"separators_skipped", reply_of(std::string(" ") + digits_of(0x11, 64) + "\r\n" + digits_of(0x11, 64), "00"), true, 128},
    ReplyCase{"lower_case_digits_skipped", reply_of(std::string("ab") + digits_of(0, 127), "00"), false, 127},
    ReplyCase{"one_block_short", reply_of(digits_of(0, 127), "00"), false, 127},
    ReplyCase{"longer_than_a_block", reply_of(digits_of(0, 200), "00"), false, 128},
    ReplyCase{"nothing", "", false, 0},
    ReplyCase{"check_only", "00", false, 0}));

TEST(ReadReplyDecoding, KeepsTheBytesInOrder)
{
    std::string digits;
    for (int i = 0; i < 128; ++i)
        digits += digits_of(static_cast<std::uint8_t>(i), 1);
    // The exclusive-or of 0 through 127 is 0, so the check digits come out as 00.
    std::uint8_t check = 0;
    for (int i = 0; i < 128; ++i)
        check ^= static_cast<std::uint8_t>(i);
    const auto decoded = decode_read_reply(digits + digits_of(check, 1));
    ASSERT_TRUE(decoded.good);
    for (int i = 0; i < 128; ++i)
        EXPECT_EQ(decoded.data[static_cast<std::size_t>(i)], i);
}

TEST(ReadReplyExchange, WaitsForMoreThan257CharactersBeforeJudging)
{
    // The reply is 258 characters: 256 data digits and two check digits. The first burst is one
    // character short, so a judgement at 257 characters would fail. The last character comes at
    // 120 ms, which the wait must reach.
    const auto reply = reply_of(digits_of(0x42, 128), "00");
    VirtualPort port([&](const std::string&) {
        return std::vector<Burst>{{milliseconds(5), reply.substr(0, 257)},
                                  {milliseconds(120), reply.substr(257)}};
    });
    ASSERT_TRUE(send_frame(port, "00004000030080\r"));
    const auto outcome = read_reply(port);
    ASSERT_TRUE(outcome.status);
    EXPECT_EQ(outcome.reply.data[0], 0x42);
    EXPECT_GE(port.now(), milliseconds(120));
}

TEST(ReadReplyExchange, GivesUpAfterFiftyPollsWithoutAWholeReply)
{
    VirtualPort port([](const std::string&) {
        // Only 257 characters ever arrive, one short of a whole reply. The wait must therefore
        // give up as Silent on its own, and the 600 ms bound checks that it does so soon.
        return std::vector<Burst>{{milliseconds(5), std::string(257, '0')}};
    });
    ASSERT_TRUE(send_frame(port, "00004000030080\r"));
    const auto outcome = read_reply(port);
    ASSERT_FALSE(outcome.status);
    EXPECT_EQ(outcome.status.error(), ExchangeFailure::Silent);
    EXPECT_LT(port.now(), milliseconds(600));
}

TEST(AcknowledgementExchange, JudgesTheReplyOnceItStopsGrowing)
{
    VirtualPort port([](const std::string&) {
        // "WR" alone is not an acknowledgement, so the verdict has to wait for the rest, which
        // comes at 12 ms.
        return std::vector<Burst>{{milliseconds(5), "WR"}, {milliseconds(12), " O.K.\r\n"}};
    });
    ASSERT_TRUE(send_frame(port, "x\r"));
    EXPECT_TRUE(acknowledgement(port));
}

TEST(AcknowledgementExchange, SilenceEndsAfterElevenSeconds)
{
    VirtualPort port([](const std::string&) { return std::vector<Burst>{}; });
    ASSERT_TRUE(send_frame(port, "x\r"));
    const auto status = acknowledgement(port);
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error(), ExchangeFailure::Silent);
    // Exactly 11000 ms: with no input, the wait ends at the silence limit and not one poll later.
    EXPECT_EQ(port.now(), milliseconds(11000));
}

TEST(AcknowledgementExchange, EndlessChatterIsJudgedAtALimit)
{
    VirtualPort port([](const std::string&) {
        // A burst of 64 characters every 10 ms for almost ten seconds keeps the reply growing. The
        // wait must still judge it at some point, and text without O.K. is refused.
        std::vector<Burst> chatter;
        for (int i = 1; i < 1000; ++i)
            chatter.push_back({milliseconds(10 * i), std::string(64, 'c')});
        return chatter;
    });
    ASSERT_TRUE(send_frame(port, "x\r"));
    const auto status = acknowledgement(port);
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error(), ExchangeFailure::Refused);
}

TEST(Exchange, SendingEmptiesWhatWasWaiting)
{
    int frames = 0;
    VirtualPort port([&](const std::string&) {
        // The first frame is answered with "stale", which has arrived by the time the second frame
        // is sent. The reply reads "WR O.K." with the O as character four only if send_frame drops
        // that waiting text.
        return std::vector<Burst>{{milliseconds(1), ++frames == 1 ? "stale" : "WR O.K."}};
    });
    ASSERT_TRUE(send_frame(port, "a\r"));
    port.advance(milliseconds(5));
    ASSERT_TRUE(send_frame(port, "b\r"));
    EXPECT_TRUE(acknowledgement(port));
}

} // namespace
} // namespace tessaril::boot
