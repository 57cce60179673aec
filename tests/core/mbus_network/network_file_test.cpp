/*
 * Checks that TNodo lists written by write_network come back whole through the editor reader and
 * reduced to their used parts through the compiler reader. It also checks that the written text
 * matches a stored fixture byte for byte. Further tests cover missing, malformed and non-file
 * paths, the import flow that asks before replacing an existing network, and the unknown
 * attributes and child elements the editor keeps in Kept and writes back. Each NetworkFile test
 * works in a temporary folder named after the process id, and TearDown removes it after every
 * test.
 */
#include "core/mbus_network/network_editor_reader.h"
#include "core/mbus_network/network_import.h"
#include "core/mbus_network/network_others_reader.h"
#include "core/mbus_network/network_writer.h"

#include "core/common/safe_file.h"
#include "network_compare.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace tessaril {
namespace {

namespace fs = std::filesystem;

class NetworkFile : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps separate test processes apart. Tests in one process reuse the same
        // path, which is safe only because TearDown clears it after each test.
        dir_ = fs::temp_directory_path() / ("tessaril_network_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

// Sets only description, type and dimension, so every other field keeps its TVariabile default and
// each test changes just what it checks.
TVariabile variable(std::string description, std::int32_t type, std::int32_t dimension)
{
    TVariabile v;
    v.Description = std::move(description);
    v.Type_Of_Data = type;
    v.Dimension = dimension;
    return v;
}

// Every field away from its default, texts that need escaping, and values at
// the ends of their ranges.
std::vector<TNodo> full_network()
{
    TNodo heat;
    // Quotes, angle brackets, an ampersand, an apostrophe, non-ASCII bytes, a tab and a newline
    // must all survive the write and the editor read unchanged, so the writer has to escape each
    // of them.
    heat.Description = "Heat <\"A\"> & 'm\xC2\xB3'\tline\nnext";
    heat.Node_ID_Primary = 3;
    heat.Node_ID_Secondary = 87654321;
    heat.Send_SNK = heat.Reset_App = heat.Node_State = heat.Ident_Num = heat.BCDtoINT_IN = 1;
    heat.Swap_Ident = 1;
    heat.Cut_After = 249;
    heat.NS_VarType = 1;
    auto energy = variable("Energy", 0, 2);
    energy.Function_Field = 2;
    energy.Unita = 10;
    // Values at the ends of their ranges: 4294967295 is 2^32 − 1, 1048575 is 2^20 − 1 and 65535 is
    // 2^16 − 1.
    energy.Storage_Number = 4294967295u;
    energy.Tariff = 1048575;
    energy.BCDtoINT = true;
    energy.Length = 12;
    energy.VIF_ASCII = "kWh";
    energy.Position = 100;
    energy.BACnet_EngUnit = 65535;
    energy.BACnet_DataType = 3;
    energy.Post_Operation = 18;
    // A disabled variable: the editor keeps it, while the compiler reader drops it, which the
    // second test mirrors by erasing index 1.
    auto off = variable("Off", 21, 7);
    off.Enable = false;
    // Type 21 with dimension 7 keeps its Length and VIF_ASCII through the compiler reader, unlike
    // energy (type 0, dimension 2), whose two fields the second test clears.
    auto text_unit = variable("Flow", 21, 7);
    text_unit.VIF_ASCII = "l/h";
    text_unit.Length = 191;
    text_unit.VIFE = 200;
    text_unit.Function_Field = 3;
    heat.Var_List = {energy, off, text_unit};

    // A disabled node: the compiler reader leaves it out entirely.
    TNodo disabled;
    disabled.Enable = false;
    disabled.Description = "Spare";
    disabled.Var_List = {variable("Volume", 2, 2)};

    TNodo water;
    water.Description = "Water";
    // Node_ID_Type 1 makes the secondary address the one in use, so the compiler reader reads the
    // primary as 0.
    water.Node_ID_Type = 1;
    water.Node_ID_Primary = 250;
    water.Node_ID_Secondary = 99999999;
    water.Var_List_Type = 1;
    water.NS_VarType = 1; // no node state: the other readers ignore it
    auto volume = variable("Volume", 2, 1);
    volume.Position = 2;
    volume.BACnet_DataType = 2;
    water.Var_List = {volume};

    // The node's only variable is disabled, so the compiler reader drops the whole node. "empty"
    // below has no variables and is dropped for the same reason.
    TNodo all_off;
    all_off.Description = "All off";
    all_off.Var_List = {off};

    TNodo empty;
    empty.Description = "Empty";
    return {heat, disabled, water, all_off, empty};
}

TEST_F(NetworkFile, EditorReadsBackEveryFieldWritten)
{
    const auto nodes = full_network();
    ASSERT_TRUE(write_network(dir_ / "M_Bus.xml", nodes));
    const auto back = read_network_for_editor(dir_ / "M_Bus.xml");
    EXPECT_FALSE(back.error) << *back.error;
    // The editor reader must return every field written, including the disabled node and
    // variables.
    expect_same_network(back.nodes, nodes);
}

// The expected list is derived from the written nodes. Only heat and water survive, since
// disabled, all_off and empty have no used variables or are off.
TEST_F(NetworkFile, OtherReadersKeepOnlyTheUsedPartsWithTheirRules)
{
    const auto nodes = full_network();
    ASSERT_TRUE(write_network(dir_ / "M_Bus.xml", nodes));

    auto heat = nodes[0];
    heat.Node_ID_Secondary = 0;           // not the address in use
    heat.Var_List.erase(heat.Var_List.begin() + 1); // disabled variable
    heat.Var_List[0].Length = 0;          // not "Variable Length"
    heat.Var_List[0].VIF_ASCII.clear();   // not "VIF is in ASCII"
    auto water = nodes[2];
    // Water uses its secondary address, so the primary reads as 0. Its NS_VarType reads as 0
    // because the node has no node state.
    water.Node_ID_Primary = 0;
    water.NS_VarType = 0;
    const std::vector<TNodo> expected = {heat, water};

    expect_same_network(read_network_for_compiler(dir_ / "M_Bus.xml"), expected);
}

TEST_F(NetworkFile, SmallNetworkMatchesTheFixtureByteForByte)
{
    TNodo meter;
    meter.Description = "Meter 1";
    meter.Node_ID_Primary = 5;
    meter.Node_State = 1;
    auto energy = variable("Energy", 0, 2);
    energy.Storage_Number = 4294967295u;
    energy.BACnet_EngUnit = 19;
    energy.Post_Operation = 3;
    auto serial = variable("Serial", 21, 7);
    serial.VIF_ASCII = "ID";
    serial.Length = 8;
    serial.Enable = false;
    meter.Var_List = {energy, serial};
    TNodo spare;
    spare.Enable = false;
    spare.Node_ID_Type = 1;
    spare.Node_ID_Secondary = 12345678;
    spare.Cut_After = 4;
    const std::vector<TNodo> nodes = {meter, spare};

    // TESSARIL_CORPUS_DIR is a compile-time macro naming the test data folder.
    const auto fixture = read_whole_file(fs::path(TESSARIL_CORPUS_DIR) / "mbus_network" / "small.xml");
    ASSERT_TRUE(fixture) << fixture.error();
    // The text from network_xml_text and the file from write_network must both equal the fixture,
    // so the writer adds nothing of its own to the text.
    EXPECT_EQ(network_xml_text(nodes), *fixture);
    ASSERT_TRUE(write_network(dir_ / "M_Bus.xml", nodes));
    EXPECT_EQ(read_whole_file(dir_ / "M_Bus.xml").value(), *fixture);
}

TEST_F(NetworkFile, EmptyNetworkIsTheRootAndTheComment)
{
    // An empty list still produces the root element followed by the version comment. Both readers
    // then return no nodes, and the editor reports no error.
    ASSERT_TRUE(write_network(dir_ / "M_Bus.xml", {}));
    EXPECT_EQ(read_whole_file(dir_ / "M_Bus.xml").value(),
              "<M-Bus_Network/><!--SW_VERSION = 1.614-->");
    const auto back = read_network_for_editor(dir_ / "M_Bus.xml");
    EXPECT_TRUE(back.nodes.empty());
    EXPECT_FALSE(back.error);
    EXPECT_TRUE(read_network_for_compiler(dir_ / "M_Bus.xml").empty());
}

TEST_F(NetworkFile, FailedWriteNamesTheFileAndKeepsTheOldOne)
{
    // A regular file stands where a folder is needed, so creating M_Bus.xml beneath it must fail.
    // The error must name the target, and the blocking file must keep its content.
    ASSERT_TRUE(write_file_safely(dir_ / "plain", "not a folder"));
    const auto result = write_network(dir_ / "plain" / "M_Bus.xml", full_network());
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().find("M_Bus.xml"), std::string::npos) << result.error();
    EXPECT_EQ(read_whole_file(dir_ / "plain").value(), "not a folder");
}

TEST_F(NetworkFile, MissingFileIsAnEmptyNetworkForEveryReader)
{
    // A missing file is not an error: the editor gets no nodes and no error message.
    const auto editor = read_network_for_editor(dir_ / "absent.xml");
    EXPECT_TRUE(editor.nodes.empty());
    EXPECT_FALSE(editor.error);
    EXPECT_TRUE(read_network_for_compiler(dir_ / "absent.xml").empty());
}

TEST_F(NetworkFile, UnreadableDocumentIsEmptyAndTheEditorIsToldWhy)
{
    // The \0 ends the C string, so the last case writes only the three bytes before it. Every case
    // must give no nodes and an error naming the file.
    const char* const texts[] = {"", "not xml", "<M-Bus_Network><Nodo>", "\xFF\xFE<\0"};
    for (const char* text : texts) {
        ASSERT_TRUE(write_file_safely(dir_ / "M_Bus.xml", text));
        const auto editor = read_network_for_editor(dir_ / "M_Bus.xml");
        EXPECT_TRUE(editor.nodes.empty()) << text;
        ASSERT_TRUE(editor.error) << text;
        EXPECT_NE(editor.error->find("M_Bus.xml"), std::string::npos) << *editor.error;
        EXPECT_NE(editor.error->find("not a well-formed"), std::string::npos) << *editor.error;
        EXPECT_TRUE(read_network_for_compiler(dir_ / "M_Bus.xml").empty()) << text;
    }
    // A folder where the file should be cannot be read either.
    fs::create_directories(dir_ / "folder.xml");
    // A folder at the path yields an error for the editor and an empty list for the compiler
    // reader.
    EXPECT_TRUE(read_network_for_editor(dir_ / "folder.xml").error);
    EXPECT_TRUE(read_network_for_compiler(dir_ / "folder.xml").empty());
}

struct ImportCase {
    const char* name;
    // Rows compare against the ImportOutcome enum; the default empty error substring matches any
    // message.
    const char* source;      // nullptr: no such file
    const char* target;      // nullptr: the configuration has no network yet
    bool replace;            // the answer to the overwrite question
    bool asked;
    std::optional<ImportOutcome> outcome; // nothing: refused with an error
    const char* error = "";
};

// gtest prints this name instead of the raw struct bytes when a case fails.
void PrintTo(const ImportCase& c, std::ostream* out) { *out << c.name; }

class ImportNetworkFile : public NetworkFile, public testing::WithParamInterface<ImportCase> {};

// The question callback records that it ran and answers with c.replace. The table then checks that
// the question came only when expected and whether the target now holds the source text, its old
// text, or still does not exist.
TEST_P(ImportNetworkFile, ReplacesTheNetworkOnlyWithOneTheEditorReadsAndAfterYes)
{
    const ImportCase& c = GetParam();
    const auto source = dir_ / "site.xml";
    const auto target = dir_ / "M_Bus.xml";
    if (c.source) {
        ASSERT_TRUE(write_file_safely(source, c.source));
    }
    if (c.target) {
        ASSERT_TRUE(write_file_safely(target, c.target));
    }
    bool asked = false;
    const auto imported = import_network(source, target, [&] {
        asked = true;
        return c.replace;
    });
    EXPECT_EQ(asked, c.asked);
    if (c.outcome) {
        ASSERT_TRUE(imported) << imported.error();
        EXPECT_EQ(*imported, *c.outcome);
    } else {
        ASSERT_FALSE(imported);
        EXPECT_NE(imported.error().find(c.error), std::string::npos) << imported.error();
        EXPECT_NE(imported.error().find("site.xml"), std::string::npos) << imported.error();
    }
    // An empty optional compares unequal to Imported, so refused cases count as not replaced.
    const bool replaced = c.outcome == ImportOutcome::Imported;
    const auto now = read_whole_file(target);
    if (replaced)
        EXPECT_EQ(now.value_or(""), c.source);
    else if (c.target)
        EXPECT_EQ(now.value_or(""), c.target);
    else
        EXPECT_FALSE(fs::exists(target));
}

// A minimal source the editor reads without error: one node with one variable carrying the three
// mandatory attributes Type, Fun_Field and Dim.
constexpr const char* kGood = R"(<M-Bus_Network><Nodo ID_Primary="9"><Variabile Type="0" Fun_Field="0" Dim="2"/></Nodo></M-Bus_Network>)";
constexpr const char* kOld = "<M-Bus_Network/>";

// With no target the import proceeds without asking. A source the editor cannot read is refused
// before the question, leaving the target untouched. For the missing source only the file name in
// the error is checked, since its substring is empty. The last argument names each instance after
// its case.
INSTANTIATE_TEST_SUITE_P(Table, ImportNetworkFile, testing::Values(
    ImportCase{"IntoAnEmptyConfiguration", kGood, nullptr, false, false, ImportOutcome::Imported},
    ImportCase{"OverTheNetworkAfterYes", kGood, kOld, true, true, ImportOutcome::Imported},
    ImportCase{"DeclinedKeepsTheNetwork", kGood, kOld, false, true, ImportOutcome::Declined},
    ImportCase{"NotWellFormedIsRefusedBeforeTheQuestion", "<M-Bus_Network>", kOld, true, false, std::nullopt,
               "not a well-formed"},
    ImportCase{"AVariableWithoutTypeIsRefused", R"(<M-Bus_Network><Nodo><Variabile Fun_Field="0" Dim="2"/></Nodo></M-Bus_Network>)",
               kOld, true, false, std::nullopt, "attribute \"Type\" is missing"},
    ImportCase{"AMissingSourceIsRefused", nullptr, kOld, true, false, std::nullopt, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// What the editor does not edit, read and written back as it was.
struct KeptCase {
    const char* name;
    const char* file;      // a network of one node with one variable
    KeptXml node;          // what the editor keeps of the node element
    KeptXml variable;      // and of the variable element
};

void PrintTo(const KeptCase& c, std::ostream* out) { *out << c.name; }

// Needs no temporary folder: it parses and writes text in memory only.
class KeptByTheEditor : public testing::TestWithParam<KeptCase> {};

TEST_P(KeptByTheEditor, IsReadAsItIsAndWrittenBackAfterTheRecordsOwnAttributes)
{
    const KeptCase& c = GetParam();
    const auto read = parse_network_for_editor(c.file, "M_Bus.xml");
    ASSERT_FALSE(read.error) << *read.error;
    ASSERT_EQ(read.nodes.size(), 1u);
    ASSERT_EQ(read.nodes[0].Var_List.size(), 1u);
    EXPECT_EQ(read.nodes[0].Kept, c.node);
    EXPECT_EQ(read.nodes[0].Var_List[0].Kept, c.variable);

    // Writing the records and parsing them again must give equal records, Kept included, so the
    // writer puts the kept attributes and children back on the elements.
    const auto again = parse_network_for_editor(network_xml_text(read.nodes), "M_Bus.xml");
    ASSERT_FALSE(again.error) << *again.error;
    EXPECT_EQ(again.nodes, read.nodes) << network_xml_text(read.nodes);
    // The compiler's reader keeps nothing of it: it reads what it needs from the element.
    const auto compiled = parse_network_for_compiler(c.file);
    ASSERT_EQ(compiled.size(), 1u);
    EXPECT_EQ(compiled[0].Kept, KeptXml{});
    EXPECT_EQ(compiled[0].Var_List.at(0).Kept, KeptXml{});
}

// Kept holds unknown attributes as name/value pairs in document order with entities decoded, so "B
// &amp; C" becomes "B & C". Its second member holds child elements as raw text. Attributes the
// editor reads, such as IN_VarType or the older ID, are not kept.
INSTANTIATE_TEST_SUITE_P(Table, KeptByTheEditor, testing::Values(
    KeptCase{"NothingBeyondTheRecord",
             R"(<M-Bus_Network><Nodo ID_Primary="3" IN_VarType="0"><Variabile Enable="1" Type="0" Fun_Field="0" Dim="2" BACnet_EngUnits="18"/></Nodo></M-Bus_Network>)",
             {}, {}},
    KeptCase{"WirelessMeterWithItsKey",
             R"(<M-Bus_Network><Nodo MBus_Type="2" wMBus_ManID="1234" wMBus_En_Key="1" wMBus_Key_1="17" wMBus_Key_16="255" ID_Primary="9"><Variabile Enable="1" Type="0" Fun_Field="0" Dim="2"/></Nodo></M-Bus_Network>)",
             {{{"MBus_Type", "2"}, {"wMBus_ManID", "1234"}, {"wMBus_En_Key", "1"},
               {"wMBus_Key_1", "17"}, {"wMBus_Key_16", "255"}}, ""},
             {}},
    KeptCase{"UnknownAttributesOfNodeAndVariable",
             R"(<M-Bus_Network><Nodo Site="B &amp; C" ID_Primary="4"><Variabile Enable="1" Type="0" Fun_Field="0" Dim="2" Note="x&lt;y" Zone=""/></Nodo></M-Bus_Network>)",
             {{{"Site", "B & C"}}, ""},
             {{{"Note", "x<y"}, {"Zone", ""}}, ""}},
    KeptCase{"ChildrenOfAVariable",
             R"(<M-Bus_Network><Nodo ID_Primary="4"><Variabile Enable="1" Type="0" Fun_Field="0" Dim="2"><Scale Factor="10"/><Limit>5</Limit></Variabile></Nodo></M-Bus_Network>)",
             {}, {{}, R"(<Scale Factor="10"/><Limit>5</Limit>)"}},
    // The older single address is converted by the next save, not kept beside the new ones.
    KeptCase{"OlderAddressIsConverted",
             R"(<M-Bus_Network><Nodo ID="7" Node_ID_Type="1"><Variabile Enable="1" Type="0" Fun_Field="0" Dim="2"/></Nodo></M-Bus_Network>)",
             {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// One error lists every unreadable mandatory attribute of the variable: the non-integer Type and
// the missing Dim. The valid Fun_Field is not mentioned.
TEST(NodeReader, EveryUnreadableMandatoryAttributeOfAVariableIsNamed)
{
    const auto read = parse_network_for_editor(
        R"(<M-Bus_Network><Nodo><Variabile Type="x" Fun_Field="1" Unit="3"/></Nodo></M-Bus_Network>)",
        "M_Bus.xml");
    ASSERT_TRUE(read.error);
    for (const char* reason : {"attribute \"Type\" is not an integer: \"x\"", "attribute \"Dim\" is missing"})
        EXPECT_NE(read.error->find(reason), std::string::npos) << *read.error;
    EXPECT_EQ(read.error->find("Fun_Field"), std::string::npos) << *read.error;
}

} // namespace
} // namespace tessaril
