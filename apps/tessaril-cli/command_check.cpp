// tessaril-cli check PROJECT_DIR: every value of a configuration that a dialog
// would refuse, and every limit of the converter the compile would refuse, one
// line each: file, place, text.

#include "cli_command.h"
#include "project_folder.h"

#include "core/comm_settings/comm_settings_check.h"
#include "core/comm_settings/pargen_file.h"
#include "core/common/xml_file.h"
#include "core/compiler/bank_compiler.h"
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
        print(file.filename().string(), place, text);
    }
    // What the compile refuses concerns the configuration as a whole.
    void compile_refusal(const std::string& text) { print("compile", "refused", text); }
    int count() const { return count_; }

private:
    void print(const std::string& file, const std::string& place, const std::string& text)
    {
        std::cout << file << ": " << place << ": " << text << '\n';
        ++count_;
    }

    int count_ = 0;
};

// Reports a file that exists but cannot be read as an XML document (the product
// would read defaults or refuse to compile); true when the file is absent or
// well-formed, so its values can be checked.
bool check_document(const fs::path& file, Report& report)
{
    const auto text = read_xml_file(file);
    if (!text) {
        report.line(file, "document", text.error());
        return false;
    }
    if (!*text)
        return true;
    pugi::xml_document doc;
    if (const auto parsed = doc.load_buffer((*text)->data(), (*text)->size()); !parsed) {
        report.line(file, "document", not_well_formed_file(file, not_well_formed(parsed)));
        return false;
    }
    return true;
}

bool check_pargen(const fs::path& file, const Catalogue& catalogue, Report& report)
{
    if (!check_document(file, report))
        return false;
    CommSettings settings;
    load_comm_settings(file, settings);
    for (const auto& failure : comm_settings_failures(settings))
        report.line(file, std::string(failure.element), catalogue.text(failure.message));
    return true;
}

std::string node_place(const TNodo& node, std::size_t index)
{
    return "node " + std::to_string(index + 1) + " \"" + node.Description + "\"";
}

bool check_network(const fs::path& file, const Catalogue& catalogue, Report& report)
{
    if (!check_document(file, report))
        return false;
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
    return true;
}

bool check_broadcast_table(const fs::path& file, const Catalogue& catalogue, Report& report)
{
    if (!check_document(file, report))
        return false;
    BdtTable table;
    table.load(file);
    const auto lookup = [&catalogue](int n) { return catalogue.text(n); };
    for (const auto& failure : bdt_failures(table.rows()))
        report.line(file, "row " + std::to_string(failure.row), bdt_error_text(failure, lookup));
    return true;
}

// What the compile of the Update Device step would refuse: the converter's limits
// and the elements it cannot do without.
void check_compile(const fs::path& folder, Report& report)
{
    const auto result = compiler::Build_Bank_Images(folder);
    if (result.status == compiler::CompileStatus::Refused)
        for (const auto& message : result.messages)
            report.compile_refusal(message);
}

} // namespace

int run_check(std::span<char* const> args)
{
    if (args.size() != 1)
        return kUsage;
    const fs::path folder = args[0];
    if (const auto problem = project_folder_problem(folder)) {
        std::cerr << "tessaril-cli: " << *problem << '\n';
        return kInputError;
    }
    const Catalogue catalogue;
    const auto files = Set_Files(folder);
    Report report;
    // Every file is looked at, even after one that cannot be read.
    const bool pargen = check_pargen(files.File_ParGen, catalogue, report);
    const bool network = check_network(files.File_MBus, catalogue, report);
    const bool broadcast = check_broadcast_table(files.File_BDT, catalogue, report);
    if (pargen && network && broadcast)
        check_compile(folder, report);
    return report.count() == 0 ? kSuccess : kInputError;
}

} // namespace tessaril::cli
