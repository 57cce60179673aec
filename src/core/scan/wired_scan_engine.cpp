/*
 * Runs a wired meter scan through a converter as a numbered-state machine without I/O: each
 * Scan_Decode call runs the handler of the current Step_Scan_ state, which may append pause, send,
 * notice or close actions and pick the next state. The start states switch analyzer mode on and
 * send the serial settings. A primary scan then reads addresses 0..Last_Primary_ with REQ_UD2,
 * while a secondary scan broadcasts resets and searches secondary addresses digit by digit with
 * selection masks. The closing states send the off command up to kDisableAttempts times and then
 * release the transport. Wait states depend on the caller reporting replies through
 * Datagram_Arrived and send times through Request_Sent, and they give up once TimeOut_Calc_ has
 * passed since Start_Send_.
 */
#include "core/scan/wired_scan_engine.h"

#include "core/common/dotted_quad.h"
#include "core/scan/telegram_decoder.h"

#include <algorithm>
#include <charconv>

namespace tessaril {
namespace {

// The states of the scan (Step_Scan).
enum State : int {
    // States come in number ranges (2..10 primary, 100..125 secondary, 200..203 closing) that
    // run_state dispatches on, so a new state must sit inside its group's range.
    kEnableAnalyzer = 0,
    kWaitEnable = 1,
    kPrimaryStart = 2,
    kWaitBroadcast = 3,
    kNextAddress = 4,
    kSendReset = 5,
    kWaitReset = 6,
    kSendNke = 7,
    kWaitNke = 8,
    kSendReadout = 9,
    kWaitReadout = 10,
    kSecondaryStart = 100,
    kSendNke253 = 101,
    kWaitNke253 = 102,
    kSendReset255 = 103,
    kWaitReset255 = 104,
    kSendNke255 = 105,
    kWaitNke255 = 106,
    kClearDigits = 107,
    // Example: level 3 is 108 + 4 = 112 and waits in 113; level 8 is 122 and waits in 123, which
    // is why kSendSelectedReadout is 124.
    kLevel1 = 108, // level k is kLevel1 + 2 (k - 1); its wait state follows it
    kLevel8 = 122,
    kSendSelectedReadout = 124,
    kWaitSelectedReadout = 125,
    kEndScan = 200,
    kSendDisable = 201,
    kWaitDisable = 202,
    kCloseScan = 203,
    kSendSettings = 300,
    kWaitSettings = 301,
};

// Pauses in ms before each primary or secondary request; send emits them as SleepFor and adds them
// to the estimated Start_Send_.
constexpr std::uint32_t kPrimaryPause = 500;
constexpr std::uint32_t kSecondaryPause = 800;
constexpr std::uint8_t kBroadcast = 255;
constexpr std::uint8_t kSelectedSlave = 253;
// Added to every time-out through Add_TimeOut_ when settings.Remote is set.
constexpr std::int32_t kRemoteTimeOut = 10000;
constexpr std::int32_t kDisableAttempts = 3;
// D1 runs from 0 to 9, so secondary progress reports D1 as the work done out of these 10.
constexpr std::uint32_t kFirstDigits = 10; // the values of D1 a secondary search goes through

// Example: level 2 gives 108 + 2 = 110.
constexpr int state_of_level(int level) { return kLevel1 + 2 * (level - 1); }

// The states that wait for a reply or the time-out of the request just sent; the
// wait states of the search levels follow each level's state.
constexpr int kWaitStates[] = {kWaitEnable,   kWaitSettings, kWaitBroadcast, kWaitReset,
                               kWaitNke,      kWaitReadout,  kWaitNke253,    kWaitReset255,
                               kWaitNke255,   kWaitDisable,  kWaitSelectedReadout};

// Level wait states are the odd offsets from kLevel1 up to kLevel8 + 1, i.e. 109, 111, ..., 123.
bool is_wait_state(int state)
{
    const bool level_wait = state > kLevel1 && state <= kLevel8 + 1 && (state - kLevel1) % 2 == 1;
    return level_wait || std::ranges::find(kWaitStates, state) != std::end(kWaitStates);
}

// The states of the closing sequence, which switches analyzer mode off.
bool is_closing_state(int state)
{
    // The range 200..203; Abort_Scan and Send_Failed leave these states to finish the closing
    // sequence.
    return state >= kEndScan && state <= kCloseScan;
}

ScanNotice primary_meter(int address, bool found)
{
    return {NoticeKind::Meter, static_cast<std::uint32_t>(address), found, ScanKind::Primary};
}

// The selection mask of the search digits as eight hex digits, D1 first, F for free.
std::uint32_t mask_of(const SearchDigits& digits)
{
    // Shifts in one hex digit per search digit. Example: digits 1, 2 and six free ones give
    // 0x12FFFFFF.
    std::uint32_t mask = 0;
    for (const int digit : digits)
        mask = mask << 4 | static_cast<std::uint32_t>(digit == kFreeDigit ? 0xF : digit);
    return mask;
}

// Reads the text as hex, so "12345678" gives 0x12345678; text that does not start with a hex digit
// leaves 0.
std::uint32_t hex_number(const std::string& text)
{
    std::uint32_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return value;
}

} // namespace

bool WiredScanEngine::Start_Scan(const ScanSettings& settings)
{
    // A running scan is left untouched.
    if (InScan_)
        return false;
    settings_ = settings;
    Add_TimeOut_ = settings.Remote ? kRemoteTimeOut : 0;
    // Stays empty when the text is not a valid IPv4 address; kEnableAnalyzer ends the scan on
    // that.
    address_ = parse_dotted_quad(settings.IP_Address);
    // Result_ is not reset here; the first step sets it.
    Step_Scan_ = kEnableAnalyzer;
    StopScan_ = false;
    AbortScan_ = false;
    Answer_Arrived_ = false;
    InScan_ = true;
    return true;
}

void WiredScanEngine::Abort_Scan()
{
    // Outside the closing states, the next Scan_Decode jumps to kEndScan.
    if (!is_closing_state(Step_Scan_))
        AbortScan_ = true;
}

bool WiredScanEngine::Datagram_Arrived(std::span<const std::uint8_t> datagram)
{
    // An oversized datagram leaves the previous reply and Answer_Arrived_ as they were.
    if (datagram.size() > Ans_Array_.size())
        return false;
    std::copy(datagram.begin(), datagram.end(), Ans_Array_.begin());
    Ans_Len_ = datagram.size();
    Answer_Arrived_ = true;
    return true;
}

void WiredScanEngine::Request_Sent(std::uint32_t now)
{
    // Drops any datagram that arrived before the real send, so it is not taken as the reply, and
    // restarts the time-out from the real moment instead of the estimate send made.
    Answer_Arrived_ = false;
    Start_Send_ = now;
}

void WiredScanEngine::Send_Failed()
{
    if (!InScan_)
        return;
    // Going back to kSendDisable counts the failed off command as an attempt, so the third failure
    // ends in kCloseScan.
    if (Step_Scan_ == kWaitDisable) {
        Step_Scan_ = kSendDisable;
    } else if (!is_closing_state(Step_Scan_)) {
        Result_ = ScanResult::SendFailed;
        Step_Scan_ = kEndScan;
    }
}

std::optional<std::uint32_t> WiredScanEngine::Waiting_Until() const
{
    // While an abort is pending, the next step jumps to kEndScan at once. Example: Start_Send_
    // 1000 and TimeOut_Calc_ 300 give 1301.
    if (!InScan_ || AbortScan_ || !is_wait_state(Step_Scan_))
        return std::nullopt;
    // Is_Time_Out holds once more than TimeOut_Calc ms have passed.
    return Start_Send_ + static_cast<std::uint32_t>(TimeOut_Calc_) + 1;
}

std::int32_t WiredScanEngine::Closing_Time_Limit() const
{
    // Example: a gateway time-out of 2000 ms gives 6000 ms.
    return kDisableAttempts * Gateway_TimeOut(Add_TimeOut_);
}

std::optional<ScanProgress> WiredScanEngine::Progress() const
{
    const int s = Step_Scan_;
    if (!InScan_ || AbortScan_)
        return std::nullopt;
    // ID_Dev_Primary_ is -1 until the first kNextAddress. The address serves as both the current
    // item and the done count; the total is Last_Primary_ + 1, e.g. 251.
    if (s >= kNextAddress && s <= kWaitReadout && ID_Dev_Primary_ >= 0 &&
        ID_Dev_Primary_ <= Last_Primary_) {
        const auto address = static_cast<std::uint32_t>(ID_Dev_Primary_);
        return ScanProgress{ScanKind::Primary, address, address,
                            static_cast<std::uint32_t>(Last_Primary_ + 1)};
    }
    // Covers the level states with their waits and the readout of a selected meter.
    const bool searching = (s >= kLevel1 && s <= kLevel8 + 1) || s == kSendSelectedReadout ||
                           s == kWaitSelectedReadout;
    // A digit past 9 is passing back to the level above: no mask is asked then.
    const bool selecting = Digits_[0] >= 0 && std::ranges::all_of(Digits_, [](int d) { return d <= 9; });
    if (searching && selecting)
        return ScanProgress{ScanKind::Secondary, mask_of(Digits_),
                            static_cast<std::uint32_t>(Digits_[0]), kFirstDigits};
    return std::nullopt;
}

std::vector<ScanAction> WiredScanEngine::Scan_Decode(std::uint32_t now)
{
    if (!InScan_)
        return {};
    // The closing sequence begins in this same step; kEndScan clears AbortScan_.
    if (AbortScan_)
        Step_Scan_ = kEndScan;
    // Step carries the tick and collects the actions of exactly one state handler.
    Step step{now, {}};
    run_state(step);
    return std::move(step.actions);
}

void WiredScanEngine::run_state(Step& step)
{
    const int s = Step_Scan_;
    // A state outside every range ends the scan.
    if (s == kEnableAnalyzer || s == kWaitEnable || s == kSendSettings || s == kWaitSettings)
        start_states(step);
    else if (s >= kPrimaryStart && s <= kWaitReadout)
        primary_states(step);
    else if (s >= kSecondaryStart && s <= kClearDigits)
        secondary_setup_states(step);
    else if (s >= kLevel1 && s <= kLevel8 + 1)
        (s - kLevel1) % 2 == 0 ? search_level(step, (s - kLevel1) / 2 + 1)
                               : level_wait_state(step, (s - kLevel1) / 2 + 1);
    else if (s == kSendSelectedReadout || s == kWaitSelectedReadout)
        read_selected_reply(step);
    else if (is_closing_state(s))
        end_states(step);
    else
        Step_Scan_ = kEndScan;
}

void WiredScanEngine::start_states(Step& step)
{
    switch (Step_Scan_) {
    case kEnableAnalyzer:
        Enable_Send_In_Last_Step_ = false;
        // Goes straight to kCloseScan because nothing was switched on; Enable_Send_In_Last_Step_
        // stays false, so no End notice follows.
        if (!address_) {
            // Nothing can be sent to an address that is not one: end at once.
            Result_ = ScanResult::NoAnalyzer;
            Step_Scan_ = kCloseScan;
            return;
        }
        Result_ = ScanResult::Normal;
        TimeOut_Calc_ = Gateway_TimeOut(Add_TimeOut_);
        send_text(step, kEnableAnalyzerCommand);
        Step_Scan_ = kWaitEnable;
        return;
    case kWaitEnable:
    case kWaitSettings: {
        const bool enable = Step_Scan_ == kWaitEnable;
        // The enable reply leads on to the settings, and the settings reply leads to the chosen
        // scan type.
        if (reply_is(enable ? kAnalyzerEnabledReply : kSettingsDoneReply)) {
            ID_Dev_Primary_ = -1;
            Step_Scan_ = enable ? kSendSettings
                         : settings_.ScanType == TScanType::saPrimaryAddress ? kPrimaryStart
                                                                             : kSecondaryStart;
        } else if (Answer_Arrived_) {
            Result_ = ScanResult::NoAnalyzer;
            Step_Scan_ = kEndScan;
        }
        // The time-out is checked after the reply, so it decides when both hold in the same step.
        if (timed_out(step)) {
            Result_ = ScanResult::NoAnalyzer;
            Step_Scan_ = kEndScan;
        }
        return;
    }
    case kSendSettings:
        Result_ = ScanResult::Normal;
        TimeOut_Calc_ = Gateway_TimeOut(Add_TimeOut_);
        send(step, Build_Serial_Settings(settings_.Baudrate, settings_.Parity));
        Step_Scan_ = kWaitSettings;
        return;
    }
}

void WiredScanEngine::primary_states(Step& step)
{
    // Taken before the switch; only the send states use it, when ID_Dev_Primary_ already holds the
    // current address.
    const auto address = static_cast<std::uint8_t>(ID_Dev_Primary_);
    switch (Step_Scan_) {
    case kPrimaryStart:
        TimeOut_Calc_ = short_timeout();
        ID_Dev_Primary_ = -1;
        step.actions.push_back(ScanNotice{NoticeKind::Start, 0, false, ScanKind::Primary});
        // Replies to this broadcast are not checked; any reply or the time-out moves on.
        send(step, Build_SND_NKE(kBroadcast), kPrimaryPause);
        Step_Scan_ = kWaitBroadcast;
        return;
    case kWaitBroadcast:
        if (Answer_Arrived_ || timed_out(step))
            Step_Scan_ = kNextAddress;
        return;
    case kNextAddress:
        TimeOut_Calc_ = short_timeout();
        Num_Frame_Read_ = 0;
        // The first increment turns -1 into 0.
        ++ID_Dev_Primary_;
        // A stop is honoured only here, so the meter being read finishes first.
        if (ID_Dev_Primary_ <= Last_Primary_ && !StopScan_) {
            Step_Scan_ = settings_.App_Reset ? kSendReset
                         : settings_.SND_NKE ? kSendNke
                                             : kSendReadout;
        } else {
            // Prepares the End notice that kCloseScan emits.
            Type_To_Send_In_Last_Step_ = ScanKind::Primary;
            Enable_Send_In_Last_Step_ = true;
            Result_ = ScanResult::Normal;
            Step_Scan_ = kEndScan;
        }
        return;
    case kSendReset:
        send(step, Build_App_Reset(address, settings_.App_Reset_Byte, c_field()), kPrimaryPause);
        Step_Scan_ = kWaitReset;
        return;
    case kWaitReset:
        // A meter that ignores the reset is still read.
        if (reply_is_ack() || timed_out(step))
            Step_Scan_ = settings_.SND_NKE ? kSendNke : kSendReadout;
        return;
    case kSendNke:
        send(step, Build_SND_NKE(address), kPrimaryPause);
        Step_Scan_ = kWaitNke;
        return;
    case kWaitNke:
        if (reply_is_ack() || timed_out(step))
            Step_Scan_ = kSendReadout;
        return;
    case kSendReadout:
        // Readouts wait with the long time-out, and all other primary requests with the short one.
        TimeOut_Calc_ = long_timeout();
        send(step, Build_REQ_UD2(address, Num_Frame_Read_, c_field()), kPrimaryPause);
        Step_Scan_ = kWaitReadout;
        return;
    case kWaitReadout:
        read_primary_reply(step);
        return;
    }
}

void WiredScanEngine::read_primary_reply(Step& step)
{
    // Cleared on every call, so only a decode_reply in this step can set it.
    ID_Dev_Found_ = false;
    bool reported = false;
    if (Answer_Arrived_) {
        if (decode_reply()) {
            if (ID_Dev_Found_) {
                step.actions.push_back(primary_meter(ID_Dev_Primary_, true));
                Step_Scan_ = kNextAddress;
            } else {
                // Accepted but not the last frame: request the next one, with Num_Frame_Read_
                // already counted up.
                Step_Scan_ = kSendReadout;
            }
        } else {
            // A reply that is not an accepted frame reports the address as not found.
            step.actions.push_back(primary_meter(ID_Dev_Primary_, false));
            reported = true;
            Step_Scan_ = kNextAddress;
        }
    }
    // A late non-final frame still counts as "not found"; a meter already reported
    // in this step is not reported twice.
    if (timed_out(step) && !ID_Dev_Found_ && !reported) {
        step.actions.push_back(primary_meter(ID_Dev_Primary_, false));
        Step_Scan_ = kNextAddress;
    }
}

void WiredScanEngine::secondary_setup_states(Step& step)
{
    switch (Step_Scan_) {
    case kSecondaryStart:
        TimeOut_Calc_ = short_timeout();
        step.actions.push_back(ScanNotice{NoticeKind::Start, 0, false, ScanKind::Secondary});
        // The order is SND_NKE to 253, then a reset to 255, then SND_NKE to 255; the last one is
        // always sent.
        Step_Scan_ = settings_.SND_NKE ? kSendNke253
                     : settings_.App_Reset ? kSendReset255
                                           : kSendNke255;
        return;
    case kSendNke253:
        send(step, Build_SND_NKE(kSelectedSlave), kSecondaryPause);
        Step_Scan_ = kWaitNke253;
        return;
    case kWaitNke253:
        if (reply_is_ack() || timed_out(step))
            Step_Scan_ = settings_.App_Reset ? kSendReset255 : kSendNke255;
        return;
    case kSendReset255:
        send(step, Build_App_Reset(kBroadcast, settings_.App_Reset_Byte, c_field()),
             kSecondaryPause);
        Step_Scan_ = kWaitReset255;
        return;
    case kWaitReset255:
        if (reply_is_ack() || timed_out(step))
            Step_Scan_ = kSendNke255;
        return;
    case kSendNke255:
        send(step, Build_SND_NKE(kBroadcast), kSecondaryPause);
        Step_Scan_ = kWaitNke255;
        return;
    case kWaitNke255:
        if (Answer_Arrived_ || timed_out(step))
            Step_Scan_ = kClearDigits;
        return;
    case kClearDigits:
        // Every digit is free before level 1 starts counting.
        Digits_.fill(kFreeDigit);
        Step_Scan_ = kLevel1;
        return;
    }
}

void WiredScanEngine::search_level(Step& step, int level)
{
    if (StopScan_) {
        Step_Scan_ = kEndScan;
        return;
    }
    // Counts up this level's digit and frees the deeper ones. Example: at level 2, digits 3, 4
    // become 3, 5 with all the rest free.
    auto& digit = Digits_[static_cast<std::size_t>(level - 1)];
    ++digit;
    std::fill(Digits_.begin() + level, Digits_.end(), kFreeDigit);
    // Past 9 the level is exhausted: control returns to the level above, which counts up its own
    // digit. At level 1 the whole search is done.
    if (digit > 9) {
        if (level == 1) {
            Type_To_Send_In_Last_Step_ = ScanKind::Secondary;
            Enable_Send_In_Last_Step_ = true;
            Step_Scan_ = kEndScan;
        } else {
            Step_Scan_ = state_of_level(level - 1);
        }
        return;
    }
    send(step, Build_Selection(Digits_, c_field()), kSecondaryPause);
    Step_Scan_ = state_of_level(level) + 1;
}

void WiredScanEngine::level_wait_state(const Step& step, int level)
{
    // The time-out is tested first; a reply in the same step decides.
    if (timed_out(step))
        Step_Scan_ = state_of_level(level);
    if (!Answer_Arrived_)
        return;
    // An ack means exactly one meter matched: it is read, and the search then resumes at this
    // level.
    if (reply_is_ack()) {
        Num_Frame_Read_ = 0;
        Sec_Add_Next_Step_ = state_of_level(level);
        Step_Scan_ = kSendSelectedReadout;
    } else if (reply_is(kNoSlaveReply)) {
        Step_Scan_ = state_of_level(level);
    } else {
        // Any other reply means several meters matched, so the search goes one level deeper; at
        // level 8 it stays there and tries the next digit.
        Step_Scan_ = state_of_level(std::min(level + 1, 8));
    }
}

void WiredScanEngine::read_selected_reply(Step& step)
{
    if (Step_Scan_ == kSendSelectedReadout) {
        TimeOut_Calc_ = long_timeout();
        send(step, Build_REQ_UD2(kSelectedSlave, Num_Frame_Read_, c_field()), kSecondaryPause);
        Step_Scan_ = kWaitSelectedReadout;
        return;
    }
    ID_Dev_Found_ = false;
    if (timed_out(step)) {
        TimeOut_Calc_ = short_timeout();
        // With no readout reply, the search returns to the level that selected the meter.
        Step_Scan_ = Sec_Add_Next_Step_;
    }
    if (!Answer_Arrived_)
        return;
    if (decode_reply()) {
        if (ID_Dev_Found_) {
            TimeOut_Calc_ = short_timeout();
            // The meter just decoded is the last entry of slaves_.
            const auto id = hex_number(slaves_.back().Secondary_Addresss);
            step.actions.push_back(ScanNotice{NoticeKind::Meter, id, true, ScanKind::Secondary});
            Step_Scan_ = Sec_Add_Next_Step_;
        } else {
            // More frames are due from this meter.
            Step_Scan_ = kSendSelectedReadout;
        }
        return;
    }
    // Not a frame: several meters answered at once; refine with the next digit.
    TimeOut_Calc_ = short_timeout();
    // Example: 112 (level 3) becomes 114 (level 4); the value is capped at 122.
    Sec_Add_Next_Step_ = std::min(Sec_Add_Next_Step_ + 2, int{kLevel8});
    Step_Scan_ = Sec_Add_Next_Step_;
}

void WiredScanEngine::end_states(Step& step)
{
    switch (Step_Scan_) {
    case kEndScan:
        // Clearing AbortScan_ lets Waiting_Until and Progress work during closing.
        Count_Disable_Analyzer_ = 0;
        AbortScan_ = false;
        Step_Scan_ = kSendDisable;
        return;
    case kSendDisable:
        // After three attempts the scan closes without confirmation.
        if (Count_Disable_Analyzer_ >= kDisableAttempts) {
            Step_Scan_ = kCloseScan;
            return;
        }
        ++Count_Disable_Analyzer_;
        TimeOut_Calc_ = Gateway_TimeOut(Add_TimeOut_);
        send_text(step, kDisableAnalyzerCommand);
        Step_Scan_ = kWaitDisable;
        return;
    case kWaitDisable:
        if (reply_is(kAnalyzerDisabledReply))
            Step_Scan_ = kCloseScan;
        else if (Answer_Arrived_)
            Step_Scan_ = kSendDisable;
        if (timed_out(step))
            Step_Scan_ = kSendDisable;
        return;
    case kCloseScan:
        // The transport is always released. The End notice follows only when the addresses or the
        // D1 digits ran out, or when a primary scan stopped.
        step.actions.push_back(CloseTransport{});
        InScan_ = false;
        if (Enable_Send_In_Last_Step_)
            step.actions.push_back(
                ScanNotice{NoticeKind::End, 0, false, Type_To_Send_In_Last_Step_});
        return;
    }
}

void WiredScanEngine::send(Step& step, std::vector<std::uint8_t> bytes, std::uint32_t pause_ms)
{
    // Start_Send_ estimates the send at now plus the pause until Request_Sent reports the real
    // moment.
    if (pause_ms > 0)
        step.actions.push_back(SleepFor{pause_ms});
    step.actions.push_back(SendDatagram{std::move(bytes)});
    // Until the caller reports the real moment of sending.
    Answer_Arrived_ = false;
    Start_Send_ = step.now + pause_ms;
}

void WiredScanEngine::send_text(Step& step, std::string_view text)
{
    // Analyzer commands go as raw text bytes with no pause.
    send(step, std::vector<std::uint8_t>(text.begin(), text.end()));
}

bool WiredScanEngine::timed_out(const Step& step) const
{
    return Is_Time_Out(step.now, Start_Send_, TimeOut_Calc_);
}

std::span<const std::uint8_t> WiredScanEngine::reply() const
{
    // Covers only the Ans_Len_ bytes of the latest datagram.
    return {Ans_Array_.data(), Ans_Len_};
}

bool WiredScanEngine::reply_is(std::string_view expected) const
{
    // Without a datagram this step, no reply matches.
    return Answer_Arrived_ && Reply_Is(reply(), expected);
}

bool WiredScanEngine::reply_is_ack() const
{
    return Answer_Arrived_ && Reply_Is_Ack(reply());
}

bool WiredScanEngine::decode_reply()
{
    const auto frame = reply();
    if (!Frame_Accepted(frame))
        return false;
    // The first frame of a meter passes no index, and later frames pass the index the earlier
    // decode returned.
    const auto index = Num_Frame_Read_ == 0 ? std::nullopt : std::optional(Index_Device_);
    const auto decoded = Decode_Frame(slaves_, index, frame);
    if (!decoded)
        return false;
    Index_Device_ = decoded->index;
    ++Num_Frame_Read_;
    // Example: with Cut_After 3, the meter counts as read after its third frame, even if it
    // reports more.
    if (decoded->last_telegram || Num_Frame_Read_ >= settings_.Cut_After)
        ID_Dev_Found_ = true;
    return true;
}

CFieldChoice WiredScanEngine::c_field() const
{
    return {settings_.Fix_C_Field, settings_.Fix_C_Field_Value};
}

std::int32_t WiredScanEngine::short_timeout() const
{
    return Short_TimeOut(settings_.Baudrate, Add_TimeOut_);
}

std::int32_t WiredScanEngine::long_timeout() const
{
    return Long_TimeOut(settings_.Baudrate, Add_TimeOut_);
}

} // namespace tessaril
