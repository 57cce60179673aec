/*
 * Checks that ProgramSettings are written to and read from the settings XML file. Writing the
 * fixture record must reproduce the committed fixture byte for byte. Parameterised records must
 * survive a write and a read. A table of hand-made file contents fixes the settings read from
 * each, and a write into a folder that cannot exist must fail. Every test works in its own
 * test::ScratchDir, and settings_file names the file inside it. The read table relies on each
 * value falling back to its default on its own, so a bad flag or a missing group spoils only its
 * own field.
 */
#include "core/shell/program_settings.h"

#include "core/common/safe_file.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

namespace tessaril {
namespace {

namespace fs = std::filesystem;

// Compares field by field, so a failure names the field.
void expect_same(const ProgramSettings& actual, const ProgramSettings& expected)
{
    EXPECT_EQ(actual.Name_Project, expected.Name_Project);
    EXPECT_EQ(actual.Last_IP_Address, expected.Last_IP_Address);
    EXPECT_EQ(actual.Language_Name, expected.Language_Name);
    EXPECT_EQ(actual.Enable_Internet, expected.Enable_Internet);
    EXPECT_EQ(actual.Enable_Update, expected.Enable_Update);
    EXPECT_EQ(actual.Enable_Jump_Field_Tables, expected.Enable_Jump_Field_Tables);
    EXPECT_EQ(actual.Enable_Auto_Size_Columns, expected.Enable_Auto_Size_Columns);
    EXPECT_EQ(actual.EDE_Standard_Layout, expected.EDE_Standard_Layout);
}

// The record of the committed fixture file.
ProgramSettings fixture_settings()
{
    // The project name holds an ampersand, angle brackets and multibyte UTF-8, so the fixture
    // fixes how markup and non-ASCII text are stored. The five flags alternate true and false, so
    // two flags written in each other's place would change the bytes.
    return {"Citt\xC3\xA0 & <Co>", "10.0.0.7", "Italiano", true, false, true, false, true};
}

// TESSARIL_SOURCE_DIR points into the source tree, so the comparison is made against the committed
// file and not against a copy in the build tree.
const fs::path kFixture = fs::path(TESSARIL_SOURCE_DIR) / "tests/data/shell/Tessaril.xml";

// Pins both directions to one file: the writer must produce the fixture, and the reader must get
// the record back from it.
TEST(ProgramSettingsFile, WrittenFileMatchesFixtureByteForByte)
{
    test::ScratchDir dir;
    const auto file = settings_file(dir.path());
    EXPECT_EQ(file.filename(), "Tessaril.xml");
    ASSERT_TRUE(write_program_settings(file, fixture_settings()));
    EXPECT_EQ(read_whole_file(file).value(), read_whole_file(kFixture).value());
    // Reads the committed file, not the one just written, so a writer and a reader that agree on a
    // wrong format still fail.
    expect_same(read_program_settings(kFixture), fixture_settings());
}

// The label only names the generated test and its printout; the settings are the record written
// and read back.
struct RoundTripCase {
    const char* label;
    ProgramSettings settings;
};

// Without this overload, googletest would print a failing parameter as raw bytes; with it, the
// case's label is shown.
void PrintTo(const RoundTripCase& c, std::ostream* out)
{
    *out << c.label;
}

class ProgramSettingsRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(ProgramSettingsRoundTrip, ReadsBackWhatWasWritten)
{
    test::ScratchDir dir;
    const auto file = settings_file(dir.path());
    // Writing the defaults first means the second write must replace an existing file completely,
    // because any leftover of the first record would show in the read.
    ASSERT_TRUE(write_program_settings(file, ProgramSettings{}));
    ASSERT_TRUE(write_program_settings(file, GetParam().settings));
    expect_same(read_program_settings(file), GetParam().settings);
}

// Each flag is set alone, so a flag stored or read in another field's place shows up. AllOn gives
// seven values, so the EDE flag keeps its default. Blank-only and line-break texts must come back
// untrimmed and unnormalised. "]]>" and both quote kinds exercise escaping.
INSTANTIATE_TEST_SUITE_P(
    Records, ProgramSettingsRoundTrip,
    testing::Values(
        RoundTripCase{"Defaults", {}},
        RoundTripCase{"AllOn", {"Plant", "192.168.1.1", "Deutsch", true, true, true, true}},
        RoundTripCase{"InternetOnly", {"a", "b", "c", true, false, false, false}},
        RoundTripCase{"UpdateOnly", {"a", "b", "c", false, true, false, false}},
        RoundTripCase{"JumpOnly", {"a", "b", "c", false, false, true, false}},
        RoundTripCase{"AutoSizeOnly", {"a", "b", "c", false, false, false, true}},
        RoundTripCase{"EdeStandardLayoutOnly", {"a", "b", "c", false, false, false, false, true}},
        RoundTripCase{"EmptyTexts", {"", "", "", false, false, false, false}},
        RoundTripCase{"OnlyBlanks", {"   ", " ", "\t", false, false, false, false}},
        RoundTripCase{"LineBreaks", {"a\r\nb", "\n", "c\rd", false, false, false, false}},
        RoundTripCase{"BlanksAndMarkup",
                      {"  Plant ]]> 'A' \"B\"  ", " 10.0.0.1 ", "Fran\xC3\xA7" "ais", false,
                       true, false, true}},
        RoundTripCase{"NonLatin",
                      {"\xD0\x97\xD0\xB0\xD0\xB2\xD0\xBE\xD0\xB4 \xE2\x82\xAC", "::1",
                       "\xE6\x97\xA5\xE6\x9C\xAC", true, true, false, false}}),
    [](const auto& info) { return std::string(info.param.label); });

// A file's content (or no file at all) and the settings read from it.
struct ReadCase {
    const char* label;
    // When this is nullopt, no file is written, which tests reading a settings file that does not
    // exist.
    std::optional<std::string_view> content;
    ProgramSettings expected;
};

void PrintTo(const ReadCase& c, std::ostream* out)
{
    *out << c.label;
}

const ProgramSettings kDefaults{};

// Each text value sits inside its own group element; the misplaced case shows that the group is
// required.
constexpr std::string_view kTexts =
    "<lastproj><projectname>Plant</projectname></lastproj>"
    "<lastipadd><ipaddress>10.1.1.1</ipaddress></lastipadd>"
    "<lastlang><language>Italiano</language></lastlang>";

// Wraps the given flag elements in the lastinternet group, after the three text groups.
std::string settings_with_flags(std::string_view flags)
{
    return "<Conf_Settings>" + std::string(kTexts) + "<lastinternet>" + std::string(flags)
           + "</lastinternet></Conf_Settings>";
}

// "true", "yes", " 1" and "01" all read as unset (the expected record is kTextsOnly), so only the
// exact text 1 sets a flag.
const std::string kFlagsTrue = settings_with_flags(
    "<enable_internet>true</enable_internet><enable_update>yes</enable_update>"
    "<enable_jump_field_tables> 1</enable_jump_field_tables>"
    "<Double_Click_Auto_Size>01</Double_Click_Auto_Size>");
// All four flags are "1" but in a different order from the writer's, so their order inside the
// group does not matter.
const std::string kFlagsOne = settings_with_flags(
    "<Double_Click_Auto_Size>1</Double_Click_Auto_Size><enable_update>1</enable_update>"
    "<enable_internet>1</enable_internet><enable_jump_field_tables>1</enable_jump_field_tables>");
// "2" and an empty element leave a flag unset, and CDATA holding 1 sets it. The lower-case
// double_click_auto_size is not recognised, so element names are matched with their case.
const std::string kFlagsOdd = settings_with_flags(
    "<enable_internet>2</enable_internet><enable_update/>"
    "<enable_jump_field_tables><![CDATA[1]]></enable_jump_field_tables>"
    "<double_click_auto_size>1</double_click_auto_size>");
const std::string kNoFlags = "<Conf_Settings>" + std::string(kTexts) + "</Conf_Settings>";
// Empty project and address elements read as empty texts. The empty lastlang group gives the same
// language the entity case gets when the group is missing.
const std::string kEmptyValues =
    "<Conf_Settings><lastproj><projectname/></lastproj><lastipadd><ipaddress></ipaddress>"
    "</lastipadd><lastlang/><lastinternet/></Conf_Settings>";
// Each value stands outside its proper group or inside the wrong one, and every field comes back
// as its default.
const std::string kMisplaced =
    "<Conf_Settings><projectname>Plant</projectname><lastlang><ipaddress>10.1.1.1</ipaddress>"
    "</lastlang><enable_internet>1</enable_internet></Conf_Settings>";
// The EDE layout's flag stands in a group of its own, read as every flag is.
std::string settings_with_ede_layout(std::string_view flag)
{
    // The EDE flag lives in its own lastede group but follows the same rule: only the exact text 1
    // sets it.
    return "<Conf_Settings>" + std::string(kTexts) + "<lastede><ede_standard_layout>" + std::string(flag)
           + "</ede_standard_layout></lastede></Conf_Settings>";
}
const std::string kEdeStandardLayout = settings_with_ede_layout("1");
const std::string kEdeLayoutVersion = settings_with_ede_layout("2.3");
// The DTD declares an external entity. The expected project name is the literal "&x;", so the
// reader neither expands nor resolves it, and the fields with no groups fall back to defaults.
const std::string kEntity =
    "<!DOCTYPE Conf_Settings [<!ENTITY x SYSTEM \"file:///etc/hostname\">]>"
    "<Conf_Settings><lastproj><projectname>&x;</projectname></lastproj></Conf_Settings>";

const ProgramSettings kTextsOnly{"Plant", "10.1.1.1", "Italiano", false, false, false, false};

// Each row pairs a file's bytes with the record that must be read. Unreadable or malformed
// documents give all defaults rather than a partial record.
const ReadCase kReadCases[] = {
    {"MissingFile", std::nullopt, kDefaults},
    {"EmptyFile", "", kDefaults},
    {"NotXml", "Language=Italiano\n", kDefaults},
    {"BinaryGarbage", std::string_view("\xFF\xFE\x00<\x01", 5), kDefaults},
    {"Truncated", std::string_view(kFlagsOne).substr(0, 120), kDefaults},
    {"RootOnly", "<Conf_Settings/>", kDefaults},
    {"FlagGroupMissing", kNoFlags, kTextsOnly},
    {"FlagsTrueYesBlankLeadingZero", kFlagsTrue, kTextsOnly},
    {"FlagsOneInAnyOrder", kFlagsOne, {"Plant", "10.1.1.1", "Italiano", true, true, true, true}},
    {"FlagsTwoEmptyCdataWrongCase", kFlagsOdd,
     {"Plant", "10.1.1.1", "Italiano", false, false, true, false}},
    {"EmptyElementsAreEmptyTexts", kEmptyValues, {"", "", "English", false, false, false, false}},
    {"ValuesOutsideTheirGroup", kMisplaced, kDefaults},
    {"EdeStandardLayoutWithoutTheSwitches", kEdeStandardLayout,
     {"Plant", "10.1.1.1", "Italiano", false, false, false, false, true}},
    {"EdeLayoutVersionIsNotTheFlag", kEdeLayoutVersion, kTextsOnly},
    {"ExternalEntityNotExpanded", kEntity,
     {"&x;", "192.168.2.205", "English", false, false, false, false}},
};

class ProgramSettingsRead : public testing::TestWithParam<ReadCase> {};

TEST_P(ProgramSettingsRead, EachValueFallsBackToItsDefaultOnItsOwn)
{
    test::ScratchDir dir;
    const auto file = settings_file(dir.path());
    // Only cases that have content get a file, so MissingFile reads from a folder where the
    // settings file is absent.
    if (GetParam().content)
        dir.write(kSettingsFile, *GetParam().content);
    expect_same(read_program_settings(file), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Files, ProgramSettingsRead, testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ProgramSettingsFile, FailedWriteNamesTheFileAndKeepsTheOldOne)
{
    test::ScratchDir dir;
    // A plain file stands where the target's parent folder should be, so the write must fail
    // before anything is created.
    const auto blocker = dir.write("blocker", "x");
    const auto result = write_program_settings(blocker / "Tessaril.xml", fixture_settings());
    ASSERT_FALSE(result);
    // The error text must name the settings file so the user can tell which write failed.
    EXPECT_NE(result.error().find("Tessaril.xml"), std::string::npos) << result.error();
    // The file in the way must keep its one byte, which shows the failed write did not replace or
    // truncate it.
    EXPECT_EQ(read_whole_file(blocker).value(), "x");
}

} // namespace
} // namespace tessaril
