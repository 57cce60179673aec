// The report's model: the EDE export's own object list, each object with the
// meter and value it stands for; the meters as the compiler reads them; the
// converter's settings as Set Communication reads them; whether the broadcast
// table reaches the converter; the check's findings. A file that cannot be read
// stops the report and is named.

#include "report_test_support.h"

#include "configuration_generator.h"
#include "core/comm_settings/pargen_file.h"
#include "core/ede/ede_export.h"
#include "core/mbus_network/bdt_file.h"
#include "core/mbus_network/network_writer.h"
#include "core/report/report_html.h"
#include "core/report/report_messages.h"

#include <gtest/gtest.h>

namespace tessaril::report {
namespace {

using namespace testing_support;
using compiler::testing_support::ConfigurationGenerator;
using compiler::testing_support::GeneratedConfiguration;

// ParGen.xml is written only when the generator produced settings; otherwise the folder has no
// settings file and the report must use the settings of a new configuration.
void write_configuration(const TempProject& project, const GeneratedConfiguration& c)
{
    if (c.settings) {
        ASSERT_TRUE(save_comm_settings(project.path() / "ParGen.xml", *c.settings));
    }
    ASSERT_TRUE(write_network(project.path() / "M_Bus.xml", c.nodes, c.wireless));
    ASSERT_TRUE(save_bdt_file(project.path() / "BACnet_BDT.xml", c.rows));
}

// Mirrors the page's escaping of the four characters & < > " so that an object name can be
// searched for in the HTML; any other character passes through unchanged.
std::string escaped(std::string text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// Every seeded configuration: the report lists exactly the EDE export's objects,
// each tied to the meter and value whose name it publishes, and its page names them all.
TEST(ReportModel, ObjectsAreTheEdeExportsOwnListTiedToTheirMetersAndValues)
{
    const Catalogue catalogue;
    // Forty generator seeds give forty different configurations; the trace names the seed that
    // failed.
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TempProject project;
        write_configuration(project, ConfigurationGenerator(seed).make());
        const auto model = model_of(project.path());
        const auto published = read_published_objects(project.path());
        ASSERT_TRUE(published) << published.error();
        // Equal counts and then equal objects index by index mean the report keeps the export's
        // order as well as its content.
        ASSERT_EQ(model.objects.size(), published->objects.size());
        const auto html = report_html(report_document(model, catalogue));
        for (std::size_t i = 0; i < model.objects.size(); ++i) {
            const auto& [object, source] = model.objects[i];
            ASSERT_EQ(object, published->objects[i]) << "object " << i;
            EXPECT_NE(html.find(escaped(object.ObjectName)), std::string::npos) << object.ObjectName;
            // An object tied to no meter must be of type 14, which this test allows only for the
            // converter's commands.
            if (!source.node) {
                EXPECT_EQ(object.ObjectType, "14") << "only the converter's commands stand for no meter";
                continue;
            }
            // at() throws on an index outside the meters or their values, so a source that points
            // nowhere fails the test instead of reading past the end.
            const TNodo& node = model.meters.at(*source.node).node;
            // Published names may be shorter than their source, so the test only requires the name
            // to be a prefix: a value's description, or the meter's description behind the NS_ or
            // IN_ that the name itself starts with.
            const std::string full =
                source.variable ? node.Var_List.at(*source.variable).Description
                                : (object.ObjectName.starts_with("NS_") ? "NS_" : "IN_") + node.Description;
            EXPECT_TRUE(full.starts_with(object.ObjectName)) << object.ObjectName << " from " << full;
        }
    }
}

TEST(ReportModel, MetersAreTheUsedOnesWithOnlyTheirEnabledValues)
{
    // The example project in the source tree; the expected counts and values below are those of
    // its committed files.
    const auto model = model_of(kExample);
    ASSERT_EQ(model.meters.size(), 3u) << "the disabled gas meter is left out";
    EXPECT_EQ(model.meters[0].node.Description, "HeatMeter_Flat1");
    EXPECT_EQ(model.meters[0].node.Var_List.size(), 10u) << "its disabled error flags are left out";
    EXPECT_EQ(model.meters[1].node.Node_ID_Secondary, 12345678);
    EXPECT_EQ(model.meters[2].node.Var_List_Type, kByPosition);
    // Cut_After holds the frames read minus one, so the stored value plus one is the frame count
    // shown in the report.
    EXPECT_EQ(model.meters[2].node.Cut_After + 1, 2) << "frames read";
    EXPECT_EQ(model.converter.settings.BACnet_NAME_STA, "Building-A MBus");
    EXPECT_EQ(model.converter.broadcast_rows.size(), 2u);
    EXPECT_TRUE(model.findings.empty());
}

// One row of the broadcast-table cases: label names the case, type and bbmd go into ParGen.xml,
// and in_use is the expected model flag.
struct BroadcastCase {
    const char* label;
    int type;
    const char* bbmd;
    bool in_use;
};

// Prints only the label, so a failing case is named in gtest output instead of being dumped as
// bytes.
void PrintTo(const BroadcastCase& c, std::ostream* os) { *os << c.label; }

class ReportBroadcastTable : public testing::TestWithParam<BroadcastCase> {};

// The table reaches the converter only as the compiler puts it there; the report
// says so beside the rows.
TEST_P(ReportBroadcastTable, IsInUseOnlyWhereTheCompilerPutsItIntoTheConverter)
{
    TempProject project;
    project.write("ParGen.xml", pargen(GetParam().bbmd, GetParam().type));
    // Two rows with an XML comment between them; the second row leaves out mask, port and
    // mnemonic.
    project.write("BACnet_BDT.xml", "<BACnet_BDT><row Enable=\"Y\" IP_Address=\"10.0.0.1\" SubNet_Mask=\"255.255.255.0\" "
                                    "Port=\"47808\" Mnemonic=\"peer\"/><!-- note --><row Enable=\"N\" "
                                    "IP_Address=\"10.0.0.2\"/></BACnet_BDT>");
    const auto model = model_of(project.path());
    EXPECT_EQ(model.converter.broadcast_in_use, GetParam().in_use);

    const Catalogue catalogue;
    const auto document = report_document(model, catalogue);
    const auto* table = table_of(document, catalogue.text(kMsgBroadcastTable));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rows.size(), 2u) << "the comment is no row";
    EXPECT_EQ(table->rows[0], (std::vector<std::string>{"1", "Y", "10.0.0.1", "255.255.255.0", "47808", "peer"}));
    // The second row is numbered 3, not 2: the number counts the comment's place among the
    // children as well, and the missing attributes come out as empty cells.
    EXPECT_EQ(table->rows[1], (std::vector<std::string>{"3", "N", "10.0.0.2", "", "", ""}))
        << "a row keeps its place in the file";
    const auto html = report_html(document);
    // The "not used" note must appear exactly when the table does not reach the converter, so its
    // absence in the one in-use case is checked too.
    EXPECT_EQ(html.find(catalogue.text(kMsgBroadcastNotUsed)) != std::string::npos, !GetParam().in_use);
}

// Only BACnet type 0 with BBMD enabled puts the table into use; the same BBMD setting with type 1
// leaves it out.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportBroadcastTable,
    testing::Values(BroadcastCase{"ip_with_bbmd", 0, "<BACnet_EN_BBMD>1</BACnet_EN_BBMD>", true},
                    BroadcastCase{"ip_without_bbmd", 0, "<BACnet_EN_BBMD>0</BACnet_EN_BBMD>", false},
                    BroadcastCase{"mstp_with_bbmd", 1, "<BACnet_EN_BBMD>1</BACnet_EN_BBMD>", false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ReportModel, WithoutParGenTheSettingsOfANewConfigurationAreShownAndSaidSo)
{
    TempProject project;
    project.copy_folder(kExample);
    // Starting from the example and deleting one file isolates the effect of a missing ParGen.xml.
    std::filesystem::remove(project.path() / "ParGen.xml");
    const auto model = model_of(project.path());
    EXPECT_FALSE(model.converter.settings_file);
    EXPECT_EQ(model.converter.settings, CommSettings{});
    // With no ParGen.xml the last object takes the name the export gives it by default.
    EXPECT_EQ(model.objects.back().object.ObjectName, "Dev1_ResCo") << "the export's names without the file";

    const Catalogue catalogue;
    const auto html = report_html(report_document(model, catalogue));
    EXPECT_NE(html.find(catalogue.text(kMsgNoSettingsFile)), std::string::npos);
}

// A file to overwrite in a copy of the example and the truncated XML to put in it.
struct UnreadableCase {
    const char* file;
    const char* text;
};

void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.file; }

class ReportOfUnreadableFile : public testing::TestWithParam<UnreadableCase> {};

TEST_P(ReportOfUnreadableFile, StopsTheReportNamingTheFile)
{
    TempProject project;
    project.copy_folder(kExample);
    project.write(GetParam().file, GetParam().text);
    // Calls build_report_model directly because model_of would report the expected failure as a
    // test error.
    const auto model = build_report_model(project.path(), fixed_stamp("building"), Catalogue());
    ASSERT_FALSE(model);
    // The error must contain the file's name, so the user can tell which of the three files is
    // broken.
    EXPECT_NE(model.error().find(GetParam().file), std::string::npos) << model.error();
}

INSTANTIATE_TEST_SUITE_P(Files, ReportOfUnreadableFile,
                         testing::Values(UnreadableCase{"ParGen.xml", "<Par_Gen><BACnet_Type>"},
                                         UnreadableCase{"M_Bus.xml", "<M-Bus_Network><Nodo"},
                                         UnreadableCase{"BACnet_BDT.xml", "<BACnet_BDT><row"}));

// The check's findings, as `tessaril-cli check` lists them, with their severity,
// and counted in the title block.
TEST(ReportModel, FindingsAreTheChecksWithTheirSeverity)
{
    TempProject project;
    // Extra settings elements; this test uses them only to make the check produce findings beside
    // those of the values.
    project.write("ParGen.xml", pargen("<Meter_Baud>3</Meter_Baud><Meter_Par>2</Meter_Par>"));
    // Two values share the name Energy, which the check reports as an error; the third name has a
    // character outside ISO 8859-1 and draws a warning only.
    project.write("M_Bus.xml",
                  "<M-Bus_Network><Nodo Descrizione=\"Boiler\" ID_Primary=\"5\" Node_ID_Type=\"0\">"
                  "<Variabile Enable=\"1\" Desc=\"Energy\" Type=\"0\" Fun_Field=\"0\" Dim=\"2\"/>"
                  "<Variabile Enable=\"1\" Desc=\"Energy\" Type=\"2\" Fun_Field=\"0\" Dim=\"2\"/>"
                  "<Variabile Enable=\"1\" Desc=\"Temperatur\u00e4\u20ac\" Type=\"12\" Fun_Field=\"0\" Dim=\"1\"/>"
                  "</Nodo></M-Bus_Network>");
    const Catalogue catalogue;
    const auto model = model_of(project.path(), catalogue);
    // The report's findings must equal what the check itself returns for the same folder and
    // catalogue, in the same order.
    EXPECT_EQ(model.findings, check_configuration(project.path(), catalogue));
    ASSERT_TRUE(has_errors(model.findings)) << "the name used twice";

    const auto document = report_document(model, catalogue);
    const auto* table = table_of(document, catalogue.text(kMsgFindings));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rows.size(), model.findings.size());
    std::size_t errors = 0;
    for (std::size_t i = 0; i < model.findings.size(); ++i) {
        const bool error = model.findings[i].severity == FindingSeverity::Error;
        errors += error ? 1 : 0;
        // Column 0 holds the catalogue's severity word and column 3 the finding's text, row for
        // row.
        EXPECT_EQ(table->rows[i][0], catalogue.text(error ? kMsgError : kMsgWarning));
        EXPECT_EQ(table->rows[i][3], model.findings[i].text);
    }
    const auto& stamp = document.stamp.rows;
    // Rows 5 and 6 of the title block carry the error and warning counts, computed here from the
    // findings themselves.
    EXPECT_EQ(stamp[5], std::pair(catalogue.text(kMsgErrors), std::to_string(errors)));
    EXPECT_EQ(stamp[6], std::pair(catalogue.text(kMsgWarnings), std::to_string(model.findings.size() - errors)));
    EXPECT_NE(errors, model.findings.size()) << "the name outside ISO 8859-1 is a warning";
}

} // namespace
} // namespace tessaril::report
