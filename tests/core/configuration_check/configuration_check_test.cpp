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

// Builds one self-closing Variabile element with the given text as its Desc attribute and fixed
// values for the other attributes. The text goes in unescaped, so callers can pass character
// references such as &#13; that the XML reader decodes.
std::string variable(std::string_view description)
{
    return R"(<Variabile Enable="1" Desc=")" + std::string(description) + R"(" Type="2" Fun_Field="0" Dim="2"/>)";
}

// Wraps already-built variable elements in one Nodo element with the given description; variables
// are counted from 1 in the order they are passed.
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
    // The catalogue is default-constructed, so an acceptable folder yields an empty list, not a
    // list of notices.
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
    // The expected texts are built from the same catalogue, so the test checks how the messages
    // are put together, not their wording.
    const Catalogue catalogue;
    const auto findings = check_configuration(project.path(), catalogue);
    // Every place in M_Bus.xml names the node and variable by their 1-based position and by their
    // quoted description.
    const std::string at = "node 1 \"Heat\" variable ";
    const std::vector<CheckFinding> expected{
        {"M_Bus.xml", at + "1 \"semi;colon\"", catalogue.text(kMsgFieldBreakingCharacter) + "';'",
         FindingSeverity::Error},
        // The place shows the line break, so that each finding stays on one line.
        {"M_Bus.xml", at + "2 \"two\u240D\u240Alines\"", catalogue.text(kMsgFieldBreakingCharacter) + "U+000D",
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
    // One Error among the findings is enough for has_errors to report errors.
    EXPECT_TRUE(has_errors(findings));
}

// A name the device would end at a zero byte: the check names the variable, and
// the compile refuses the configuration.
TEST(ConfigurationCheck, NameTheDeviceWouldCut)
{
    TempProject project;
    project.write("ParGen.xml", par_gen());
    // The test expects U+0100 to put a zero byte in the name, so the device keeps only "ab" and
    // the EDE form shows '?' in place of the character.
    project.write("M_Bus.xml", network(node("Heat", variable("ab&#x100;cd"))));
    const Catalogue catalogue;
    const auto findings = check_configuration(project.path(), catalogue);
    // The check's own finding comes first, then a finding from the compile, whose file is
    // "compile".
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[0], (CheckFinding{"M_Bus.xml", "node 1 \"Heat\" variable 1 \"ab\u0100cd\"",
                                         catalogue.text(kMsgNameZeroByte) + "U+0100" + catalogue.text(kMsgNameDeviceCut)
                                             + "\"ab\"" + catalogue.text(kMsgNameEdeForm) + "\"ab?cd\"",
                                         FindingSeverity::Error}));
    EXPECT_EQ(findings[1].file, "compile");
    EXPECT_NE(findings[1].text.find("\"ab\u0100cd\" of node \"Heat\" holds U+0100"), std::string::npos)
        << findings[1].text;
}

// The device names and instances go into the device and the EDE file as written.
TEST(ConfigurationCheck, BreakingCharactersInTheDeviceNamesAndInstances)
{
    TempProject project;
    project.write("ParGen.xml", par_gen("<BACnet_NAME_STA>Plant;1</BACnet_NAME_STA>"
                                        "<BACnet_Ser_NAME_STA>two&#13;&#10;lines</BACnet_Ser_NAME_STA>"
                                        "<BACnet_Ser_DEV_IDE>7&#9;</BACnet_Ser_DEV_IDE>"));
    const Catalogue catalogue;
    std::vector<CheckFinding> breaking;
    // Only breaking-character findings are kept, so other findings about these settings do not
    // affect the comparison.
    for (const auto& finding : check_configuration(project.path(), catalogue))
        if (finding.text.starts_with(catalogue.text(kMsgFieldBreakingCharacter)))
            breaking.push_back(finding);
    const auto at = [&catalogue](const char* element, const char* character) {
        return CheckFinding{"ParGen.xml", element, catalogue.text(kMsgFieldBreakingCharacter) + character,
                            FindingSeverity::Error};
    };
    // The expected order matches the order of the elements in ParGen.xml. A semicolon is quoted as
    // ';', while control characters such as the tab are named by code point.
    const std::vector<CheckFinding> expected{at("BACnet_NAME_STA", "';'"), at("BACnet_Ser_NAME_STA", "U+000D"),
                                             at("BACnet_Ser_DEV_IDE", "U+0009")};
    EXPECT_EQ(breaking, expected);
}

TEST(ConfigurationCheck, WarningsAloneAreNoError)
{
    TempProject project;
    project.write("ParGen.xml", par_gen());
    // U+0416 is outside Latin-1, which gives a single Warning and no error.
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
    // With the default settings the two names share their first 16 characters, "Temperature flow",
    // which gives one finding.
    EXPECT_EQ(check_configuration(project.path(), Catalogue()).size(), 1u);
    // With the limit element set to 1, the same two names give no finding.
    project.write("ParGen.xml", par_gen("<BACnet_Desc_Chars_Limit>1</BACnet_Desc_Chars_Limit>"));
    EXPECT_TRUE(check_configuration(project.path(), Catalogue()).empty());
}

TEST(ConfigurationCheck, ConfigurationNameGoesIntoTheEdeFile)
{
    TempProject parent;
    // The folder's own name is the configuration name, and here it holds a breaking character.
    const auto folder = parent.path() / "site;2";
    std::filesystem::create_directory(folder);
    // The folder is a subfolder of the temporary project, so the file is written by path rather
    // than through the project.
    ASSERT_TRUE(write_file_safely(folder / "ParGen.xml", par_gen()));
    const Catalogue catalogue;
    const std::vector<CheckFinding> expected{
        {"site;2", "configuration name", catalogue.text(kMsgFieldBreakingCharacter) + "';'", FindingSeverity::Error}};
    EXPECT_EQ(check_configuration(folder, catalogue), expected);
    // A trailing slash gives the same finding, so the name comes from the last non-empty path
    // component.
    EXPECT_EQ(check_configuration(folder.string() + "/", catalogue), expected);
}

} // namespace
} // namespace tessaril
