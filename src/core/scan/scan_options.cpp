/*
 * Turns the Scan & Decode window's control values into the settings a scan starts with, and turns
 * finished settings into the record that saves a scan's result. Scan_Settings_Of checks its input
 * in a fixed order: the reset sub-code first, and only when a reset is asked for, then the joined
 * IP octets. The first check that fails returns its refusal at once. Only then are the remaining
 * fields copied, with Baud and Cut_After falling back to defaults when they are not integers.
 */
#include "core/scan/scan_options.h"

#include "core/common/dotted_quad.h"
#include "core/common/integer_text.h"

namespace tessaril {
namespace {

constexpr std::int32_t kDefaultBaud = 2400;
constexpr std::int32_t kDefaultCutAfter = 3;
constexpr std::int32_t kLargestSubCode = 255;

} // namespace

// An empty text is not a refusal: it yields -1, meaning no sub-code. Text that parse_int32
// rejects, or a value outside 0 to 255 such as "300" or "-1", yields nothing, and Scan_Settings_Of
// turns that into kMsgResetSubCode.
std::optional<std::int32_t> Reset_Sub_Code(std::string_view text)
{
    if (text.empty())
        return -1;
    const auto code = parse_int32(text);
    if (!code || *code < 0 || *code > kLargestSubCode)
        return std::nullopt;
    return code;
}

std::int32_t Cut_After_Of(std::string_view text)
{
    return int32_or(text, kDefaultCutAfter);
}

std::expected<ScanSettings, OptionsRefusal> Scan_Settings_Of(const ScanOptionsInput& input)
{
    ScanSettings s;
    if (input.App_Reset) {
        const auto code = Reset_Sub_Code(input.App_Reset_Byte);
        if (!code)
            return std::unexpected(OptionsRefusal{kMsgResetSubCode, {}});
        s.App_Reset_Byte = *code;
    }
    // Any ScanBy other than 1 selects a primary scan.
    s.ScanType = input.ScanBy == 1 ? TScanType::saSecondaryAddress : TScanType::saPrimaryAddress;
    // The octets are joined with a dot between each pair, so an empty octet still leaves its dots,
    // as in "192.168..1". The refusal then carries exactly what was typed.
    for (const auto& octet : input.IP) {
        if (!s.IP_Address.empty())
            s.IP_Address += '.';
        s.IP_Address += octet;
    }
    if (!parse_dotted_quad(s.IP_Address))
        return std::unexpected(OptionsRefusal{kMsgNotAnAddress, s.IP_Address});
    // A baud item that is not an integer falls back to 2400.
    s.Baudrate = int32_or(input.Baud, kDefaultBaud);
    s.Parity = input.Parity;
    s.App_Reset = input.App_Reset;
    s.SND_NKE = input.SND_NKE;
    s.Cut_After = Cut_After_Of(input.Cut_After);
    s.Fix_C_Field = input.Fix_C_Field;
    s.Fix_C_Field_Value = input.Fix_C_Field_Value;
    s.Remote = input.Remote;
    return s;
}

TSaveConfXML Save_Options_Of(const ScanSettings& settings, bool append,
                             const std::filesystem::path& file)
{
    TSaveConfXML record;
    record.Append = append ? 1 : 0;
    // The saving record stores the scan type and both flags as 1 or 0.
    record.Node_ID_Type = settings.ScanType == TScanType::saSecondaryAddress ? 1 : 0;
    record.SND_NKE = settings.SND_NKE ? 1 : 0;
    record.Reset_App = settings.App_Reset ? 1 : 0;
    record.Cut_After = settings.Cut_After;
    record.File_Name = file;
    return record;
}

} // namespace tessaril
