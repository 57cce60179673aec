/*
 * Tests the ParGen.xml writer and reader. Written files are compared byte for byte with fixtures,
 * and element order is checked per type. Loading is tested by round trips, by missing or broken
 * sources, and by element-level rules, using edited() to rewrite one element of generated XML
 * before load_comm_settings_text reads it. read_pargen_values, which returns raw texts for other
 * readers, is tested last. Shared helpers come from pargen_fields.h.
 */
#include "core/comm_settings/pargen_file.h"

#include "core/common/safe_file.h"
#include "pargen_fields.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <sstream>

#include <unistd.h>

namespace tessaril {
namespace {

namespace fs = std::filesystem;
using test::kPargenFields;
using test::PargenFieldCase;
using test::stored_fields;
using test::stored_text;

fs::path scratch(const std::string& name)
{
    // The process id in the name keeps test processes that run at the same time from sharing a
    // scratch file.
    return fs::temp_directory_path() / ("tessaril_pargen_" + std::to_string(::getpid()) + name);
}

fs::path fixture(const std::string& name)
{
    // TESSARIL_SOURCE_DIR must be defined by the build, so fixtures are found from any working
    // directory.
    return fs::path(TESSARIL_SOURCE_DIR) / "tests/data/comm_settings" / name;
}

bool is_eth2(const PargenFieldCase& field)
{
    // Identifies the Eth2 group, which is written and read only for type 2.
    return std::string_view(field.name).starts_with("Eth2_");
}

// The enumerators 0, 1 and 2 equal the variant indices of the string, bool and int members, so
// they can be compared with member.index().
enum Kind { Text, Flag, List }; // the order of the member variant

// `xml` with the text of element `name` replaced (or the element removed when `text` is null).
std::string edited(const std::string& xml, const char* name, const char* text)
{
    // parse_comments keeps the trailing comment, so the saved text keeps everything but the edited
    // element.
    pugi::xml_document doc;
    doc.load_string(xml.c_str(), pugi::parse_default | pugi::parse_comments);
    auto root = doc.child("Par_Gen");
    auto element = root.child(name);
    // A null text removes the element, which tests the missing-element default.
    if (!text) {
        root.remove_child(element);
    } else {
        // The text is parsed as an XML fragment inside a wrapper, so callers can inject markup:
        // "1<!--note-->2" becomes a text, a comment and a text node.
        element.remove_children();
        pugi::xml_document content;
        const auto wrapped = std::string("<w>") + text + "</w>";
        content.load_string(wrapped.c_str(), pugi::parse_default | pugi::parse_comments);
        for (const auto node : content.first_child().children())
            element.append_copy(node);
    }
    std::ostringstream out;
    // Raw format with no declaration adds no indentation or prolog.
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

// ---- writing ----

struct FixtureCase {
    // A factory, so each use builds a fresh record.
    const char* name;
    const char* file;
    CommSettings (*settings)();
};

// The name with & and < checks escaping; Eth2_IP1 is set but type 0 does not write the Eth2 group;
// the fixture fixes how "$3C" is written.
CommSettings ip_settings()
{
    CommSettings s;
    s.BACnet_IP4 = "20";
    s.BACnet_EN_GAT = true;
    s.BACnet_NAME_STA = "Boiler & <pumps>";
    s.BACnet_IP_Desc_Limit = true;
    s.BACnet_MSTP_Desc_Limit = false;
    s.BACnet_EN_BBMD = true;
    s.BACnet_EN_FDR = true;
    s.Eth2_IP1 = "not written";
    s.Meter_Baud = 5;
    s.Meter_Req_Delay = "$3C";
    return s;
}

// MS/TP with the Eth2 group written, and only the MS/TP limit box set, since types 1 and 2 store
// that box.
CommSettings mstp_new_settings()
{
    CommSettings s;
    s.BACnet_Type = kBACnetMstpNew;
    s.BACnet_Ser_Baudrate = 8;
    s.BACnet_Ser_ID = "12";
    s.BACnet_IP_Desc_Limit = false;
    s.BACnet_MSTP_Desc_Limit = true;
    s.Eth2_IP4 = "10";
    s.Eth2_EN_GAT = true;
    s.Reset_24H = true;
    return s;
}

void PrintTo(const FixtureCase& c, std::ostream* out)
{
    *out << c.file;
}

class PargenFixture : public testing::TestWithParam<FixtureCase> {};

TEST_P(PargenFixture, WrittenFileHasTheExactBytes)
{
    const auto file = scratch(GetParam().file);
    // Saves to scratch, then requires the same bytes as the fixture, and that pargen_text returns
    // exactly what save wrote.
    ASSERT_TRUE(save_comm_settings(file, GetParam().settings()));
    EXPECT_EQ(read_whole_file(file).value(), read_whole_file(fixture(GetParam().file)).value());
    EXPECT_EQ(pargen_text(GetParam().settings()), read_whole_file(file).value());
    fs::remove(file);
}

INSTANTIATE_TEST_SUITE_P(Files, PargenFixture,
                         testing::Values(FixtureCase{"Ip", "pargen_ip.xml", ip_settings},
                                         FixtureCase{"MstpNew", "pargen_mstp_new.xml",
                                                     mstp_new_settings}),
                         [](const auto& info) { return std::string(info.param.name); });

// Concatenates the element-name groups in the order given.
std::vector<std::string> names(std::initializer_list<std::vector<std::string>> groups)
{
    std::vector<std::string> all;
    for (const auto& group : groups)
        all.insert(all.end(), group.begin(), group.end());
    return all;
}

const std::vector<std::string> kIpNames = {
    "BACnet_IP1",  "BACnet_IP2",  "BACnet_IP3",    "BACnet_IP4",  "BACnet_SM1",
    "BACnet_SM2",  "BACnet_SM3",  "BACnet_SM4",    "BACnet_GAT1", "BACnet_GAT2",
    "BACnet_GAT3", "BACnet_GAT4", "BACnet_EN_GAT", "BACnet_PORT", "BACnet_NAME_STA",
    "BACnet_DEV_IDE"};
// The single description-limit element, whose place varies by type.
const std::vector<std::string> kLimit = {"BACnet_Desc_Chars_Limit"};
const std::vector<std::string> kTypeNames = {"BACnet_EN_BBMD", "BACnet_EN_FDR", "BACnet_Type"};
const std::vector<std::string> kMstpNames = {
    "BACnet_Ser_Baudrate",   "BACnet_Ser_Parity",          "BACnet_Ser_ID",
    "BACnet_Ser_NAME_STA",   "BACnet_Ser_Max_Master",      "BACnet_Ser_Max_Info_Frames",
    "BACnet_Ser_DEV_IDE",    "BACnet_Ser_Network"};
const std::vector<std::string> kEth2Names = {
    "Eth2_IP1",  "Eth2_IP2",  "Eth2_IP3",  "Eth2_IP4",  "Eth2_SM1", "Eth2_SM2",   "Eth2_SM3",
    "Eth2_SM4",  "Eth2_GAT1", "Eth2_GAT2", "Eth2_GAT3", "Eth2_GAT4", "Eth2_EN_GAT"};
const std::vector<std::string> kMBusNames = {
    "Meter_Baud",            "Meter_Par",      "Meter_Req_Delay",
    "Meter_NS_Error_Code",   "Enable_Use_Fix_C_Field", "Use_Fix_C_Field_Value",
    "Meter_Extention_TimeOut", "Reset_24H"};

struct OrderCase {
    int type;
    std::vector<std::string> elements;
};

class PargenOrder : public testing::TestWithParam<OrderCase> {};

// Requires the root Par_Gen to be followed by exactly one comment and nothing else.
TEST_P(PargenOrder, ElementsFollowTheRootInOrderThenTheVersionComment)
{
    CommSettings settings;
    settings.BACnet_Type = GetParam().type;
    pugi::xml_document doc;
    const auto text = pargen_text(settings);
    ASSERT_TRUE(doc.load_string(text.c_str(), pugi::parse_default | pugi::parse_comments));
    const auto root = doc.first_child();
    EXPECT_STREQ(root.name(), "Par_Gen");
    ASSERT_EQ(root.next_sibling().type(), pugi::node_comment);
    EXPECT_STREQ(root.next_sibling().value(), "SW_VERSION = 1.614");
    EXPECT_FALSE(root.next_sibling().next_sibling());
    std::vector<std::string> written;
    for (const auto element : root.children())
        written.emplace_back(element.name());
    EXPECT_EQ(written, GetParam().elements);
}

// Every type writes the IP and MS/TP groups. The limit element comes after the IP group for type 0
// and after MS/TP otherwise, and only type 2 adds the Eth2 group before M-Bus.
INSTANTIATE_TEST_SUITE_P(
    Types, PargenOrder,
    testing::Values(OrderCase{0, names({kIpNames, kLimit, kTypeNames, kMstpNames, kMBusNames})},
                    OrderCase{1, names({kIpNames, kTypeNames, kMstpNames, kLimit, kMBusNames})},
                    OrderCase{2, names({kIpNames, kTypeNames, kMstpNames, kLimit, kEth2Names,
                                        kMBusNames})}));

TEST(PargenFile, FailedSaveNamesTheFile)
{
    // A regular file as the parent folder makes the save fail.
    const auto blocker = scratch("blocker");
    ASSERT_TRUE(write_file_safely(blocker, "a file, not a folder"));
    const auto result = save_comm_settings(blocker / "ParGen.xml", CommSettings{});
    ASSERT_FALSE(result);
    // The error text must name the target file.
    EXPECT_NE(result.error().find("ParGen.xml"), std::string::npos);
    fs::remove(blocker);
}

// ---- reading back ----

class PargenRoundTrip : public testing::TestWithParam<int> {};

TEST_P(PargenRoundTrip, EveryFieldComesBack)
{
    // With the IP box true and the MS/TP box false, the loaded boxes show which box the type
    // stored.
    auto source = test::all_changed_settings();
    source.BACnet_Type = GetParam();
    source.BACnet_IP_Desc_Limit = true;
    source.BACnet_MSTP_Desc_Limit = false;
    const auto file = scratch("roundtrip.xml");
    ASSERT_TRUE(save_comm_settings(file, source));

    CommSettings loaded;
    load_comm_settings(file, loaded);
    const CommSettings start;
    for (const auto& field : kPargenFields) {
        SCOPED_TRACE(field.name);
        // The Ethernet group is stored only for type 2; otherwise it keeps what it held.
        const auto& expected = is_eth2(field) && GetParam() != 2 ? start : source;
        EXPECT_EQ(stored_text(loaded, field), stored_text(expected, field));
    }
    // One element is stored, from the box of the type; it sets both boxes.
    const bool stored_limit = GetParam() == 0;
    EXPECT_EQ(loaded.BACnet_IP_Desc_Limit, stored_limit);
    EXPECT_EQ(loaded.BACnet_MSTP_Desc_Limit, stored_limit);
    fs::remove(file);
}

INSTANTIATE_TEST_SUITE_P(Types, PargenRoundTrip, testing::Values(0, 1, 2));

// ---- defaults ----

struct EmptySourceCase {
    const char* what;
    const char* content; // null: no file at all
};

void PrintTo(const EmptySourceCase& c, std::ostream* out)
{
    *out << c.what;
}

class PargenWithoutValues : public testing::TestWithParam<EmptySourceCase> {};

TEST_P(PargenWithoutValues, EveryFieldTakesItsDefaultAndTheEthernetGroupStays)
{
    const auto file = scratch("empty.xml");
    // Removes any leftover, so the missing case really has no file.
    fs::remove(file);
    if (GetParam().content) {
        ASSERT_TRUE(write_file_safely(file, GetParam().content));
    }
    // Non-default starting values prove that loading resets each field except the Eth2 group.
    auto loaded = test::all_changed_settings(); // what the previous configuration held
    load_comm_settings(file, loaded);

    const CommSettings start;
    const auto previous = test::all_changed_settings();
    for (const auto& field : kPargenFields) {
        SCOPED_TRACE(field.name);
        // The type falls back to 0, so the Eth2 group is not read and keeps the previous values.
        const auto& expected = is_eth2(field) ? previous : start;
        EXPECT_EQ(stored_text(loaded, field), stored_text(expected, field));
    }
    EXPECT_FALSE(loaded.BACnet_IP_Desc_Limit);
    EXPECT_FALSE(loaded.BACnet_MSTP_Desc_Limit);
    fs::remove(file);
}

// Each source counts as having no values: the truncated one still gives BACnet_IP1 its default
// 192, not 10, so nothing is applied partly.
INSTANTIATE_TEST_SUITE_P(
    Sources, PargenWithoutValues,
    testing::Values(EmptySourceCase{"missing", nullptr}, EmptySourceCase{"empty", ""},
                    EmptySourceCase{"truncated", "<Par_Gen><BACnet_IP1>10</BACnet_IP1>"},
                    EmptySourceCase{"mismatched", "<Par_Gen><BACnet_Type>2</Par_Gen>"},
                    EmptySourceCase{"only_comment", "<!--SW_VERSION = 1.614-->"},
                    EmptySourceCase{"binary", "\x01\x02\xff\xfe garbage"},
                    EmptySourceCase{"other_root_empty", "<Other/>"}),
    [](const auto& info) { return std::string(info.param.what); });

class PargenElement : public testing::TestWithParam<PargenFieldCase> {};

TEST_P(PargenElement, MissingElementGivesItsDefaultAndNothingElseChanges)
{
    const auto& field = GetParam();
    const auto source = test::all_changed_settings();
    CommSettings loaded;
    // Only the removed element takes its default; every other element keeps its changed value.
    load_comm_settings_text(edited(pargen_text(source), field.name, nullptr), loaded);

    auto expected = stored_fields(source);
    expected[field.name] = field.default_text;
    EXPECT_EQ(stored_fields(loaded), expected);
}

TEST_P(PargenElement, GarbageTextIsKeptForTextsAndGivesTheDefaultOtherwise)
{
    const auto& field = GetParam();
    const auto source = test::all_changed_settings();
    CommSettings loaded;
    load_comm_settings_text(edited(pargen_text(source), field.name, "x"), loaded);

    auto expected = stored_fields(source);
    const auto kind = field.member.index();
    // "x" is kept in a text field, makes a flag "0" since only "1" is true, and gives a list field
    // its default: Meter_Par gets "2".
    expected[field.name] = kind == Text ? "x" : kind == Flag ? "0" : field.default_text;
    EXPECT_EQ(stored_fields(loaded), expected);
}

TEST_P(PargenElement, ContentThatIsNotOneTextGivesTheDefault)
{
    const auto& field = GetParam();
    const auto source = test::all_changed_settings();
    CommSettings loaded;
    // A text, a comment and a text inside one element count as no value, even for text fields.
    load_comm_settings_text(edited(pargen_text(source), field.name, "1<!--note-->2"), loaded);

    auto expected = stored_fields(source);
    expected[field.name] = field.default_text;
    EXPECT_EQ(stored_fields(loaded), expected);
}

// BACnet_Type decides what else is read, so it has its own table below.
std::vector<PargenFieldCase> fields_but_type()
{
    // Copies the table without BACnet_Type, keeping the order.
    std::vector<PargenFieldCase> fields;
    for (const auto& field : kPargenFields)
        if (std::string_view(field.name) != "BACnet_Type")
            fields.push_back(field);
    return fields;
}

INSTANTIATE_TEST_SUITE_P(Elements, PargenElement, testing::ValuesIn(fields_but_type()),
                         [](const auto& info) { return std::string(info.param.name); });

struct TypeCase {
    const char* text; // null: element missing
    int type;
};

void PrintTo(const TypeCase& c, std::ostream* out)
{
    *out << "BACnet_Type " << (c.text ? '"' + std::string(c.text) + '"' : "missing");
}

class PargenType : public testing::TestWithParam<TypeCase> {};

TEST_P(PargenType, EthernetGroupIsReadOnlyForType2)
{
    // The source and the starting record hold opposite Eth2 values, so each result shows whether
    // the group was read.
    auto source = test::all_changed_settings();
    source.Eth2_IP1 = "99";
    source.Eth2_EN_GAT = false;
    CommSettings loaded;
    loaded.Eth2_IP1 = "172";
    loaded.Eth2_EN_GAT = true;
    load_comm_settings_text(edited(pargen_text(source), "BACnet_Type", GetParam().text), loaded);

    EXPECT_EQ(loaded.BACnet_Type, GetParam().type);
    const bool read = GetParam().type == 2;
    EXPECT_EQ(loaded.Eth2_IP1, read ? "99" : "172");
    EXPECT_EQ(loaded.Eth2_EN_GAT, !read);
}

// "0x2" is read as 2; a leading blank, 3, -1, letters or a missing element give 0.
INSTANTIATE_TEST_SUITE_P(Texts, PargenType,
                         testing::Values(TypeCase{"2", 2}, TypeCase{"0x2", 2}, TypeCase{"1", 1},
                                         TypeCase{"0", 0}, TypeCase{nullptr, 0},
                                         TypeCase{"x", 0}, TypeCase{" 2", 0},
                                         TypeCase{"3", 0}, TypeCase{"-1", 0}));

struct ValueCase {
    const char* element;
    const char* text;
    const char* expected; // as stored after loading
};

void PrintTo(const ValueCase& c, std::ostream* out)
{
    *out << c.element << " \"" << c.text << '"';
}

class PargenValue : public testing::TestWithParam<ValueCase> {};

TEST_P(PargenValue, IsReadAsItsKindDemands)
{
    const auto source = test::all_changed_settings();
    CommSettings loaded;
    load_comm_settings_text(edited(pargen_text(source), GetParam().element, GetParam().text),
                            loaded);
    EXPECT_EQ(stored_fields(loaded).at(GetParam().element), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PargenValue,
    testing::Values(
        // list positions: integers (hex too) inside the list, else the default
        ValueCase{"Meter_Par", "x", "2"}, ValueCase{"Meter_Par", "0", "0"},
        ValueCase{"Meter_Baud", "7", "7"}, ValueCase{"Meter_Baud", "$7", "7"},
        ValueCase{"Meter_Baud", "8", "0"}, ValueCase{"Meter_Baud", "-1", "0"},
        ValueCase{"Meter_Baud", "", "0"}, ValueCase{"BACnet_Ser_Baudrate", "8", "8"},
        ValueCase{"BACnet_Ser_Baudrate", "9", "3"}, ValueCase{"Use_Fix_C_Field_Value", "2", "0"},
        ValueCase{"BACnet_Ser_Parity", "2 ", "0"},
        // flags: exactly "1" is true
        ValueCase{"Reset_24H", "0", "0"}, ValueCase{"Reset_24H", "true", "0"},
        ValueCase{"Reset_24H", "01", "0"}, ValueCase{"BACnet_EN_FDR", " 1", "0"},
        // texts: as typed, blanks and all; an empty element is an empty text
        ValueCase{"BACnet_NAME_STA", "  spaced  ", "  spaced  "},
        ValueCase{"BACnet_PORT", "", ""}, ValueCase{"BACnet_DEV_IDE", "<![CDATA[4<5]]>", "4<5"},
        ValueCase{"Meter_Req_Delay", "&#x33;0", "30"}));

struct LimitCase {
    const char* text;
    bool expected;
};

void PrintTo(const LimitCase& c, std::ostream* out)
{
    *out << '"' << c.text << '"';
}

class PargenDescLimit : public testing::TestWithParam<LimitCase> {};

TEST_P(PargenDescLimit, OneElementSetsBothBoxes)
{
    // Starts each box at the opposite of the expected value, so that only loading can produce it.
    CommSettings loaded;
    loaded.BACnet_IP_Desc_Limit = !GetParam().expected;
    loaded.BACnet_MSTP_Desc_Limit = !GetParam().expected;
    load_comm_settings_text(std::string("<Par_Gen><BACnet_Desc_Chars_Limit>") + GetParam().text
                                + "</BACnet_Desc_Chars_Limit></Par_Gen>",
                            loaded);
    EXPECT_EQ(loaded.BACnet_IP_Desc_Limit, GetParam().expected);
    EXPECT_EQ(loaded.BACnet_MSTP_Desc_Limit, GetParam().expected);
}

// Only exactly "1" sets the boxes.
INSTANTIATE_TEST_SUITE_P(Texts, PargenDescLimit,
                         testing::Values(LimitCase{"1", true}, LimitCase{"0", false},
                                         LimitCase{"yes", false}));

TEST(PargenFile, ElementsAreFoundByNameWhereverTheyStandAndTheFirstOfANameCounts)
{
    CommSettings loaded;
    // A declaration, a leading comment, whitespace, an unknown element and a second Meter_Par must
    // all be tolerated.
    load_comm_settings_text("<?xml version=\"1.0\" encoding=\"UTF-8\"?><!--before-->"
                            "<Par_Gen>\n  <Meter_Par>1</Meter_Par>\n"
                            "  <BACnet_Type>2</BACnet_Type>\n  <Eth2_IP4>77</Eth2_IP4>\n"
                            "  <Meter_Par>0</Meter_Par>\n  <Unknown>9</Unknown>\n"
                            "  <BACnet_IP1>10</BACnet_IP1>\n</Par_Gen>",
                            loaded);
    // The first Meter_Par (1) wins over the later 0.
    EXPECT_EQ(loaded.Meter_Par, 1);
    EXPECT_EQ(loaded.BACnet_Type, 2);
    EXPECT_EQ(loaded.Eth2_IP4, "77");
    // Eth2_IP1 is absent and type 2 reads the group, so it takes its default 192 rather than
    // keeping the old value.
    EXPECT_EQ(loaded.Eth2_IP1, "192");
    EXPECT_EQ(loaded.BACnet_IP1, "10");
}

TEST(PargenFile, ValuesForOtherReadersTellAMissingFileFromAMissingElement)
{
    const auto file = scratch("values.xml");
    fs::remove(file);
    // A missing file is a success holding nullopt, unlike an element that is missing.
    EXPECT_EQ(read_pargen_values(file).value(), std::nullopt);
    ASSERT_TRUE(write_file_safely(file, "<Par_Gen><BACnet_Type>1</BACnet_Type>"
                                        "<Meter_Baud>a<!--x-->b</Meter_Baud></Par_Gen>"));
    const auto values = read_pargen_values(file);
    // Both the result and the optional inside it must hold a value.
    ASSERT_TRUE(values && *values);
    // Meter_Baud with mixed content is left out of the map instead of being given a default, since
    // these are raw texts.
    EXPECT_EQ(**values, (ParGenValues{{"BACnet_Type", "1"}}));
    // A file that is there but cannot be read says why, for the dialog's warning.
    ASSERT_TRUE(write_file_safely(file, "<Par_Gen><BACnet_Type>1</Par_Gen>"));
    const auto malformed = read_pargen_values(file);
    ASSERT_FALSE(malformed);
    // The error quotes the path followed by the reason.
    EXPECT_NE(malformed.error().find(file.string() + "\": it is not a well-formed XML document"),
              std::string::npos)
        << malformed.error();
    fs::remove(file);
}

} // namespace
} // namespace tessaril
