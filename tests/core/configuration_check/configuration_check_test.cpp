// Checking a configuration folder: one list of findings with file, place, text
// and severity, for the command line, the editor and the report alike.

#include "core/configuration_check/check_messages.h"
#include "core/configuration_check/configuration_check.h"

#include "compiler_test_support.h"

#include <gtest/gtest.h>

namespace tessaril {
namespace {

using compiler::testing_support::network;
using compiler::testing_support::par_gen;
using compiler::testing_support::TempProject;

std::string variable(std::string_view description)
{
    return R"(<Variabile Enable="1" Desc=")" + std::string(description) + R"(" Type="2" Fun_Field="0" Dim="2"/>)";
}

std::string node(std::string_view description, std::string_view variables)
{
    return R"(<Nodo Descrizione=")" + std::string(description) + R"(" ID_Primary="1">)" + std::string(variables)
           + "</Nodo>";
}

TEST(ConfigurationCheck, AcceptableConfigurationHasNoFinding)
{
    TempProject project;
    project.write("ParGen.xml", par_gen());
    project.write("M_Bus.xml", network(node("Boiler", variable("Energy"))));
    EXPECT_TRUE(check_configuration(project.path(), Catalogue()).empty());
}

TEST(ConfigurationCheck, PublishedNameFindings)
{
    TempProject project;
    project.write("ParGen.xml", par_gen());
    project.write("M_Bus.xml",
                  network(node("Heat", variable("semi;colon") + variable("two&#13;&#10;lines")
                                           + variable("\u20ACuro") + variable("Volume m3 (U0S0T0)")
                                           + variable("Volume m3 (U0S0T1)"))));
    const Catalogue catalogue;
    const auto findings = check_configuration(project.path(), catalogue);
    const std::string at = "node 1 \"Heat\" variable ";
    const std::vector<CheckFinding> expected{
        {"M_Bus.xml", at + "1 \"semi;colon\"", catalogue.text(kMsgFieldBreakingCharacter) + "';'",
         FindingSeverity::Error},
        {"M_Bus.xml", at + "2 \"two\r\nlines\"", catalogue.text(kMsgFieldBreakingCharacter) + "U+000D",
         FindingSeverity::Error},
        {"M_Bus.xml", at + "3 \"\u20ACuro\"",
         catalogue.text(kMsgNameOutsideLatin1) + "\"\u00ACuro\"" + catalogue.text(kMsgNameEdeForm)
             + "\"\u20ACuro\"",
         FindingSeverity::Warning},
        {"M_Bus.xml", at + "5 \"Volume m3 (U0S0T1)\"",
         catalogue.text(kMsgNameTaken) + "\"Volume m3 (U0S0T\" (node 1 \"Heat\" variable 4 \"Volume m3 (U0S0T0)\")",
         FindingSeverity::Error},
    };
    EXPECT_EQ(findings, expected);
    EXPECT_TRUE(has_errors(findings));
}

TEST(ConfigurationCheck, WarningsAloneAreNoError)
{
    TempProject project;
    project.write("ParGen.xml", par_gen());
    project.write("M_Bus.xml", network(node("Heat", variable("\u0416ar"))));
    const auto findings = check_configuration(project.path(), Catalogue());
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].severity, FindingSeverity::Warning);
    EXPECT_FALSE(has_errors(findings));
}

// The long-name setting of ParGen.xml decides where names are cut.
TEST(ConfigurationCheck, NamesAreCutAsTheSettingsSay)
{
    TempProject project;
    project.write("M_Bus.xml", network(node("Heat", variable("Temperature flow 1") + variable("Temperature flow 2"))));
    project.write("ParGen.xml", par_gen());
    EXPECT_EQ(check_configuration(project.path(), Catalogue()).size(), 1u);
    project.write("ParGen.xml", par_gen("<BACnet_Desc_Chars_Limit>1</BACnet_Desc_Chars_Limit>"));
    EXPECT_TRUE(check_configuration(project.path(), Catalogue()).empty());
}

TEST(ConfigurationCheck, ConfigurationNameGoesIntoTheEdeFile)
{
    TempProject parent;
    const auto folder = parent.path() / "site;2";
    std::filesystem::create_directory(folder);
    ASSERT_TRUE(write_file_safely(folder / "ParGen.xml", par_gen()));
    const Catalogue catalogue;
    const std::vector<CheckFinding> expected{
        {"site;2", "configuration name", catalogue.text(kMsgFieldBreakingCharacter) + "';'", FindingSeverity::Error}};
    EXPECT_EQ(check_configuration(folder, catalogue), expected);
    EXPECT_EQ(check_configuration(folder.string() + "/", catalogue), expected);
}

} // namespace
} // namespace tessaril
