#pragma once
// The program settings remembered between runs, and their file Tessaril.xml.

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace tessaril {

// The program settings with their defaults.
struct ProgramSettings {
    std::string Name_Project;                     // last active configuration
    std::string Last_IP_Address = "192.168.2.205";  // last address of the update over Ethernet
    std::string Language_Name = "English";          // selected language
    bool Enable_Internet = false;                 // the program may use the internet
    bool Enable_Update = false;                   // look for a new version while running
    bool Enable_Jump_Field_Tables = false;        // Enter moves to the next table cell
    bool Enable_Auto_Size_Columns = false;        // header double-click sizes a column
    bool EDE_Standard_Layout = false;             // the EDE file was last saved in the standard layout 2.3

    bool operator==(const ProgramSettings&) const = default;
};

// Name of the settings file in the program folder.
inline constexpr std::string_view kSettingsFile = "Tessaril.xml";

// The settings file of the program folder `dir_program`.
std::filesystem::path settings_file(const std::filesystem::path& dir_program);

// The settings held by the bytes of a settings file. Each value is read on its
// own: a missing element gives its default, and a flag is on only for the text "1".
// Bytes that are not a well-formed document give all defaults.
ProgramSettings parse_program_settings(std::string_view bytes);

// The settings of `file`; all defaults when it is missing or unreadable.
ProgramSettings read_program_settings(const std::filesystem::path& file);

// The text of the settings file for `settings`.
std::string program_settings_xml(const ProgramSettings& settings);

// Writes `settings` to `file` safely; the error names the file and the reason.
[[nodiscard]] std::expected<void, std::string> write_program_settings(
    const std::filesystem::path& file, const ProgramSettings& settings);

} // namespace tessaril
