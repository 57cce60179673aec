#pragma once
// The options of a scan as the Scan & Decode window's controls hold them, and the
// scan and saving settings made of them.

#include "core/scan/save_conf_xml.h"
#include "core/scan/scan_messages.h"
#include "core/scan/wired_scan_engine.h"

#include <array>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tessaril {

// The line's baud rates, in the order the lists offer them.
inline constexpr std::array<std::int32_t, 8> kScanBaudRates = {300,  600,   1200,  2400,
                                                               4800, 9600, 19200, 38400};

// The controls' values as typed or chosen.
struct ScanOptionsInput {
    int ScanBy = 0;                          // 0 primary address, 1 secondary address
    std::array<std::string, 4> IP;           // the four octets, as typed
    std::string Baud = "2400";               // the chosen baud item
    int Parity = 1;                          // 0 none, 1 even, 2 odd
    bool App_Reset = false;
    std::string App_Reset_Byte;              // the reset sub-code; empty for none
    bool SND_NKE = false;
    std::string Cut_After = "3";
    bool Fix_C_Field = false;
    int Fix_C_Field_Value = 0;               // 0 "0x5X", 1 "0x7X"
    bool Remote = false;                     // enlarge every time-out
};

// The application-reset sub-code typed in `text`: -1 when it is empty, else an
// integer 0 to 255 (decimal, or hexadecimal with "$" or "0x"); nothing otherwise.
[[nodiscard]] std::optional<std::int32_t> Reset_Sub_Code(std::string_view text);

// The greatest number of frames read per meter typed in `text`; 3 when it is not an integer.
[[nodiscard]] std::int32_t Cut_After_Of(std::string_view text);

// Why the options cannot start a scan: a catalogue message and what follows it.
struct OptionsRefusal {
    int message = 0;
    std::string detail;
    friend bool operator==(const OptionsRefusal&, const OptionsRefusal&) = default;
};

// The settings a scan starts with. The sub-code is read only when the reset is
// asked for; one that is not valid gives kMsgResetSubCode. Octets that do not
// make an IPv4 address give kMsgNotAnAddress followed by the address as typed.
[[nodiscard]] std::expected<ScanSettings, OptionsRefusal> Scan_Settings_Of(
    const ScanOptionsInput& input);

// The saving record for the result of a scan run with `settings`, replacing `file`
// or appending to it.
[[nodiscard]] TSaveConfXML Save_Options_Of(const ScanSettings& settings, bool append,
                                           const std::filesystem::path& file);

} // namespace tessaril
