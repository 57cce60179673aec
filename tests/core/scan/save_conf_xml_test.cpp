/*
 * Checks how the scan's list of meters is saved as the M-Bus network file: the attributes of each
 * node and value, the numbering of registers, appending to a file the editor wrote, and failures.
 * Each test gets its own folder from the fixture and saves with Save_XML_Conf_Wired, then loads
 * the result with pugixml or reads it with the network readers. The meters come either from
 * decoding a built response frame or from small hand-made meters with variables. A table test
 * checks the dimension code and register width that saving relies on.
 */
#include "core/scan/save_conf_xml.h"

#include "core/common/safe_file.h"
#include "core/mbus_network/network_editor_reader.h"
#include "core/mbus_network/network_others_reader.h"
#include "core/scan/telegram_decoder.h"
#include "mbus_frames.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <unistd.h>

namespace tessaril {
namespace {

namespace fs = std::filesystem;
using Attributes = std::vector<std::pair<std::string, std::string>>;
using testing_frames::response_frame;

// Keeps attributes in document order, so comparing two lists also checks the order in which they
// were written.
Attributes attributes_of(pugi::xml_node node)
{
    Attributes out;
    for (const auto a : node.attributes())
        out.emplace_back(a.name(), a.value());
    return out;
}

// A value with the given dimension and byte count; its type 2 and description are the same in each
// test that uses it.
TVariable_MBus variable(std::uint8_t dimension, std::int32_t nbyte = 0)
{
    TVariable_MBus v;
    v.dimension = dimension;
    v.nbyte = nbyte;
    v.Desc_Type_Data = "Volume m3";
    v.type_data = 2;
    return v;
}

// A meter with fixed secondary address and manufacturer, so tests differ only in primary address
// and values.
TSlave_MBus slave(std::uint16_t primary, std::vector<TVariable_MBus> variables)
{
    TSlave_MBus s;
    s.Primary_Addresss = primary;
    s.Secondary_Addresss = "1234";
    s.descManufacture = "KAM";
    s.List_Var = std::move(variables);
    return s;
}

class SaveConfXml : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id and test name keep the folder apart for parallel runs and for each test;
        // TearDown removes it with all files.
        dir = fs::temp_directory_path() /
              ("tessaril_save_conf_" + std::to_string(::getpid()) + "_" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        options.File_Name = dir / "M_Bus.xml";
    }
    void TearDown() override { fs::remove_all(dir); }

    pugi::xml_node saved_root()
    {
        // parse_comments keeps comment nodes, so a comment after the root element can be checked;
        // doc is a member because the returned node is a handle into it and must not outlive it.
        EXPECT_TRUE(doc.load_file(options.File_Name.c_str(),
                                  pugi::parse_default | pugi::parse_comments));
        return doc.document_element();
    }

    fs::path dir;
    TSaveConfXML options;
    pugi::xml_document doc;
};

TEST_F(SaveConfXml, WritesTheScannedMeterAsNodeAndVariable)
{
    WiredSlaveList slaves;
    // Decoding a built frame fills the list as a real scan would, so saving is tested on decoded
    // data.
    ASSERT_TRUE(Decode_Frame(slaves, std::nullopt,
                             response_frame(5, 0x12345678, {0x04, 0x13, 0x39, 0x30, 0x00, 0x00},
                                            0x2C2D, 1)));
    ASSERT_EQ(Save_XML_Conf_Wired(slaves, options, false), (SaveOutcome{true, 1, 0, 0}));

    const auto text = read_whole_file(options.File_Name).value();
    EXPECT_TRUE(text.starts_with("<M-Bus_Network>")) << "no declaration, no comment";
    EXPECT_EQ(text.find("<!--"), std::string::npos);

    const auto root = saved_root();
    EXPECT_STREQ(root.name(), "M-Bus_Network");
    const auto node = root.child("Nodo");
    // Both attribute lists are compared whole and in order, so adding, dropping or moving any
    // attribute fails this test.
    EXPECT_EQ(attributes_of(node),
              (Attributes{{"Node_Enable", "1"}, {"ID_Primary", "5"}, {"ID_Secondary", "12345678"},
                          {"Node_ID_Type", "0"}, {"Descrizione", "KAM"}, {"Send_SND_NKE", "0"},
                          {"Reset_App", "0"}, {"Cut_After", "2"}, {"Enable_Node", "1"}}));
    EXPECT_EQ(attributes_of(node.child("Variabile")),
              (Attributes{{"Enable", "1"}, {"Position", "1"}, {"Desc", "Volume m3 (U0S0T0)"},
                          {"Type", "2"}, {"VIF_ASCII", ""}, {"Fun_Field", "0"}, {"Length", "0"},
                          {"ModReg", "1"}, {"Dim", "2"}, {"Unit", "0"}, {"StoNumber", "0"},
                          {"Tariff", "0"}, {"VIFE", "0"}, {"ModScale", "0"}, {"BCDtoINT", "0"},
                          {"SWAP", "0"}, {"BACnet_EngUnits", "80"}}));
    EXPECT_FALSE(node.next_sibling());
    EXPECT_FALSE(node.child("Variabile").next_sibling());
}

// A dimension-2 value takes one register and a dimension-4 value two, so the first meter takes 1
// and 2-3, and the second meter goes on at 4 and 5.
TEST_F(SaveConfXml, RegisterNumbersRunOnAcrossMeters)
{
    const WiredSlaveList slaves{slave(1, {variable(2), variable(4)}),
                                slave(2, {variable(2), variable(4)})};
    ASSERT_TRUE(Save_XML_Conf_Wired(slaves, options, false).value());
    std::vector<std::string> registers;
    for (const auto node : saved_root().children("Nodo"))
        for (const auto var : node.children("Variabile"))
            registers.push_back(var.attribute("ModReg").value());
    EXPECT_EQ(registers, (std::vector<std::string>{"1", "2", "4", "5"}));
}

TEST_F(SaveConfXml, OptionsAndCheckStatesReachTheAttributes)
{
    // This value is unchecked and uses function field 1; the file shows Enable 0 and Fun_Field 2.
    auto bcd = variable(10);
    bcd.Is_BCD = true;
    bcd.function_fild = 1;
    bcd.Node = false;
    auto minimum = variable(2);
    // Function field 2 is written as 1, while 3 below stays 3, so 1 and 2 are swapped on saving.
    minimum.function_fild = 2;
    auto error_state = variable(2);
    error_state.function_fild = 3;
    auto text = variable(13, 3);
    // VIF_ASCII and Length are written only for type 21; other_text's VIF_ASCII has type 2 and is
    // dropped, with Length 0.
    text.type_data = 21;
    text.VIF_ASCII = "kwh";
    auto other_text = variable(2);
    other_text.VIF_ASCII = "kept only for type 21";
    auto s = slave(9, {bcd, minimum, error_state, text, other_text});
    s.Node = false;
    options.Node_ID_Type = 1;
    options.SND_NKE = 1;
    options.Reset_App = 1;
    options.Cut_After = 5;
    // The last argument is the BCD check box; with it set the BCD value gets BCDtoINT 1, while
    // BcdToIntNeedsTheCheckBox shows 0 without it.
    ASSERT_TRUE(Save_XML_Conf_Wired({s}, options, true).value());

    const auto node = saved_root().child("Nodo");
    EXPECT_STREQ(node.attribute("Node_Enable").value(), "0");
    EXPECT_STREQ(node.attribute("Enable_Node").value(), "0");
    EXPECT_STREQ(node.attribute("Node_ID_Type").value(), "1");
    EXPECT_STREQ(node.attribute("Send_SND_NKE").value(), "1");
    EXPECT_STREQ(node.attribute("Reset_App").value(), "1");
    // The options' Cut_After of 5 frames is stored as 4.
    EXPECT_STREQ(node.attribute("Cut_After").value(), "4");
    std::vector<Attributes> vars;
    for (const auto var : node.children("Variabile"))
        vars.push_back({{"Enable", var.attribute("Enable").value()},
                        {"Fun_Field", var.attribute("Fun_Field").value()},
                        {"BCDtoINT", var.attribute("BCDtoINT").value()},
                        {"VIF_ASCII", var.attribute("VIF_ASCII").value()},
                        {"Length", var.attribute("Length").value()}});
    EXPECT_EQ(vars, (std::vector<Attributes>{
                        {{"Enable", "0"}, {"Fun_Field", "2"}, {"BCDtoINT", "1"}, {"VIF_ASCII", ""}, {"Length", "0"}},
                        {{"Enable", "1"}, {"Fun_Field", "1"}, {"BCDtoINT", "0"}, {"VIF_ASCII", ""}, {"Length", "0"}},
                        {{"Enable", "1"}, {"Fun_Field", "3"}, {"BCDtoINT", "0"}, {"VIF_ASCII", ""}, {"Length", "0"}},
                        {{"Enable", "1"}, {"Fun_Field", "0"}, {"BCDtoINT", "0"}, {"VIF_ASCII", "kwh"}, {"Length", "3"}},
                        {{"Enable", "1"}, {"Fun_Field", "0"}, {"BCDtoINT", "0"}, {"VIF_ASCII", ""}, {"Length", "0"}}}));
}

// The scan's Cut After counts the frames read; the file holds that number minus one.
class CutAfterAttribute : public SaveConfXml,
                          public testing::WithParamInterface<std::pair<std::int32_t, const char*>> {
};

TEST_P(CutAfterAttribute, IsTheFramesReadMinusOne)
{
    options.Cut_After = GetParam().first;
    ASSERT_TRUE(Save_XML_Conf_Wired({slave(1, {variable(2)})}, options, false).value());
    EXPECT_STREQ(saved_root().child("Nodo").attribute("Cut_After").value(), GetParam().second);
}

// Values below one are stored as 0: 0 and -4 both give "0", like 1.
INSTANTIATE_TEST_SUITE_P(Table, CutAfterAttribute,
                         testing::Values(std::pair{3, "2"}, std::pair{1, "0"},
                                         std::pair{255, "254"},
                                         // Fewer than one frame still reads one.
                                         std::pair{0, "0"}, std::pair{-4, "0"}));

TEST_F(SaveConfXml, BcdToIntNeedsTheCheckBox)
{
    auto bcd = variable(12);
    bcd.Is_BCD = true;
    ASSERT_TRUE(Save_XML_Conf_Wired({slave(1, {bcd})}, options, false).value());
    EXPECT_STREQ(saved_root().child("Nodo").child("Variabile").attribute("BCDtoINT").value(), "0");
}

TEST_F(SaveConfXml, AppendKeepsTheEditorsNodesAndComment)
{
    const std::string editor_file =
        "<M-Bus_Network><Nodo ID_Primary=\"1\" Descrizione=\"Old\"><Variabile Position=\"1\"/>"
        "</Nodo></M-Bus_Network><!--SW_VERSION = 1.614-->";
    ASSERT_TRUE(write_file_safely(options.File_Name, editor_file));
    options.Append = 1;
    // Meter 8 has no values and is still written as a node, after 7.
    ASSERT_TRUE(Save_XML_Conf_Wired({slave(7, {variable(2)}), slave(8, {})}, options, false).value());

    const auto root = saved_root();
    std::vector<std::string> nodes;
    for (const auto node : root.children("Nodo"))
        nodes.push_back(node.attribute("ID_Primary").value());
    // Nodes already in the file come first, with their attributes and children untouched, and the
    // new meters follow.
    EXPECT_EQ(nodes, (std::vector<std::string>{"1", "7", "8"}));
    EXPECT_STREQ(root.first_child().attribute("Descrizione").value(), "Old");
    EXPECT_STREQ(root.first_child().first_child().attribute("Position").value(), "1");
    // The comment after the root element survives the rewrite as the root's next sibling.
    const auto comment = root.next_sibling();
    ASSERT_EQ(comment.type(), pugi::node_comment);
    EXPECT_STREQ(comment.value(), "SW_VERSION = 1.614");
}

// What the network editor and the compiler make of unchecked meters and records.
TEST_F(SaveConfXml, UncheckedMetersAndRecordsReadBackAsDisabled)
{
    auto on = slave(1, {variable(2), variable(4)});
    on.List_Var[1].Node = false;
    auto off = slave(2, {variable(2)});
    off.Node = false;
    // A meter whose Node flag was never cleared is saved as checked.
    auto unbuilt = slave(3, {variable(2)}); // no tree was built for it: saved as checked
    ASSERT_TRUE(Save_XML_Conf_Wired({on, off, unbuilt}, options, false).value());

    const auto editor = read_network_for_editor(options.File_Name);
    ASSERT_FALSE(editor.error) << *editor.error;
    std::vector<std::pair<bool, std::vector<bool>>> enabled;
    for (const auto& node : editor.nodes) {
        enabled.emplace_back(node.Enable, std::vector<bool>{});
        for (const auto& var : node.Var_List)
            enabled.back().second.push_back(var.Enable);
    }
    // The editor still reads unchecked meters and values, marked disabled.
    EXPECT_EQ(enabled, (std::vector<std::pair<bool, std::vector<bool>>>{
                           {true, {true, false}}, {false, {true}}, {true, {true}}}));

    std::vector<std::pair<std::int32_t, std::size_t>> compiled;
    for (const auto& node : read_network_for_compiler(options.File_Name))
        compiled.emplace_back(node.Node_ID_Primary, node.Var_List.size());
    // The compiler drops the disabled meter 2 and the disabled second value of meter 1, leaving
    // one value each for meters 1 and 3.
    EXPECT_EQ(compiled, (std::vector<std::pair<std::int32_t, std::size_t>>{{1, 1}, {3, 1}}));
}

TEST_F(SaveConfXml, NoSlavesWritesNothing)
{
    // With no meters the result is the default outcome and no file is created.
    EXPECT_EQ(Save_XML_Conf_Wired({}, options, false), SaveOutcome{});
    EXPECT_FALSE(fs::exists(options.File_Name));
}

TEST_F(SaveConfXml, FailuresNameTheFileAndKeepTheOldOne)
{
    ASSERT_TRUE(write_file_safely(options.File_Name, "<M-Bus_Network><Nodo></M-Bus_Network>"));
    options.Append = 1;
    // Appending needs the old file parsed; the unclosed Nodo makes that fail, and the error names
    // the file while its text stays as it was.
    const auto broken = Save_XML_Conf_Wired({slave(1, {})}, options, false);
    ASSERT_FALSE(broken);
    EXPECT_NE(broken.error().find("M_Bus.xml"), std::string::npos);
    EXPECT_EQ(read_whole_file(options.File_Name).value(), "<M-Bus_Network><Nodo></M-Bus_Network>");

    options.Append = 0;
    // A path below a regular file cannot be created, so the write fails and its error names the
    // new file.
    options.File_Name = options.File_Name / "inside_a_file.xml";
    const auto unwritable = Save_XML_Conf_Wired({slave(1, {})}, options, false);
    ASSERT_FALSE(unwritable);
    EXPECT_NE(unwritable.error().find("inside_a_file.xml"), std::string::npos);
}

// One row: the scan's dimension and byte count in, the expected dim code and register width out.
struct DimCase {
    std::uint8_t dimension;
    std::int32_t nbyte;
    std::uint8_t dim;
    std::int32_t registers;
};

class DimTable : public testing::TestWithParam<DimCase> {};

TEST_P(DimTable, GivesDimensionAndRegisterWidth)
{
    const auto v = variable(GetParam().dimension, GetParam().nbyte);
    EXPECT_EQ(Dim_Of(v.dimension), GetParam().dim);
    EXPECT_EQ(Registers_Of(v), GetParam().registers);
}

// A dimension and the same plus 8 give the same dim code and width, as 1 and 9 or 2 and 10 show;
// dimension 0 gives 255 and no registers.
INSTANTIATE_TEST_SUITE_P(Table, DimTable, testing::Values(
    DimCase{1, 1, 0, 1}, DimCase{9, 1, 0, 1}, DimCase{2, 2, 1, 1}, DimCase{10, 2, 1, 1},
    DimCase{3, 3, 4, 2}, DimCase{11, 3, 4, 2}, DimCase{4, 4, 2, 2}, DimCase{12, 4, 2, 2},
    DimCase{5, 4, 6, 2}, DimCase{6, 6, 5, 3}, DimCase{14, 6, 5, 3}, DimCase{7, 8, 3, 4},
    DimCase{0, 0, 255, 0},
    // Variable length: (n + 1) / 2 with halves rounded to the even number.
    DimCase{13, 0, 7, 0}, DimCase{13, 1, 7, 1}, DimCase{13, 2, 7, 2}, DimCase{13, 3, 7, 2},
    DimCase{13, 4, 7, 2}, DimCase{13, 6, 7, 4}, DimCase{13, 9, 7, 5}));

} // namespace
} // namespace tessaril
