#pragma once
// The wired scan as a state machine without I/O: the caller feeds it datagrams and
// the clock, runs one step at a time and carries out the actions each step returns
// (pause, send, report a notice, close the transport). Tests run whole scans in
// virtual time; the scan worker runs it over a UDP socket.

#include "core/scan/gateway.h"
#include "core/scan/request_frames.h"
#include "core/scan/scan_report.h"
#include "core/scan/slave_mbus.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace tessaril {

enum class TScanType { saPrimaryAddress, saSecondaryAddress };

// The options of a scan as the Scan & Decode window collects them.
struct ScanSettings {
    TScanType ScanType = TScanType::saPrimaryAddress;
    std::string IP_Address;
    std::int32_t Baudrate = 2400;
    std::int32_t Parity = 1;           // 0 none, 1 even, 2 odd
    bool App_Reset = false;            // send an application reset before reading
    bool SND_NKE = false;              // send SND_NKE before reading
    std::int32_t Cut_After = 3;        // greatest number of frames read from one meter
    bool Fix_C_Field = false;
    std::int32_t Fix_C_Field_Value = 0; // 0: 0x5X, 1: 0x7X
    bool Remote = false;               // enlarge every time-out by 10 s
    std::int32_t App_Reset_Byte = -1;  // application reset sub-code, or -1 for none
};

// Pause this long before the next action.
struct SleepFor {
    std::uint32_t ms = 0;
};

// Send these bytes as one datagram to the converter; the caller then reports the
// moment of sending with Request_Sent.
struct SendDatagram {
    std::vector<std::uint8_t> bytes;
};

// The scan has ended: release the transport.
struct CloseTransport {};

using ScanAction = std::variant<SleepFor, SendDatagram, ScanNotice, CloseTransport>;

// The highest primary address a primary scan tries.
inline constexpr int kHighestPrimary = 250;

class WiredScanEngine {
public:
    // Starts a scan; false, with nothing changed, when one is running.
    [[nodiscard]] bool Start_Scan(const ScanSettings& settings);

    // Requests a stop: the current meter or digit finishes first.
    void Stop_Scan() { StopScan_ = true; }
    // Requests an abort: the next step ends the scan. Ignored once the scan is
    // switching analyzer mode off, so that the closing sequence runs once.
    void Abort_Scan();

    // A datagram from the converter arrived; it replaces the previous one. A datagram
    // longer than kAnswerCapacity is dropped (false).
    [[nodiscard]] bool Datagram_Arrived(std::span<const std::uint8_t> datagram);

    // The caller sent the datagram of the last SendDatagram action at tick `now`.
    void Request_Sent(std::uint32_t now);

    // The datagram of the last SendDatagram action could not be sent. During the scan
    // this ends it (SendFailed) through the closing sequence, so the off command is
    // still tried; an off command that could not be sent counts as an attempt.
    void Send_Failed();

    // Runs one step of the state machine at tick `now` and returns what to do, in order.
    [[nodiscard]] std::vector<ScanAction> Scan_Decode(std::uint32_t now);

    // While the scan waits for a reply: the first tick at which the wait has timed
    // out. Nothing when the next step has work to do at once (or no scan runs). A
    // reply may end the wait earlier; only a step tells.
    [[nodiscard]] std::optional<std::uint32_t> Waiting_Until() const;

    // The longest the closing sequence (analyzer mode off) can take, in ms: every
    // attempt of the off command waiting its whole time-out.
    [[nodiscard]] std::int32_t Closing_Time_Limit() const;

    // While the scan tries addresses or searches digits: what it asks now and how
    // far it has come. Nothing while it sets the line up or closes.
    [[nodiscard]] std::optional<ScanProgress> Progress() const;

    // The highest primary address a primary scan tries, from the next start:
    // kHighestPrimary unless a test shortens the range.
    void Set_Last_Primary(int address) { Last_Primary_ = address; }

    bool InScan() const { return InScan_; }
    ScanResult Result() const { return Result_; }
    bool StopScan() const { return StopScan_; }
    bool AbortScan() const { return AbortScan_; }
    int Step_Scan() const { return Step_Scan_; }

    // The converter's address, when the scan's address text is a valid IPv4 address.
    std::optional<std::array<std::uint8_t, 4>> Converter_Address() const { return address_; }

    // The meters read so far, in the order found.
    const WiredSlaveList& Slaves() const { return slaves_; }
    // Empties the slave list (between scans).
    void Cancel_Device_List() { slaves_.clear(); }

private:
    struct Step {
        std::uint32_t now;
        std::vector<ScanAction> actions;
    };

    void run_state(Step& step);
    void start_states(Step& step);
    void primary_states(Step& step);
    void read_primary_reply(Step& step);
    void secondary_setup_states(Step& step);
    void search_level(Step& step, int level);
    void level_wait_state(const Step& step, int level);
    void read_selected_reply(Step& step);
    void end_states(Step& step);

    void send(Step& step, std::vector<std::uint8_t> bytes, std::uint32_t pause_ms = 0);
    void send_text(Step& step, std::string_view text);
    bool timed_out(const Step& step) const;
    bool reply_is(std::string_view expected) const;
    bool reply_is_ack() const;
    std::span<const std::uint8_t> reply() const;
    // Decodes the reply as the next frame of the meter being read; false when it is
    // not an accepted frame. Sets ID_Dev_Found when the meter is read completely.
    bool decode_reply();
    CFieldChoice c_field() const;
    std::int32_t short_timeout() const;
    std::int32_t long_timeout() const;

    ScanSettings settings_;
    std::optional<std::array<std::uint8_t, 4>> address_;
    WiredSlaveList slaves_;

    bool InScan_ = false;
    ScanResult Result_ = ScanResult::None;
    bool StopScan_ = false;
    bool AbortScan_ = false;
    int Step_Scan_ = 0;
    std::int32_t Add_TimeOut_ = 0;

    bool Answer_Arrived_ = false;
    std::array<std::uint8_t, kAnswerCapacity> Ans_Array_{};
    std::size_t Ans_Len_ = 0;
    std::int32_t TimeOut_Calc_ = 0;
    std::uint32_t Start_Send_ = 0;
    std::int32_t Count_Disable_Analyzer_ = 0;

    int Last_Primary_ = kHighestPrimary;
    int ID_Dev_Primary_ = -1;
    bool ID_Dev_Found_ = false;
    std::int32_t Num_Frame_Read_ = 0;
    std::size_t Index_Device_ = 0;
    SearchDigits Digits_{};
    int Sec_Add_Next_Step_ = 0;
    bool Enable_Send_In_Last_Step_ = false;
    ScanKind Type_To_Send_In_Last_Step_ = ScanKind::Primary;
};

} // namespace tessaril
