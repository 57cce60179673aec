#include "core/configuration_check/configuration_check.h"

#include "core/comm_settings/comm_settings_check.h"
#include "core/comm_settings/pargen_file.h"
#include "core/common/in_quotes.h"
#include "core/common/published_text.h"
#include "core/common/xml_file.h"
#include "core/compiler/bank_compiler.h"
#include "core/configuration_check/check_messages.h"
#include "core/ede/published_names.h"
#include "core/mbus_network/bdt_rules.h"
#include "core/mbus_network/bdt_table.h"
#include "core/mbus_network/network_check.h"
#include "core/mbus_network/network_editor_reader.h"
#include "core/shell/project_folders.h"

#include <algorithm>

namespace tessaril {
namespace {

namespace fs = std::filesystem;

constexpr char kDocumentPlace[] = "document";

CheckFinding error(const fs::path& file, std::string place, std::string text)
{
    return {file.filename().string(), std::move(place), std::move(text), FindingSeverity::Error};
}

// Appends the finding of a file that exists but cannot be read as an XML
// document (the product would read defaults or refuse to compile); true when the
// file is absent or well-formed, so its values can be checked.
bool check_document(const fs::path& file, std::vector<CheckFinding>& findings)
{
    const auto text = read_xml_file(file);
    if (!text) {
        findings.push_back(error(file, kDocumentPlace, text.error()));
        return false;
    }
    if (!*text)
        return true;
    pugi::xml_document doc;
    if (const auto parsed = parse_xml_text(doc, **text); !parsed) {
        findings.push_back(error(file, kDocumentPlace, not_well_formed_file(file, parsed.error())));
        return false;
    }
    return true;
}

// The texts of ParGen.xml that the EDE file or the device carry as written: the
// device names and instances of both kinds of network.
std::string breaking_text(char32_t character, const Catalogue& catalogue)
{
    return catalogue.text(kMsgFieldBreakingCharacter) + character_name(character);
}

bool check_pargen(const fs::path& file, const Catalogue& catalogue, std::vector<CheckFinding>& findings)
{
    if (!check_document(file, findings))
        return false;
    CommSettings settings;
    load_comm_settings(file, settings);
    for (const auto& failure : comm_settings_failures(settings))
        findings.push_back(error(file, std::string(failure.element), catalogue.text(failure.message) + failure.character));
    return true;
}

// The export's settings as the EDE export reads them; defaults when ParGen.xml
// cannot be read (that is reported on its own).
EdeSettings export_settings(const fs::path& file)
{
    const auto settings = compiler::read_settings_file(file);
    return settings ? ede_settings(*settings) : EdeSettings{};
}

bool check_network(const fs::path& file, const EdeSettings& settings, const Catalogue& catalogue,
                   std::vector<CheckFinding>& findings)
{
    if (!check_document(file, findings))
        return false;
    const auto network = read_network_for_editor(file);
    if (network.error)
        findings.push_back(error(file, kDocumentPlace, *network.error));
    for (auto& finding : network_findings(network.nodes, settings, catalogue))
        findings.push_back(std::move(finding));
    return true;
}

bool check_broadcast_table(const fs::path& file, const Catalogue& catalogue, std::vector<CheckFinding>& findings)
{
    if (!check_document(file, findings))
        return false;
    BdtTable table;
    table.load(file);
    const auto lookup = [&catalogue](int n) { return catalogue.text(n); };
    for (const auto& failure : bdt_failures(table.rows()))
        findings.push_back(error(file, "row " + std::to_string(failure.row), bdt_error_text(failure, lookup)));
    return true;
}

// What the compile of the Update Device step would refuse: the converter's limits
// and the elements it cannot do without. They concern the configuration as a whole.
void check_compile(const fs::path& folder, std::vector<CheckFinding>& findings)
{
    const auto result = compiler::Build_Bank_Images(folder);
    if (result.status == compiler::CompileStatus::Refused)
        for (const auto& message : result.messages)
            findings.push_back({"compile", "refused", message, FindingSeverity::Error});
}

// The folder's name is the configuration's name, which the EDE file's first line carries.
void check_folder_name(const fs::path& folder, const Catalogue& catalogue, std::vector<CheckFinding>& findings)
{
    const auto name = folder_configuration_name(folder);
    if (const auto character = field_breaking_character(name))
        findings.push_back({visible_text(name), "configuration name", breaking_text(*character, catalogue),
                            FindingSeverity::Error});
}

} // namespace

std::string network_place_text(std::span<const TNodo> nodes, std::size_t node,
                               std::optional<std::size_t> variable)
{
    // A description may hold a line break; the place stays on one line.
    std::string place = "node " + std::to_string(node + 1) + " " + in_quotes(visible_text(nodes[node].Description));
    if (variable)
        place += " variable " + std::to_string(*variable + 1) + " "
                 + in_quotes(visible_text(nodes[node].Var_List[*variable].Description));
    return place;
}

std::vector<CheckFinding> check_configuration(const fs::path& folder, const Catalogue& catalogue)
{
    const auto files = Set_Files(folder);
    std::vector<CheckFinding> findings;
    check_folder_name(folder, catalogue, findings);
    const bool pargen = check_pargen(files.File_ParGen, catalogue, findings);
    const bool network = check_network(files.File_MBus, export_settings(files.File_ParGen), catalogue, findings);
    const bool broadcast = check_broadcast_table(files.File_BDT, catalogue, findings);
    if (pargen && network && broadcast)
        check_compile(folder, findings);
    return findings;
}

bool has_errors(std::span<const CheckFinding> findings)
{
    return std::ranges::any_of(findings,
                               [](const CheckFinding& f) { return f.severity == FindingSeverity::Error; });
}

} // namespace tessaril
