// tessaril-cli check PROJECT_DIR: every value of a configuration that a dialog
// would refuse, one line each: file, place, catalogue text.

#include "cli_command.h"

#include "core/comm_settings/comm_settings_check.h"
#include "core/comm_settings/pargen_file.h"
#include "core/common/xml_file.h"
#include "core/mbus_network/bdt_rules.h"
#include "core/mbus_network/bdt_table.h"
#include "core/mbus_network/network_check.h"
#include "core/mbus_network/network_editor_reader.h"
#include "core/shell/catalogue.h"
#include "core/shell/project_folders.h"

#include <filesystem>
#include <iostream>
#include <string>

namespace tessaril::cli {
namespace {

namespace fs = std::filesystem;

// Counts the problems it prints.
class Report {
public:
    void line(const fs::path& file, const std::string& place, const std::string& text)
    {
        std::cout << file.filename().string() << ": " << place << ": " << text << '\n';
        ++count_;
    }
    int count() const { return count_; }

private:
    int count_ = 0;
};

// A file that exists but is not well-formed XML is read as defaults by the
// product; the user should know before trusting what the dialogs show.
void check_well_formed(const fs::path& file, Report& report)
{
    if (!fs::exists(file))
        return;
    pugi::xml_document doc;
    if (!load_xml_file(doc, file))
        report.line(file, "document", "not well-formed XML; the defaults are used instead");
}

void check_pargen(const fs::path& file, const Catalogue& catalogue, Report& report)
{
    check_well_formed(file, report);
    CommSettings settings;
    load_comm_settings(file, settings);
    for (const auto& failure : comm_settings_failures(settings))
        report.line(file, std::string(failure.element), catalogue.text(failure.message));
}

std::string node_place(const TNodo& node, std::size_t index)
{
    return "node " + std::to_string(index + 1) + " \"" + node.Description + "\"";
}

void check_network(const fs::path& file, const Catalogue& catalogue, Report& report)
{
    const auto network = read_network_for_editor(file);
    if (network.error)
        report.line(file, "document", *network.error);
    for (const auto& failure : network_failures(network.nodes)) {
        const auto& node = network.nodes[failure.node];
        std::string place = node_place(node, failure.node);
        if (failure.variable)
            place += " variable " + std::to_string(*failure.variable + 1) + " \""
                     + node.Var_List[*failure.variable].Description + "\"";
        report.line(file, place, catalogue.text(failure.message));
    }
}

void check_broadcast_table(const fs::path& file, const Catalogue& catalogue, Report& report)
{
    check_well_formed(file, report);
    BdtTable table;
    table.load(file);
    const auto lookup = [&catalogue](int n) { return catalogue.text(n); };
    for (const auto& failure : bdt_failures(table.rows()))
        report.line(file, "row " + std::to_string(failure.row), bdt_error_text(failure, lookup));
}

} // namespace

int run_check(std::span<char* const> args)
{
    if (args.size() != 1) {
        std::cerr << "usage: tessaril-cli check PROJECT_DIR\n";
        return kUsage;
    }
    const fs::path folder = args[0];
    if (!fs::is_directory(folder)) {
        std::cerr << "tessaril-cli: \"" << folder.string() << "\" is not a configuration folder\n";
        return kInputError;
    }
    const Catalogue catalogue;
    const auto files = Set_Files(folder);
    Report report;
    check_pargen(files.File_ParGen, catalogue, report);
    check_network(files.File_MBus, catalogue, report);
    check_broadcast_table(files.File_BDT, catalogue, report);
    return report.count() == 0 ? kSuccess : kInputError;
}

} // namespace tessaril::cli
