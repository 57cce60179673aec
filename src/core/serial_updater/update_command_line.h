#pragma once
// The serial updater's command line: port, four operation switches, firmware file
// and configuration image.

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace tessaril::boot {

struct UpdateCommandLine {
    int PCount = 0;      // number of arguments
    bool PFirm = false;  // write the firmware
    bool PRFirm = false; // verify the firmware
    bool PProj = false;  // write the configuration image
    bool PRProj = false; // verify the configuration image
    std::string Com_Port;
    std::filesystem::path Firm_File;
    std::filesystem::path Proj_File;
};

// What the program does with its command line.
enum class StartMode {
    Maintenance, // no arguments: the empty maintenance panel
    Automatic,   // something to write: the automatic sequence
    NothingToDo, // arguments, but nothing to write: an error message, then the end
};

inline constexpr std::string_view kNothingToDoMessage = "Error!!! No update must do into device.";

// Reads the arguments after the program's name (UTF-8). Switches are compared without
// regard to case; verification without writing is dropped.
[[nodiscard]] UpdateCommandLine parse_update_command_line(std::span<const std::string> arguments);

[[nodiscard]] StartMode start_mode(const UpdateCommandLine& command_line);

} // namespace tessaril::boot
