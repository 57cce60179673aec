/*
 * Turns positional arguments into the updater's settings: argument 1 is the port, arguments 2 to 5
 * are the FW, FR, PW and PR switches, and arguments 6 and 7 are the firmware and configuration
 * paths. start_mode then picks what the program does from the argument count and the two write
 * switches.
 */
#include "core/serial_updater/update_command_line.h"

#include <algorithm>

namespace tessaril::boot {
namespace {

bool same_letters(std::string_view a, std::string_view b)
{
    // Only ASCII letters are folded; any other byte, UTF-8 bytes included, must match exactly, and
    // texts of different length never compare equal.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::ranges::equal(a, b, [&](char x, char y) { return lower(x) == lower(y); });
}

std::filesystem::path utf8_path(std::string_view text)
{
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

} // namespace

UpdateCommandLine parse_update_command_line(std::span<const std::string> arguments)
{
    // A missing argument reads as an empty text.
    const auto argument = [&](std::size_t number) -> std::string_view {
        // Numbers count from 1, so argument n reads arguments[n - 1]; with three arguments,
        // argument(4) is empty and its switch is off.
        return number <= arguments.size() ? std::string_view(arguments[number - 1]) : std::string_view();
    };
    UpdateCommandLine line;
    line.PCount = static_cast<int>(arguments.size());
    line.Com_Port = argument(1);
    line.PFirm = same_letters(argument(2), "FW");
    // FR counts only when FW is set; a line like "COM1 x FR" leaves both off.
    line.PRFirm = line.PFirm && same_letters(argument(3), "FR");
    line.PProj = same_letters(argument(4), "PW");
    line.PRProj = line.PProj && same_letters(argument(5), "PR");
    line.Firm_File = utf8_path(argument(6));
    line.Proj_File = utf8_path(argument(7));
    return line;
}

StartMode start_mode(const UpdateCommandLine& command_line)
{
    // No arguments at all opens the maintenance panel, even though every switch is off.
    if (command_line.PCount == 0)
        return StartMode::Maintenance;
    if (command_line.PFirm || command_line.PProj)
        return StartMode::Automatic;
    return StartMode::NothingToDo;
}

} // namespace tessaril::boot
