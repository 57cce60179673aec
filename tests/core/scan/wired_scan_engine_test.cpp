// The wired scan run in virtual time against a simulated converter and line.

#include "core/scan/wired_scan_engine.h"

#include "core/scan/hex_text.h"
#include "mbus_frames.h"
#include "virtual_line/virtual_converter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

namespace tessaril {
namespace {

using Bytes = std::vector<std::uint8_t>;
using sim::CollisionReply;
using sim::VirtualConverter;
using sim::VirtualMeter;
using testing_frames::bytes_of;
using testing_frames::response_frame;

// Scan states named where the tests look at them.
constexpr int kWaitReadout = 10;
// The abort test expects the engine to pass from kWaitReadout straight to kSendDisable in a single
// step.
constexpr int kSendDisable = 201;

// A non-empty datagram of printable ASCII, such as a text command to the converter, is logged as
// itself; anything else, including an M-Bus frame or an empty send, is logged through
// hex_bytes_text.
std::string text_of(const Bytes& bytes)
{
    const bool printable = !bytes.empty() && std::all_of(bytes.begin(), bytes.end(), [](auto b) {
        return b >= 0x20 && b < 0x7F;
    });
    return printable ? std::string(bytes.begin(), bytes.end()) : hex_bytes_text(bytes);
}

std::string send(const Bytes& bytes) { return "send " + text_of(bytes); }
// The integers match the enums as the tests use them: kind 1 start, 2 meter, 3 end; scan kind 1
// primary, 2 secondary; found is 0 or 1.
std::string notice(int kind, std::uint32_t number, int found, int scan_kind)
{
    return "notice " + std::to_string(kind) + " " + std::to_string(number) + " " +
           std::to_string(found) + " " + std::to_string(scan_kind);
}

// Log entries for the text commands that turn the converter's analyzer mode on and off, and for
// the 500 ms pause the primary scan makes before each send.
const std::string kEnable = "send Varnel_Enable_Analyzer_Mode";
const std::string kDisable = "send Varnel_Disable_Analyzer_Mode";
const std::string kPause500 = "sleep 500";

// Only the address is set; the expected logs show what the other defaults give: a primary scan at
// 2400 baud, with neither SND_NKE nor an application reset per address.
ScanSettings primary_scan()
{
    ScanSettings s;
    s.IP_Address = "127.0.0.1";
    return s;
}

ScanSettings secondary_scan()
{
    auto s = primary_scan();
    // Only ScanType changes; the secondary log shows 800 ms pauses instead of 500.
    s.ScanType = TScanType::saSecondaryAddress;
    return s;
}

// Runs the engine in virtual time, carrying out its pauses and handing each request
// to a simulated converter whose replies arrive `latency` ms after the request. A
// step follows 40 ms after the last one, or, when `paced_by_waits` is set, as the
// scan worker runs it: at once unless the engine waits, else at the first reply
// or at the end of the wait.
class ScanOnVirtualLine : public testing::Test {
protected:
    using Responder = std::function<std::optional<Bytes>(std::span<const std::uint8_t>)>;

    // One converter holds the meters for the whole test: the lambda copies a shared pointer to it,
    // so every request of the scan reaches the same meters. `collisions` chooses how a request
    // answered by several meters at once comes back, garbled or as a single E5.
    void use_line(std::vector<VirtualMeter> meters,
                  CollisionReply collisions = CollisionReply::Garbled)
    {
        auto converter = std::make_shared<VirtualConverter>(std::move(meters), collisions);
        respond = [converter](std::span<const std::uint8_t> d) { return converter->Handle(d); };
    }

    // Runs a scan to its end; `after_step` may stop or abort it.
    void run(const ScanSettings& settings, const std::function<void()>& after_step = {})
    {
        // Start_Scan must accept the settings; the step cap fails a scan that never leaves InScan
        // instead of hanging the test.
        ASSERT_TRUE(engine.Start_Scan(settings));
        for (int steps = 0; engine.InScan(); ++steps) {
            ASSERT_LT(steps, 100000) << "the scan does not end";
            step();
            if (after_step)
                after_step();
        }
    }

    void step()
    {
        // Carries out the actions Scan_Decode returns for `now`, in order; an alternative other
        // than SleepFor, SendDatagram or ScanNotice is logged as close.
        for (auto& action : engine.Scan_Decode(now)) {
            if (const auto* sleep = std::get_if<SleepFor>(&action)) {
                log.push_back("sleep " + std::to_string(sleep->ms));
                // A pause moves the clock at once, so replies due within it are handed over before
                // the next action runs.
                advance(sleep->ms);
            } else if (const auto* datagram = std::get_if<SendDatagram>(&action)) {
                log.push_back(send(datagram->bytes));
                // A refused send is reported with Send_Failed and gets no Request_Sent, no send
                // time and no reply.
                if (send_fails && send_fails(datagram->bytes)) {
                    engine.Send_Failed();
                    continue;
                }
                // Request_Sent gives the engine the send time that its time-outs count from.
                engine.Request_Sent(now);
                send_times.push_back(now);
                // Gateway commands are answered at once, the M-Bus line after `latency`.
                const bool mbus = datagram->bytes[0] == 0x10 || datagram->bytes[0] == 0x68;
                // A reply is queued with its arrival time, and the deque is read from its front,
                // so replies are handed over in send order.
                if (auto reply = respond(datagram->bytes))
                    replies.push_back({now + (mbus ? latency : 0), std::move(*reply)});
            } else if (const auto* n = std::get_if<ScanNotice>(&action)) {
                log.push_back(notice(static_cast<int>(n->kind), n->number, n->found,
                                     static_cast<int>(n->scan_kind)));
                notices.push_back(*n);
            } else {
                log.push_back("close");
            }
        }
        // A progress value is appended only when it differs from the last one, so each entry is a
        // new count.
        if (const auto p = engine.Progress(); p && (progress.empty() || progress.back() != *p))
            progress.push_back(*p);
        // Unpaced, every step adds 40 ms. Paced, the clock jumps to the engine's wait deadline or
        // to the first reply before it, and with no wait pending the next step runs at once.
        if (!paced_by_waits)
            advance(40);
        else if (const auto until = engine.Waiting_Until())
            wait_for_reply(*until);
    }

    // Moves the clock to the first reply before `until`, handing it over, or to `until`.
    void wait_for_reply(std::uint32_t until)
    {
        // At most one reply is handed over per step, and only one due strictly before `until`;
        // std::max keeps the clock from moving back when that reply was already due.
        if (!replies.empty() && replies.front().first < until) {
            now = std::max(now, replies.front().first);
            EXPECT_TRUE(engine.Datagram_Arrived(replies.front().second));
            replies.pop_front();
        } else {
            now = until;
        }
    }

    void advance(std::uint32_t ms)
    {
        const auto until = now + ms;
        // Every reply due by `until`, inclusive, is handed over in order; EXPECT_TRUE checks that
        // the engine took each, which it does not for a datagram longer than kAnswerCapacity.
        while (!replies.empty() && replies.front().first <= until) {
            now = std::max(now, replies.front().first);
            EXPECT_TRUE(engine.Datagram_Arrived(replies.front().second));
            replies.pop_front();
        }
        now = until;
    }

    // Stops the scan once the primary address `address` has been reported.
    std::function<void()> stop_after(std::uint32_t address)
    {
        // Runs after a step: once the latest notice is a meter notice at `address` or above, that
        // address's readout is over and Stop_Scan is asked for.
        return [this, address] {
            if (!notices.empty() && notices.back().kind == NoticeKind::Meter &&
                notices.back().number >= address)
                engine.Stop_Scan();
        };
    }

    // The log entries that are sends of REQ_UD2 to `address`, as C fields.
    std::vector<std::string> readouts_to(std::uint8_t address) const
    {
        // 7B is built with 0 as Build_REQ_UD2's second argument and 5B with 1; the two C fields
        // differ in the frame-count bit, so the list shows how that bit alternated.
        std::vector<std::string> c_fields;
        for (const auto& entry : log)
            for (const std::uint8_t c : {0x5B, 0x7B})
                if (entry == send(Build_REQ_UD2(address, c == 0x7B ? 0 : 1, {})))
                    c_fields.push_back(c == 0x7B ? "7B" : "5B");
        return c_fields;
    }

    WiredScanEngine engine;
    Responder respond = [](std::span<const std::uint8_t>) { return std::optional<Bytes>(); };
    // Virtual milliseconds; advance and wait_for_reply only move the clock forward.
    std::uint32_t now = 100000;
    std::uint32_t latency = 0; // of the M-Bus line's replies
    bool paced_by_waits = false;
    std::function<bool(const Bytes&)> send_fails; // which sends the transport refuses
    // Pending replies, each an arrival time with its bytes, oldest send first.
    std::deque<std::pair<std::uint32_t, Bytes>> replies;
    std::vector<std::string> log;
    // One entry per send that was not refused, in send order; the timing tests index into it.
    std::vector<std::uint32_t> send_times;
    std::vector<ScanNotice> notices;
    std::vector<ScanProgress> progress; // each new progress, as the worker reports it
};

// One 8-bit volume record, DIF 01 and VIF 13, worth `litres` x 10^-3 m3; with more_follow, a
// trailing 1F announces another telegram, so the scan asks again.
Bytes volume_record(std::uint8_t litres, bool more_follow = false)
{
    Bytes records{0x01, 0x13, litres};
    if (more_follow)
        records.push_back(0x1F);
    return records;
}

// ---------------------------------------------------------------- primary scan

TEST_F(ScanOnVirtualLine, PrimaryScanFindsTheMeterAtAddress5)
{
    // A VirtualMeter lists its primary address, its identification number and the frames it
    // answers with.
    use_line({{5, 0x12345678, {response_frame(5, 0x12345678, volume_record(7))}}});
    run(primary_scan());

    // The start notice follows the serial settings, and the broadcast SND_NKE to 255 goes before
    // the first address.
    std::vector<std::string> expected{kEnable, send(Build_Serial_Settings(2400, 1)),
                                      notice(1, 0, 0, 1), kPause500, send(Build_SND_NKE(255))};
    for (int address = 0; address <= 250; ++address) {
        expected.push_back(kPause500);
        expected.push_back(send(Build_REQ_UD2(static_cast<std::uint8_t>(address), 0, {})));
        expected.push_back(notice(2, static_cast<std::uint32_t>(address), address == 5, 1));
    }
    expected.insert(expected.end(), {kDisable, "close", notice(3, 0, 0, 1)});
    EXPECT_EQ(log, expected);
    EXPECT_EQ(engine.Result(), ScanResult::Normal);
    ASSERT_EQ(engine.Slaves().size(), 1u);
    EXPECT_EQ(engine.Slaves()[0].Primary_Addresss, 5);
    // Record 01 13 07 is 7 x 10^-3 m3.
    EXPECT_EQ(engine.Slaves()[0].List_Var.at(0).ValueStr, "0.007");
}

TEST_F(ScanOnVirtualLine, PrimaryScanWaitsTheLongTimeOutForASilentAddress)
{
    use_line({});
    run(primary_scan(), stop_after(3));
    // Sends: enable, settings, broadcast SND_NKE, REQ_UD2 to 0..3, disable.
    ASSERT_EQ(send_times.size(), 8u);
    // In send_times, 0 is the enable, 1 the settings, 2 the broadcast, 3 to 6 the REQ_UD2 to
    // addresses 0 to 3, and 7 the off command; so send i goes to address i - 3.
    for (std::size_t i = 3; i < 6; ++i) {
        // A silent address costs its 1802 ms time-out plus the 500 ms pause before the next send,
        // and at most three 40 ms steps more, since each step moves the clock by 40.
        const auto gap = send_times[i + 1] - send_times[i];
        EXPECT_GT(gap, 1802u + 500u) << "after the request to " << i - 3;
        EXPECT_LE(gap, 1802u + 500u + 3 * 40u) << "after the request to " << i - 3;
    }
    // The broadcast SND_NKE gets no reply and waits the short time-out.
    EXPECT_GT(send_times[3] - send_times[2], 587u + 500u);
}

TEST_F(ScanOnVirtualLine, PacedByItsWaitsAScanTakesExactlyItsSchedule)
{
    use_line({{5, 0x12345678, {response_frame(5, 0x12345678, volume_record(7))}}});
    latency = 60; // the meter's reply on the line
    paced_by_waits = true;
    const auto start = now;
    run(primary_scan());
    ASSERT_EQ(engine.Slaves().size(), 1u);
    // Gateway commands are answered at once; a wait ends one tick past its time-out.
    const std::uint32_t broadcast = 500 + Short_TimeOut(2400, 0) + 1;
    const std::uint32_t silent_address = 500 + Long_TimeOut(2400, 0) + 1;
    EXPECT_EQ(now - start, broadcast + 250 * silent_address + 500 + latency);
}

// The count of a primary scan: each address as it is asked, with the addresses
// done before it, over the whole range or a shortened one.
struct PrimaryCountCase {
    const char* name;
    std::optional<int> last_primary; // none: the product's range
    // The number of addresses asked: 0 to last_primary, or 251 for the full range 0 to 250.
    std::uint32_t total;
};

void PrintTo(const PrimaryCountCase& c, std::ostream* out) { *out << c.name; }

class PrimaryScanCount : public ScanOnVirtualLine,
                         public testing::WithParamInterface<PrimaryCountCase> {};

TEST_P(PrimaryScanCount, AsksEachAddressOnceWithTheAddressesDoneBeforeIt)
{
    const auto& c = GetParam();
    use_line({{2, 0x12345678, {response_frame(2, 0x12345678, volume_record(7))}}});
    // Set_Last_Primary comes before Start_Scan and shortens the range for this scan.
    if (c.last_primary)
        engine.Set_Last_Primary(*c.last_primary);
    run(primary_scan());

    std::vector<ScanProgress> expected;
    // While address a is asked, a addresses are done, out of the total, counting from 0.
    for (std::uint32_t address = 0; address < c.total; ++address)
        expected.push_back({ScanKind::Primary, address, address, c.total});
    EXPECT_EQ(progress, expected) << "a count from the first address asked to the last, and none before";
    // The range ends the scan as the last address does, with its closing notice.
    ASSERT_GE(notices.size(), 2u);
    EXPECT_EQ(notices[notices.size() - 2],
              (ScanNotice{NoticeKind::Meter, c.total - 1, c.total - 1 == 2, ScanKind::Primary}));
    EXPECT_EQ(notices.back(), (ScanNotice{NoticeKind::End, 0, false, ScanKind::Primary}));
    // Address 2 is asked only when the total exceeds 2, and only then does its meter get a slave
    // entry.
    EXPECT_EQ(engine.Slaves().size(), c.total > 2 ? 1u : 0u) << "the meter at address 2";
    EXPECT_FALSE(engine.Progress()) << "an ended scan has no count";
}

INSTANTIATE_TEST_SUITE_P(Table, PrimaryScanCount, testing::Values(
    PrimaryCountCase{"every_address", std::nullopt, 251},
    PrimaryCountCase{"up_to_address_3", 3, 4},
    PrimaryCountCase{"up_to_the_meter", 2, 3},
    PrimaryCountCase{"address_0_only", 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

struct OptionCase {
    const char* name;
    bool app_reset;
    bool snd_nke;
    std::int32_t sub_code;
    // What the scan sends for address 5: the log between the notices for addresses 4 and 5.
    std::vector<std::string> per_address;
};

void PrintTo(const OptionCase& c, std::ostream* out) { *out << c.name; }

class PrimaryScanOptions : public ScanOnVirtualLine,
                           public testing::WithParamInterface<OptionCase> {};

TEST_P(PrimaryScanOptions, SendTheRequestsOfEachAddressAfterPauses)
{
    const auto& c = GetParam();
    use_line({{5, 0x12345678, {response_frame(5, 0x12345678, volume_record(7))}}});
    auto settings = primary_scan();
    settings.App_Reset = c.app_reset;
    settings.SND_NKE = c.snd_nke;
    settings.App_Reset_Byte = c.sub_code;
    run(settings, stop_after(5));

    // A notice closes each address, so the entries strictly between the two notices belong to
    // address 5.
    const auto from = std::find(log.begin(), log.end(), notice(2, 4, 0, 1));
    const auto to = std::find(log.begin(), log.end(), notice(2, 5, 1, 1));
    ASSERT_NE(from, log.end());
    ASSERT_NE(to, log.end());
    EXPECT_EQ(std::vector<std::string>(from + 1, to), c.per_address);
}

// Each extra request gets its own 500 ms pause; the application reset comes before SND_NKE, and
// REQ_UD2 comes last.
INSTANTIATE_TEST_SUITE_P(Table, PrimaryScanOptions, testing::Values(
    OptionCase{"no_option", false, false, -1,
               {kPause500, send(Build_REQ_UD2(5, 0, {}))}},
    OptionCase{"snd_nke", false, true, -1,
               {kPause500, send(Build_SND_NKE(5)), kPause500, send(Build_REQ_UD2(5, 0, {}))}},
    OptionCase{"app_reset", true, false, -1,
               {kPause500, send(Build_App_Reset(5, -1, {})), kPause500,
                send(Build_REQ_UD2(5, 0, {}))}},
    OptionCase{"both_with_sub_code", true, true, 0x10,
               {kPause500, send(Build_App_Reset(5, 0x10, {})), kPause500, send(Build_SND_NKE(5)),
                kPause500, send(Build_REQ_UD2(5, 0, {}))}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- multi-frame meters

struct MultiFrameCase {
    const char* name;
    // The most REQ_UD2 sent to one meter; the rows show that 0 or a negative value still reads one
    // frame.
    std::int32_t cut_after;
    bool fix_c_field;
    std::int32_t fix_value;
    std::vector<std::string> c_fields;
    std::vector<std::string> values;
};

void PrintTo(const MultiFrameCase& c, std::ostream* out) { *out << c.name; }

class MultiFrameMeter : public ScanOnVirtualLine,
                        public testing::WithParamInterface<MultiFrameCase> {};

TEST_P(MultiFrameMeter, IsReadUntilItsLastFrameOrTheCut)
{
    const auto& c = GetParam();
    // Meter 0 has three frames, the first two announcing more; the rows show that it moves to its
    // next frame only when the frame-count bit toggles.
    use_line({{0, 0x11, {response_frame(0, 0x11, volume_record(1, true)),
                         response_frame(0, 0x11, volume_record(2, true)),
                         response_frame(0, 0x11, volume_record(3))}}});
    auto settings = primary_scan();
    settings.Cut_After = c.cut_after;
    settings.Fix_C_Field = c.fix_c_field;
    settings.Fix_C_Field_Value = c.fix_value;
    run(settings, stop_after(0));

    // The C field starts at 7B and alternates with each further telegram requested.
    EXPECT_EQ(readouts_to(0), c.c_fields);
    ASSERT_EQ(engine.Slaves().size(), 1u);
    std::vector<std::string> values;
    for (const auto& v : engine.Slaves()[0].List_Var)
        values.push_back(v.ValueStr);
    EXPECT_EQ(values, c.values);
    // The meter at address 0 is reported once, as found, after its last frame or the cut.
    EXPECT_EQ(notices.at(1), (ScanNotice{NoticeKind::Meter, 0, true, ScanKind::Primary}));
}

INSTANTIATE_TEST_SUITE_P(Table, MultiFrameMeter, testing::Values(
    MultiFrameCase{"alternating", 3, false, 0, {"7B", "5B", "7B"}, {"0.001", "0.002", "0.003"}},
    MultiFrameCase{"ends_at_last_frame", 10, false, 0, {"7B", "5B", "7B"},
                   {"0.001", "0.002", "0.003"}},
    MultiFrameCase{"cut_after_2", 2, false, 0, {"7B", "5B"}, {"0.001", "0.002"}},
    MultiFrameCase{"cut_after_1", 1, false, 0, {"7B"}, {"0.001"}},
    MultiFrameCase{"cut_after_0", 0, false, 0, {"7B"}, {"0.001"}},
    MultiFrameCase{"cut_after_negative", -1, false, 0, {"7B"}, {"0.001"}},
    // A fixed C field never toggles the frame-count bit, so the meter repeats itself.
    MultiFrameCase{"fixed_7x", 3, true, 1, {"7B", "7B", "7B"}, {"0.001", "0.001", "0.001"}},
    MultiFrameCase{"fixed_5x", 3, true, 0, {"5B", "5B", "5B"}, {"0.001", "0.001", "0.001"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScanOnVirtualLine, LateNonFinalFrameIsKeptButTheMeterIsNotFound)
{
    use_line({{0, 0x11, {response_frame(0, 0x11, volume_record(1, true)),
                         response_frame(0, 0x11, volume_record(2))}}});
    latency = 1820; // after the last step within the 1802 ms time-out
    run(primary_scan(), stop_after(0));
    // The first frame announces more but arrives after the time-out; its record is kept, no second
    // readout follows, and the meter counts as not found.
    EXPECT_EQ(notices.at(1), (ScanNotice{NoticeKind::Meter, 0, false, ScanKind::Primary}));
    EXPECT_EQ(std::count(log.begin(), log.end(), notice(2, 0, 0, 1)), 1);
    ASSERT_EQ(engine.Slaves().size(), 1u);
    EXPECT_EQ(engine.Slaves()[0].List_Var.size(), 1u);
}

TEST_F(ScanOnVirtualLine, AReplyArrivingDuringThePauseIsNotTheNextAnswer)
{
    use_line({{0, 0x11, {response_frame(0, 0x11, volume_record(1))}},
              {1, 0x22, {}}});
    latency = 2300; // the reply to address 0 arrives in the pause before address 1
    run(primary_scan(), stop_after(1));
    // Address 0's reply arrives after its time-out, during the pause before address 1 is asked. It
    // is neither kept for 0 nor taken as 1's answer, and meter 1 has no frames, so it stays
    // silent.
    EXPECT_EQ(notices.at(1), (ScanNotice{NoticeKind::Meter, 0, false, ScanKind::Primary}));
    EXPECT_EQ(notices.at(2), (ScanNotice{NoticeKind::Meter, 1, false, ScanKind::Primary}));
    EXPECT_TRUE(engine.Slaves().empty());
}

TEST_F(ScanOnVirtualLine, ABadReplyIsReportedOnceEvenWhenTheTimeOutPassedToo)
{
    // A meterless VirtualConverter answers the text commands; every M-Bus request gets 68 00,
    // which is not a valid frame.
    respond = [](std::span<const std::uint8_t> d) -> std::optional<Bytes> {
        VirtualConverter gateway({});
        if (auto reply = gateway.Handle(d))
            return reply;
        return Bytes{0x68, 0x00}; // any M-Bus request gets noise
    };
    latency = 1820;
    run(primary_scan(), stop_after(2));
    // Each address gets exactly one meter notice, even though its bad reply arrives after its
    // time-out has also passed.
    EXPECT_EQ(std::count(log.begin(), log.end(), notice(2, 0, 0, 1)), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), notice(2, 1, 0, 1)), 1);
}

// ---------------------------------------------------------------- secondary search

// Selection masks prefix + d + free digits for d in [from, to].
void add_masks(std::vector<std::string>& out, const std::string& prefix, int from, int to)
{
    // For example, prefix 12 with d 3 gives select 123FFFFF; F marks a digit left free.
    for (int d = from; d <= to; ++d) {
        std::string mask = prefix + std::to_string(d);
        mask.resize(8, 'F');
        out.push_back("select " + mask);
    }
}

// Bytes 7 to 10 of a selection frame hold the mask least significant byte first; they are printed
// most significant first, so the text reads as the number.
std::string mask_of(const Bytes& selection)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X", selection[10], selection[9],
                  selection[8], selection[7]);
    return text;
}

class SecondarySearch : public ScanOnVirtualLine,
                        public testing::WithParamInterface<CollisionReply> {
protected:
    // The selections and reads of the log, in order.
    std::vector<std::string> search_trace() const { return trace_; }

    // A 17-byte long frame with CI 52 at index 6 is a selection. A 5-byte short frame to 253 whose
    // C field masked with CF is 4B is a REQ_UD2 to the selected meter: CF clears bits 4 and 5, so
    // both 5B and 7B match.
    void record(const Bytes& sent)
    {
        if (sent.size() == 17 && sent[6] == 0x52)
            trace_.push_back("select " + mask_of(sent));
        else if (sent.size() == 5 && (sent[1] & 0xCF) == 0x4B && sent[2] == 253)
            trace_.push_back("read");
    }

    std::vector<std::string> trace_;
};

TEST_P(SecondarySearch, SeparatesTwoMetersAtLevelFive)
{
    const bool single_ack = GetParam() == CollisionReply::Ack;
    use_line({{1, 0x12345678, {response_frame(1, 0x12345678, volume_record(1))}},
              {2, 0x12349999, {response_frame(2, 0x12349999, volume_record(2))}}},
             GetParam());
    // The wrapper records every request before passing it to the line, so the trace keeps the
    // order of the search.
    const auto line = respond;
    respond = [this, line](std::span<const std::uint8_t> d) {
        record(Bytes(d.begin(), d.end()));
        return line(d);
    };
    run(secondary_scan());

    // With a single E5 the collision shows only when the read reply is no frame.
    const auto read_if_ack = [&](std::vector<std::string>& out) {
        if (single_ack)
            out.push_back("read");
    };
    // Both numbers start with 1234, so a mask with any shorter prefix of 1234 collides and the
    // search goes one digit deeper. At the fifth digit, 5 and 9 each select a single meter, which
    // is then read. Afterwards each level resumes at the digit after the one it went deeper on.
    std::vector<std::string> expected;
    add_masks(expected, "", 0, 1);
    read_if_ack(expected);
    add_masks(expected, "1", 0, 2);
    read_if_ack(expected);
    add_masks(expected, "12", 0, 3);
    read_if_ack(expected);
    add_masks(expected, "123", 0, 4);
    read_if_ack(expected);
    add_masks(expected, "1234", 0, 5);
    expected.push_back("read");
    add_masks(expected, "1234", 6, 9);
    expected.push_back("read");
    add_masks(expected, "123", 5, 9);
    add_masks(expected, "12", 4, 9);
    add_masks(expected, "1", 3, 9);
    add_masks(expected, "", 2, 9);
    EXPECT_EQ(search_trace(), expected);

    // A secondary search reports each meter by identification number, in one notice per meter.
    EXPECT_EQ(notices, (std::vector<ScanNotice>{
                           {NoticeKind::Start, 0, false, ScanKind::Secondary},
                           {NoticeKind::Meter, 0x12345678, true, ScanKind::Secondary},
                           {NoticeKind::Meter, 0x12349999, true, ScanKind::Secondary},
                           {NoticeKind::End, 0, false, ScanKind::Secondary}}));
    ASSERT_EQ(engine.Slaves().size(), 2u);
    EXPECT_EQ(engine.Slaves()[0].Secondary_Addresss, "12345678");
    EXPECT_EQ(engine.Slaves()[1].Secondary_Addresss, "12349999");
    EXPECT_EQ(engine.Result(), ScanResult::Normal);
}

// The count of a secondary search: the mask it asks, and the values of the first
// digit searched below before it.
TEST_P(SecondarySearch, CountsTheMaskAskedAndTheFirstDigitsDone)
{
    use_line({{1, 0x12345678, {response_frame(1, 0x12345678, volume_record(1))}},
              {2, 0x12349999, {response_frame(2, 0x12349999, volume_record(2))}}},
             GetParam());
    const auto line = respond;
    respond = [this, line](std::span<const std::uint8_t> d) {
        record(Bytes(d.begin(), d.end()));
        return line(d);
    };
    run(secondary_scan());

    std::vector<std::string> asked;
    // asking is the mask as a 32-bit number, with F for free digits, and done is the value of its
    // top digit: 1234FFFF counts 1 of 10.
    for (const auto& p : progress) {
        char mask[16];
        std::snprintf(mask, sizeof mask, "%08X", static_cast<unsigned>(p.asking));
        // Consecutive progress entries for the same mask are merged, so the list matches the
        // selections one for one.
        if (asked.empty() || asked.back() != std::string("select ") + mask)
            asked.push_back(std::string("select ") + mask);
        EXPECT_EQ(p.kind, ScanKind::Secondary);
        EXPECT_EQ(p.total, 10u);
        EXPECT_EQ(p.done, p.asking >> 28) << mask;
    }
    std::vector<std::string> selected;
    for (const auto& entry : search_trace())
        if (entry != "read")
            selected.push_back(entry);
    EXPECT_EQ(asked, selected);
    // The search ends on mask 9FFFFFFF, so the count reaches 9.
    EXPECT_EQ(progress.back().done, 9u);
}

// Both search tests run twice: with colliding replies garbled, and with them arriving as a single
// E5.
INSTANTIATE_TEST_SUITE_P(Collisions, SecondarySearch,
                         testing::Values(CollisionReply::Garbled, CollisionReply::Ack),
                         [](const auto& info) {
                             return std::string(info.param == CollisionReply::Ack ? "single_e5"
                                                                                   : "garbled");
                         });

TEST_F(ScanOnVirtualLine, SecondarySearchStartsWithTheBroadcastsOfItsOptions)
{
    use_line({{1, 0x12345678, {response_frame(1, 0x12345678, volume_record(1))}}});
    auto settings = secondary_scan();
    settings.SND_NKE = true;
    settings.App_Reset = true;
    // The scan is stopped at the first meter notice, so only the head of the search is compared.
    run(settings, [this] {
        if (!notices.empty() && notices.back().kind == NoticeKind::Meter)
            engine.Stop_Scan();
    });
    const std::string pause = "sleep 800";
    // The broadcasts come first: SND_NKE to 253, the application reset to 255, then SND_NKE to
    // 255. Next come masks 0FFFFFFF and 1FFFFFFF, with -1 marking a free digit; the second selects
    // the one meter, which is read at 253.
    const std::vector<std::string> head{
        kEnable, send(Build_Serial_Settings(2400, 1)), notice(1, 0, 0, 2),
        pause, send(Build_SND_NKE(253)), pause, send(Build_App_Reset(255, -1, {})),
        pause, send(Build_SND_NKE(255)),
        pause, send(Build_Selection({0, -1, -1, -1, -1, -1, -1, -1}, {})),
        pause, send(Build_Selection({1, -1, -1, -1, -1, -1, -1, -1}, {})),
        pause, send(Build_REQ_UD2(253, 0, {})), notice(2, 0x12345678, 1, 2),
        kDisable, "close"};
    // A stopped secondary search ends without the closing notice.
    EXPECT_EQ(log, head);
}

// ---------------------------------------------------------------- failures, stop, abort

using Converter = std::function<std::optional<Bytes>(std::span<const std::uint8_t>)>;

struct FaultCase {
    const char* name;
    Converter converter;
    std::vector<std::string> sends;
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

// A converter that answers the gateway commands except those `refused`, with `reply`.
Converter answering(std::string refused, std::optional<Bytes> reply)
{
    // Reply_Is compares the request's first bytes with `refused`, and a match returns `reply`,
    // where nullopt leaves the request unanswered. Other requests go to a new meterless converter
    // each time.
    return [refused, reply](std::span<const std::uint8_t> d) -> std::optional<Bytes> {
        if (Reply_Is(d.first(std::min(d.size(), refused.size())), refused))
            return reply;
        VirtualConverter gateway({});
        return gateway.Handle(d);
    };
}

class AnalyzerNotFound : public ScanOnVirtualLine,
                         public testing::WithParamInterface<FaultCase> {};

TEST_P(AnalyzerNotFound, EndsWithResultTwoAndStillTriesTheOffCommand)
{
    respond = GetParam().converter;
    run(primary_scan());
    std::vector<std::string> sends;
    for (const auto& entry : log)
        if (entry.starts_with("send"))
            sends.push_back(entry);
    // Only sends are compared: against a silent converter the off command is tried three times,
    // and once when the converter answers it.
    EXPECT_EQ(sends, GetParam().sends);
    EXPECT_EQ(engine.Result(), ScanResult::NoAnalyzer);
    EXPECT_TRUE(notices.empty());
    EXPECT_FALSE(engine.InScan());
}

const std::string kSettings = send(Build_Serial_Settings(2400, 1));

// enable_reply_with_extra_byte: a reply with a trailing space after the expected text is rejected,
// just like a wrong reply.
INSTANTIATE_TEST_SUITE_P(Table, AnalyzerNotFound, testing::Values(
    FaultCase{"silent_converter", [](std::span<const std::uint8_t>) { return std::optional<Bytes>(); },
              {kEnable, kDisable, kDisable, kDisable}},
    FaultCase{"enable_refused", answering("Varnel_Enable", bytes_of("\n\rError\n\r")),
              {kEnable, kDisable}},
    FaultCase{"enable_reply_with_extra_byte",
              answering("Varnel_Enable", bytes_of("\n\rAnalyzer_Mode Enabled!\n\r ")),
              {kEnable, kDisable}},
    FaultCase{"settings_not_taken", answering("Varnel_S_M", std::nullopt),
              {kEnable, kSettings, kDisable}},
    FaultCase{"settings_wrong_reply", answering("Varnel_S_M", bytes_of("\n\rDone")),
              {kEnable, kSettings, kDisable}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScanOnVirtualLine, AbortWhileWaitingForAReadoutEndsTheScanAtTheNextStep)
{
    use_line({});
    bool aborted = false;
    std::size_t log_at_abort = 0;
    run(primary_scan(), [&] {
        // The abort happens while the engine waits for the answer to a REQ_UD2.
        if (!aborted && engine.Step_Scan() == kWaitReadout) {
            EXPECT_TRUE(engine.Waiting_Until());
            engine.Abort_Scan();
            EXPECT_FALSE(engine.Waiting_Until()) << "an abort is for the next step, at once";
            aborted = true;
            log_at_abort = log.size();
            // The immediate step only changes the state; nothing is logged until the next step
            // sends the off command.
            step();
            EXPECT_EQ(engine.Step_Scan(), kSendDisable);
            EXPECT_EQ(log.size(), log_at_abort);
        }
    });
    ASSERT_TRUE(aborted);
    EXPECT_EQ(std::vector<std::string>(log.begin() + static_cast<long>(log_at_abort), log.end()),
              (std::vector<std::string>{kDisable, "close"}));
    // An abort leaves the result Normal, unlike a refused send, and AbortScan reads false once the
    // scan is over.
    EXPECT_FALSE(engine.AbortScan());
    EXPECT_EQ(engine.Result(), ScanResult::Normal);
}

struct SendFailureCase {
    const char* name;
    std::function<bool(const Bytes&)> fails;
    std::vector<std::string> last_sends; // from the first refused send to the end
    ScanResult result;
    // Whether the last notice is the End notice.
    bool closing_notice;
};

void PrintTo(const SendFailureCase& c, std::ostream* out) { *out << c.name; }

class SendFailure : public ScanOnVirtualLine,
                    public testing::WithParamInterface<SendFailureCase> {};

TEST_P(SendFailure, EndsTheScanButStillTriesTheOffCommand)
{
    const auto& c = GetParam();
    use_line({});
    send_fails = c.fails;
    run(primary_scan(), stop_after(1));
    std::vector<std::string> sends;
    for (const auto& entry : log)
        if (entry.starts_with("send"))
            sends.push_back(entry);
    ASSERT_GE(sends.size(), c.last_sends.size());
    EXPECT_EQ(std::vector<std::string>(sends.end() - static_cast<long>(c.last_sends.size()),
                                       sends.end()),
              c.last_sends);
    EXPECT_EQ(engine.Result(), c.result);
    EXPECT_EQ(!notices.empty() && notices.back().kind == NoticeKind::End, c.closing_notice);
    EXPECT_FALSE(engine.InScan());
}

// every_send: the enable is refused, and so is each of the three off attempts. a_readout: the
// REQ_UD2 to 1 is refused and one off command follows. Neither of these sends the End notice.
INSTANTIATE_TEST_SUITE_P(Table, SendFailure, testing::Values(
    SendFailureCase{"every_send", [](const Bytes&) { return true; },
                    {kEnable, kDisable, kDisable, kDisable}, ScanResult::SendFailed, false},
    SendFailureCase{"a_readout",
                    [](const Bytes& b) { return b == Build_REQ_UD2(1, 0, {}); },
                    {send(Build_REQ_UD2(1, 0, {})), kDisable}, ScanResult::SendFailed, false},
    // A refused off command counts as an attempt; the scan's own result stands.
    SendFailureCase{"first_off_command",
                    [failed = std::make_shared<bool>(false)](const Bytes& b) {
                        // Every copy of the lambda shares the flag, so std::exchange refuses only
                        // the first off command and lets the retry through.
                        return b == bytes_of(kDisableAnalyzerCommand) &&
                               !std::exchange(*failed, true);
                    },
                    {send(Build_REQ_UD2(1, 0, {})), kDisable, kDisable}, ScanResult::Normal, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScanOnVirtualLine, AnAbortWhileClosingDoesNotStartTheClosingAgain)
{
    // The converter stays silent: every off command waits its whole time-out.
    run(primary_scan(), [this] { engine.Abort_Scan(); });
    std::vector<std::string> sends;
    for (const auto& entry : log)
        if (entry.starts_with("send"))
            sends.push_back(entry);
    EXPECT_EQ(sends, (std::vector<std::string>{kEnable, kDisable, kDisable, kDisable}));
}

TEST_F(ScanOnVirtualLine, StoppedPrimaryScanSendsTheClosingNotice)
{
    use_line({});
    run(primary_scan(), stop_after(1));
    EXPECT_EQ(notices.back(), (ScanNotice{NoticeKind::End, 0, false, ScanKind::Primary}));
    // Meter notices for addresses 0 and 1 come before the stop, and the End notice follows it.
    EXPECT_EQ(std::count_if(notices.begin(), notices.end(), [](auto& n) { return n.kind == NoticeKind::Meter; }), 2);
}

TEST_F(ScanOnVirtualLine, AnAddressThatIsNoAddressEndsTheScanAtOnce)
{
    auto settings = primary_scan();
    // Three groups do not form a dotted IPv4 address. Start_Scan still accepts it, but the scan
    // ends with NoAnalyzer within two steps and sends nothing.
    settings.IP_Address = "192.168.2";
    std::size_t steps = 0;
    run(settings, [&] { ++steps; });
    EXPECT_EQ(engine.Result(), ScanResult::NoAnalyzer);
    EXPECT_LE(steps, 2u);
    EXPECT_EQ(log, (std::vector<std::string>{"close"}));
}

TEST_F(ScanOnVirtualLine, StartWhileAScanRunsChangesNothing)
{
    use_line({});
    ASSERT_TRUE(engine.Start_Scan(primary_scan()));
    // Two steps carry the scan past its start, so its state can be compared after the refused
    // restart.
    step();
    step();
    const int state = engine.Step_Scan();
    // A second Start_Scan is refused and leaves the running scan's state as it was; the start
    // notice that follows is still the primary scan's.
    EXPECT_FALSE(engine.Start_Scan(secondary_scan()));
    EXPECT_EQ(engine.Step_Scan(), state);
    while (engine.InScan() && notices.empty())
        step();
    EXPECT_EQ(notices.at(0), (ScanNotice{NoticeKind::Start, 0, false, ScanKind::Primary}));
}

TEST(WiredScanEngine, DropsADatagramLongerThanTheReplyBuffer)
{
    WiredScanEngine engine;
    // kAnswerCapacity bytes fit the reply buffer and one more is refused; neither arrival starts a
    // scan or sets a result.
    EXPECT_TRUE(engine.Datagram_Arrived(Bytes(kAnswerCapacity, 0xE5)));
    EXPECT_FALSE(engine.Datagram_Arrived(Bytes(kAnswerCapacity + 1, 0xE5)));
    EXPECT_EQ(engine.Result(), ScanResult::None);
    EXPECT_FALSE(engine.InScan());
}

} // namespace
} // namespace tessaril
