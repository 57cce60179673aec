/*
 * Drives a VirtualConverter with the byte frames the gateway code builds and compares its replies
 * byte for byte. An empty optional stands for silence on the line. The tests cover the
 * analyzer-mode and serial-settings commands, time on the line, the frame count bit and its reset,
 * and secondary selection with free digits. The collision setting decides whether several selected
 * meters answer with garbled bytes or with one acknowledgement.
 */
#include "virtual_line/virtual_converter.h"

#include "core/scan/gateway.h"
#include "core/scan/request_frames.h"
#include "mbus_frames.h"

#include <gtest/gtest.h>

#include <ostream>

namespace tessaril::sim {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing_frames::bytes_of;
using testing_frames::response_frame;

const Bytes kAckReply{0xE5};
const Bytes kGarbled(std::begin(kGarbledReply), std::end(kGarbledReply));
const Bytes kNoSlave = bytes_of(kNoSlaveReply);

const Bytes kFrameA1 = response_frame(1, 0x12345678, {0x01, 0x13, 0x01, 0x1F});
const Bytes kFrameA2 = response_frame(1, 0x12345678, {0x01, 0x13, 0x02});
// Meter B's frame carries manufacturer 0x1593, version 3 and medium 6, the fields the selection
// tests match on.
const Bytes kFrameB = response_frame(2, 0x12349999, {0x01, 0x13, 0x09}, 0x1593, 3, 6);

// Meter 1 answers with kFrameA1, then kFrameA2. Meter 2 answers with kFrameB. Analyzer mode is
// switched on first, because M-Bus requests go unanswered without it.
VirtualConverter line(CollisionReply collisions = CollisionReply::Garbled)
{
    VirtualConverter converter({{1, 0x12345678, {kFrameA1, kFrameA2}}, {2, 0x12349999, {kFrameB}}},
                               collisions);
    EXPECT_EQ(converter.Handle(bytes_of(kEnableAnalyzerCommand)), bytes_of(kAnalyzerEnabledReply));
    return converter;
}

TEST(VirtualConverter, AnswersTheGatewayCommands)
{
    VirtualConverter converter({{1, 0x1, {kFrameA2}}});
    EXPECT_FALSE(converter.Handle(Build_REQ_UD2(1, 0, {}))) << "M-Bus needs analyzer mode";
    EXPECT_EQ(converter.Handle(bytes_of(kEnableAnalyzerCommand)), bytes_of(kAnalyzerEnabledReply));
    EXPECT_TRUE(converter.Analyzer_Mode());
    EXPECT_EQ(converter.Handle(Build_Serial_Settings(9600, 2)), bytes_of(kSettingsDoneReply));
    EXPECT_EQ(converter.Baudrate(), 9600);
    EXPECT_EQ(converter.Parity_Byte(), 1);
    EXPECT_EQ(converter.Handle(Build_REQ_UD2(1, 0, {})), kFrameA2);
    EXPECT_EQ(converter.Handle(bytes_of(kDisableAnalyzerCommand)), bytes_of(kAnalyzerDisabledReply));
    EXPECT_FALSE(converter.Analyzer_Mode());
    EXPECT_FALSE(converter.Handle(bytes_of("Varnel_Unknown")));
}

TEST(VirtualConverter, LineTimeCountsOnlyWhatTravelsOnTheLine)
{
    VirtualConverter converter({{1, 0x1, {kFrameA2}}});
    const auto request = Build_REQ_UD2(1, 0, {});
    EXPECT_EQ(converter.Line_Time_Ms(request, 20), 0.0) << "analyzer mode is off";
    ASSERT_TRUE(converter.Handle(bytes_of(kEnableAnalyzerCommand)));
    // With 2400 baud set, the expected time below works out as 48 × 11 = 528 bits at 2400 bits per
    // second, which is 220 ms.
    ASSERT_TRUE(converter.Handle(Build_Serial_Settings(2400, 1)));
    // 5 + 43 characters of 11 bits at 2400 baud.
    EXPECT_DOUBLE_EQ(converter.Line_Time_Ms(request, 43), 220.0);
    // Only M-Bus traffic takes line time. The gateway's own commands count 0 even with analyzer
    // mode on.
    EXPECT_EQ(converter.Line_Time_Ms(bytes_of(kDisableAnalyzerCommand), 26), 0.0);
    EXPECT_EQ(converter.Line_Time_Ms(Build_Serial_Settings(300, 0), 6), 0.0);
}

TEST(VirtualConverter, FrameCountBitWalksTheFramesAndARepeatResendsOne)
{
    // The second argument of Build_REQ_UD2 is compared with that of the previous request. A change
    // moves to the next frame, wrapping after the last, and an equal value resends the same frame,
    // so 0, 1, 1, 2 gives A1, A2, A2, A1.
    auto converter = line();
    EXPECT_EQ(converter.Handle(Build_REQ_UD2(1, 0, {})), kFrameA1);
    EXPECT_EQ(converter.Handle(Build_REQ_UD2(1, 1, {})), kFrameA2);
    EXPECT_EQ(converter.Handle(Build_REQ_UD2(1, 1, {})), kFrameA2);
    EXPECT_EQ(converter.Handle(Build_REQ_UD2(1, 2, {})), kFrameA1);
    // SND_NKE acknowledges and resets the meter, so the next request starts again at A1 whatever
    // its bit.
    EXPECT_EQ(converter.Handle(Build_SND_NKE(1)), kAckReply);
    EXPECT_EQ(converter.Handle(Build_REQ_UD2(1, 1, {})), kFrameA1) << "reset to the first frame";
    EXPECT_FALSE(converter.Handle(Build_REQ_UD2(3, 0, {}))) << "nobody at address 3";
    EXPECT_FALSE(converter.Handle(Build_SND_NKE(255))) << "a broadcast is not answered";
    EXPECT_EQ(converter.Handle(Build_App_Reset(2, -1, {})), kAckReply);
    auto corrupt = Build_REQ_UD2(1, 0, {});
    // A request with one bit flipped gets no reply at all.
    corrupt[3] ^= 1;
    EXPECT_FALSE(converter.Handle(corrupt));
}

// One search: eight digits, some of them free, the collision setting, the reply to the selection,
// and the reply to a later read at address 253.
struct SelectionCase {
    const char* name;
    SearchDigits digits;
    CollisionReply collisions;
    Bytes reply;
    std::optional<Bytes> read; // what REQ_UD2 to 253 then gets
};

void PrintTo(const SelectionCase& c, std::ostream* out) { *out << c.name; }

constexpr int F = kFreeDigit;

class Selection : public testing::TestWithParam<SelectionCase> {};

TEST_P(Selection, MatchesWildcardDigits)
{
    const auto& c = GetParam();
    auto converter = line(c.collisions);
    EXPECT_EQ(converter.Handle(Build_Selection(c.digits, {})), c.reply);
    EXPECT_EQ(converter.Handle(Build_REQ_UD2(253, 0, {})), c.read);
}

// Meter A is 12345678 and meter B is 12349999. A leading 0 matches neither and brings kNoSlave,
// 12345 matches only A, 12349 matches only B, and 12 matches both. With Ack, two matches look like
// one acknowledgement, but the read still collides.
INSTANTIATE_TEST_SUITE_P(Table, Selection, testing::Values(
    SelectionCase{"nobody", {0, F, F, F, F, F, F, F}, CollisionReply::Garbled, kNoSlave, std::nullopt},
    SelectionCase{"one", {1, 2, 3, 4, 5, F, F, F}, CollisionReply::Garbled, kAckReply, kFrameA1},
    SelectionCase{"other_one", {1, 2, 3, 4, 9, F, F, F}, CollisionReply::Garbled, kAckReply, kFrameB},
    SelectionCase{"exact", {1, 2, 3, 4, 9, 9, 9, 9}, CollisionReply::Garbled, kAckReply, kFrameB},
    SelectionCase{"free_inner_digit", {1, 2, 3, 4, F, 6, F, 8}, CollisionReply::Garbled, kAckReply,
                  kFrameA1},
    SelectionCase{"both_garbled", {1, 2, F, F, F, F, F, F}, CollisionReply::Garbled, kGarbled, kGarbled},
    SelectionCase{"both_as_one_ack", {1, F, F, F, F, F, F, F}, CollisionReply::Ack, kAckReply, kGarbled}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VirtualConverter, SelectionMatchesManufacturerVersionAndMedium)
{
    auto converter = line();
    // The digits 1234 with four free ones match both meters, so only the fields set below tell
    // them apart.
    auto select = Build_Selection({1, 2, 3, 4, F, F, F, F}, {});
    select[11] = 0x93; // ELS
    select[12] = 0x15;
    // Bytes 11 and 12 held 0xFF before. The checksum in byte 15 therefore gains each new byte and
    // loses each 0xFF it replaced, modulo 256 through the cast.
    select[15] = static_cast<std::uint8_t>(select[15] + 0x93 + 0x15 - 0xFF - 0xFF);
    EXPECT_EQ(converter.Handle(select), kAckReply);
    EXPECT_EQ(converter.Handle(Build_REQ_UD2(253, 0, {})), kFrameB);
    // kFrameB has version 3, so version 4 matches no meter.
    select[13] = 4; // version 4: nobody
    select[15] = static_cast<std::uint8_t>(select[15] + 4 - 0xFF);
    EXPECT_EQ(converter.Handle(select), kNoSlave);
    // The failed selection leaves no meter selected, so a reset sent to 253 goes unanswered.
    EXPECT_EQ(converter.Handle(Build_SND_NKE(253)), std::nullopt) << "nobody selected";
}

} // namespace
} // namespace tessaril::sim
