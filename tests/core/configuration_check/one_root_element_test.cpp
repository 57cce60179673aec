// Every reader of a configuration file takes one document with one root element:
// a second root element, or text beside the root, makes the file not well-formed
// to each of them, where they used to read the first root and drop the rest.

#include "core/comm_settings/pargen_file.h"
#include "core/common/xml_file.h"
#include "core/compiler/configuration_input.h"
#include "core/configuration_check/configuration_check.h"
#include "core/ede/ede_export.h"
#include "core/mbus_network/bdt_file.h"
#include "core/mbus_network/network_editor_reader.h"
#include "core/mbus_network/network_others_reader.h"
#include "core/shell/program_settings.h"

#include "compiler_test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace tessaril {
namespace {

namespace fs = std::filesystem;
using compiler::testing_support::network;
using compiler::testing_support::par_gen;
using compiler::testing_support::TempProject;

const std::string kNetwork = network(
    R"(<Nodo Descrizione="Heat" ID_Primary="1"><Variabile Enable="1" Desc="Energy" Type="2" Fun_Field="0" Dim="2"/></Nodo>)");
const std::string kBroadcastTable =
    R"(<BACnet_BDT><row Enable="Y" IP_Address="10.0.0.1" SubNet_Mask="255.0.0.0" Port="47808"/></BACnet_BDT>)";
const std::string kProgramSettings = "<Conf_Settings><lastlang><language>Italiano</language></lastlang></Conf_Settings>";

// A reader, the file it reads in a configuration folder with a readable document,
// and whether it refused the file there (or, for a reader that falls back on its
// defaults, read nothing of it).
struct Reader {
    const char* name;
    const char* file;
    std::string document;
    std::function<bool(const fs::path& folder)> refused;
};

const Reader kReaders[] = {
    {"Set Communication", "ParGen.xml", par_gen(),
     [](const fs::path& f) { return !read_pargen_values(f / "ParGen.xml"); }},
    {"compiler settings", "ParGen.xml", par_gen(),
     [](const fs::path& f) { return !compiler::read_settings_file(f / "ParGen.xml"); }},
    {"network editor", "M_Bus.xml", kNetwork,
     [](const fs::path& f) { return read_network_for_editor(f / "M_Bus.xml").error.has_value(); }},
    {"compiler network", "M_Bus.xml", kNetwork,
     [](const fs::path& f) { return !compiler::read_used_nodes(f / "M_Bus.xml"); }},
    {"other network readers", "M_Bus.xml", kNetwork,
     [](const fs::path& f) { return read_network_for_compiler(f / "M_Bus.xml").empty(); }},
    {"broadcast table", "BACnet_BDT.xml", kBroadcastTable,
     [](const fs::path& f) { return read_bdt_entries(f / "BACnet_BDT.xml").empty(); }},
    {"compile", "BACnet_BDT.xml", kBroadcastTable,
     [](const fs::path& f) { return !compiler::read_configuration(f); }},
    {"EDE export", "M_Bus.xml", kNetwork, [](const fs::path& f) { return !read_published_objects(f); }},
    {"check", "M_Bus.xml", kNetwork,
     [](const fs::path& f) { return !check_configuration(f, Catalogue()).empty(); }},
    {"scan's append", "M_Bus.xml", kNetwork,
     [](const fs::path& f) {
         pugi::xml_document doc;
         return !load_xml_file(doc, f / "M_Bus.xml");
     }},
    {"program settings", "Tessaril.xml", kProgramSettings,
     [](const fs::path& f) { return read_program_settings(f / "Tessaril.xml") == ProgramSettings{}; }},
};

TEST(OneRootElement, EveryReaderRefusesWhatFollowsTheRoot)
{
    const char* const kAfterRoot[] = {"<Second/>", "text", "<![CDATA[x]]>"};
    for (const auto& reader : kReaders) {
        SCOPED_TRACE(reader.name);
        TempProject project;
        project.write("ParGen.xml", par_gen());
        project.write(reader.file, reader.document);
        EXPECT_FALSE(reader.refused(project.path())) << "the document alone is read";
        for (const auto* after : kAfterRoot) {
            project.write(reader.file, reader.document + after);
            EXPECT_TRUE(reader.refused(project.path())) << after;
        }
        project.write(reader.file, "<First/>" + reader.document);
        EXPECT_TRUE(reader.refused(project.path())) << "a root before the document";
    }
}

} // namespace
} // namespace tessaril
