#include "core/shell/program_settings.h"

#include "core/common/safe_file.h"
#include "core/common/xml_file.h"

#include <pugixml.hpp>

namespace tessaril {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRoot = "Conf_Settings";

// Where each value lives: the group element under the root and the value element.
struct TextPlace {
    const char* group;
    const char* element;
    std::string ProgramSettings::*field;
};

struct FlagPlace {
    const char* group;
    const char* element;
    bool ProgramSettings::*field;
};

// In the order the file holds them.
constexpr TextPlace kTexts[] = {
    {"lastproj", "projectname", &ProgramSettings::Name_Project},
    {"lastipadd", "ipaddress", &ProgramSettings::Last_IP_Address},
    {"lastlang", "language", &ProgramSettings::Language_Name},
};

constexpr const char* kFlagGroup = "lastinternet";

// The layout chosen for the EDE file follows the switches in a group of its own.
constexpr FlagPlace kFlags[] = {
    {kFlagGroup, "enable_internet", &ProgramSettings::Enable_Internet},
    {kFlagGroup, "enable_update", &ProgramSettings::Enable_Update},
    {kFlagGroup, "enable_jump_field_tables", &ProgramSettings::Enable_Jump_Field_Tables},
    {kFlagGroup, "Double_Click_Auto_Size", &ProgramSettings::Enable_Auto_Size_Columns},
    {"lastede", "ede_standard_layout", &ProgramSettings::EDE_Standard_Layout},
};

// Values are read exactly as stored: a value of blanks only and line breaks
// inside a value survive a save and a read.
constexpr unsigned kParseFlags =
    (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_ws_pcdata_single;

constexpr const char* kOn = "1";
constexpr const char* kOff = "0";

pugi::xml_node group_of(pugi::xml_node root, const char* group)
{
    auto node = root.child(group);
    return node ? node : root.append_child(group);
}

// Builds the settings tree, its elements in the order of the file.
void build_document(pugi::xml_document& doc, const ProgramSettings& settings)
{
    auto root = doc.append_child(kRoot);
    for (const auto& place : kTexts)
        group_of(root, place.group).append_child(place.element).text().set(
            (settings.*place.field).c_str());
    for (const auto& place : kFlags)
        group_of(root, place.group).append_child(place.element).text().set(
            settings.*place.field ? kOn : kOff);
}

} // namespace

fs::path settings_file(const fs::path& dir_program)
{
    return dir_program / kSettingsFile;
}

ProgramSettings parse_program_settings(std::string_view bytes)
{
    ProgramSettings settings;
    pugi::xml_document doc;
    if (!parse_xml_text(doc, bytes, kParseFlags))
        return settings;
    const auto root = first_element(doc);
    for (const auto& place : kTexts) {
        const auto value = root.child(place.group).child(place.element);
        if (value)
            settings.*place.field = value.text().get();
    }
    for (const auto& place : kFlags)
        settings.*place.field =
            std::string_view(root.child(place.group).child(place.element).text().get()) == kOn;
    return settings;
}

ProgramSettings read_program_settings(const fs::path& file)
{
    const auto bytes = read_whole_file(file);
    return bytes ? parse_program_settings(*bytes) : ProgramSettings{};
}

std::string program_settings_xml(const ProgramSettings& settings)
{
    pugi::xml_document doc;
    build_document(doc, settings);
    return xml_text(doc);
}

std::expected<void, std::string> write_program_settings(const fs::path& file,
                                                        const ProgramSettings& settings)
{
    pugi::xml_document doc;
    build_document(doc, settings);
    return save_xml_file(doc, file);
}

} // namespace tessaril
