/*
 * Maps a status line and a numeric code to the text and colour the window shows, by indexing one
 * of three constant tables with the code. The two typed overloads turn their enum into its integer
 * and go through the int overload, which does the bounds check. A code outside the chosen table,
 * whether negative or too large, gives the grey "Error" entry, which differs in colour from the
 * red "Error" a line can show.
 */
#include "core/serial_updater/status_texts.h"

#include <span>
#include <utility>

namespace tessaril::boot {
namespace {

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kGray = 0x808080;
constexpr std::uint32_t kLime = 0x00FF00;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x008000;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kYellow = 0xFFFF00;

// Each table is indexed by the code.
constexpr StatusText kInitTexts[] = {
    {"Waiting...", kBlack},
    {"OK", kLime},
    {"Device Not Found", kRed},
    {"PROTECTION", kRed},
};

constexpr StatusText kFirmwareTexts[] = {
    {"Not Used", kGray},
    {"Waiting...", kBlack},
    {"OK", kLime},
    {"Write in Progress...", kGreen},
    {"Read in Progress...", kBlue},
    {"Error", kRed},
    {"Error After Read", kRed},
    {"File Firmware not found", kRed},
    {"PROTECTION", kRed},
};

// The firmware table has PROTECTION at index 8, but this table has "Erase Memory" there; LineCode
// gives FirmwareProtection and EraseMemory both the value 8, and ProjectProtection's 9 reaches the
// last entry, so each table's order must follow the enum values.
constexpr StatusText kProjectTexts[] = {
    {"Not Used", kGray},
    {"Waiting...", kBlack},
    {"OK", kLime},
    {"Write in Progress...", kGreen},
    {"Read in Progress...", kBlue},
    {"Error", kRed},
    {"Error After Read", kRed},
    {"File Project not found", kRed},
    {"Erase Memory", kYellow},
    {"PROTECTION", kRed},
};

constexpr StatusText kUnknownCode{"Error", kGray};

std::span<const StatusText> table_of(StatusLine line)
{
    switch (line) {
    case StatusLine::Init:
        return kInitTexts;
    case StatusLine::Firmware:
        return kFirmwareTexts;
    case StatusLine::Project:
        return kProjectTexts;
    }
    // Reached only for a value outside the three enumerators; the empty span makes every code
    // unknown.
    return {};
}

} // namespace

StatusText status_text(StatusLine line, int code)
{
    const auto table = table_of(line);
    // For example, code 9 on the firmware line: the table holds 9 entries, so 9 >= 9 and the
    // unknown entry is returned.
    if (code < 0 || static_cast<std::size_t>(code) >= table.size())
        return kUnknownCode;
    return table[static_cast<std::size_t>(code)];
}

StatusText status_text(InitCode code)
{
    return status_text(StatusLine::Init, std::to_underlying(code));
}

StatusText status_text(StatusLine line, LineCode code)
{
    return status_text(line, std::to_underlying(code));
}

} // namespace tessaril::boot
