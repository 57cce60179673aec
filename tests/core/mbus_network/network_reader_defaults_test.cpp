/*
 * Builds small network documents from attribute maps and compares the editor reader with
 * parse_network_for_compiler, field by field, when a value is missing, not an integer, out of
 * range or an older form. kNode and kVariable give one used node and one used variable with every
 * value off its default. Each case copies them, changes one or two attributes and reads one field
 * through both readers. Further tables cover the enable flags, the mandatory Type, Fun_Field and
 * Dim of a variable, the older ID attribute, and elements recognised by position rather than by
 * name.
 */
#include "core/mbus_network/network_editor_reader.h"
#include "core/mbus_network/network_others_reader.h"
#include "core/mbus_network/network_writer.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>

namespace tessaril {
namespace {

using Attributes = std::map<std::string, std::string>;

// A used node with one used variable, every value away from its default.
const Attributes kNode = {
    {"Enable_Node", "1"}, {"ID_Primary", "7"}, {"ID_Secondary", "12345678"},
    {"Descrizione", "Heat"}, {"Send_SND_NKE", "1"}, {"Reset_App", "1"}, {"Node_State", "1"},
    {"Ident_Num", "1"}, {"BCDtoINT_IN", "1"}, {"Swap_IN", "1"}, {"Node_ID_Type", "0"},
    {"Var_List_Type", "1"}, {"Cut_After", "4"}, {"NS_VarType", "1"}, {"IN_VarType", "1"}};
// Type 12 with Dim 7 keeps the variable's Length through the compiler reader, and Type 12 also
// fixes the derived BACnet unit of 62 when BACnet_EngUnits is missing.
const Attributes kVariable = {
    {"Enable", "1"}, {"Desc", "Flow"}, {"Type", "12"}, {"Fun_Field", "2"}, {"Dim", "7"},
    {"Unit", "3"}, {"StoNumber", "5"}, {"Tariff", "6"}, {"VIFE", "38"}, {"BCDtoINT", "1"},
    {"VIF_ASCII", "kWh"}, {"Length", "9"}, {"Position", "4"}, {"BACnet_EngUnits", "19"},
    {"BACnet_DataType", "2"}, {"Post_Operation", "3"}};

// Values go into the text unescaped, so cases must avoid quotes and ampersands. std::map writes
// attributes sorted by name, so no reader can depend on attribute order.
std::string element(const char* name, const Attributes& attributes, const std::string& inner = {})
{
    std::string text = std::string("<") + name;
    for (const auto& [key, value] : attributes)
        text += " " + key + "=\"" + value + "\"";
    return text + ">" + inner + "</" + name + ">";
}

std::string document(const Attributes& node, const Attributes& variable)
{
    // Root, then one node holding one variable, which is the shape every single-field case reads
    // back.
    return element("M-Bus_Network", {}, element("Nodo", node, element("Variabile", variable)));
}

// Sets (or, with nullptr, removes) one attribute.
void change(Attributes& attributes, const std::string& name, const char* text)
{
    if (text)
        attributes[name] = text;
    else
        attributes.erase(name);
}

// field widens any node or variable field to int64, so one table covers fields of different types
// and signedness.
struct DefaultCase {
    bool of_node;             // the attribute belongs to the node, else to the variable
    const char* attribute;
    const char* text;         // nullptr: the attribute is missing
    std::int64_t (*field)(const TNodo&);
    std::int64_t editor;      // as the editor reads it
    std::int64_t others;      // as the compiler and the export read it
    const char* also_attribute = nullptr; // a second change the case needs
    const char* also_text = nullptr;
};

void PrintTo(const DefaultCase& c, std::ostream* out)
{
    *out << c.attribute << '=' << (c.text ? c.text : "(missing)");
    if (c.also_attribute)
        *out << ' ' << c.also_attribute << '=' << c.also_text;
}

class ReaderDefaults : public testing::TestWithParam<DefaultCase> {};

TEST_P(ReaderDefaults, EachReaderAppliesItsOwnDefault)
{
    const auto& c = GetParam();
    Attributes node = kNode;
    Attributes variable = kVariable;
    // Both changes go to the same element, and also_attribute is applied first, so the main change
    // wins if both name the same attribute.
    auto& target = c.of_node ? node : variable;
    if (c.also_attribute)
        change(target, c.also_attribute, c.also_text);
    change(target, c.attribute, c.text);
    const auto text = document(node, variable);

    const auto editor = parse_network_for_editor(text, "M_Bus.xml");
    ASSERT_FALSE(editor.error) << *editor.error;
    ASSERT_EQ(editor.nodes.size(), 1u);
    ASSERT_EQ(editor.nodes[0].Var_List.size(), 1u);
    EXPECT_EQ(c.field(editor.nodes[0]), c.editor) << "editor";

    const auto others = parse_network_for_compiler(text);
    ASSERT_EQ(others.size(), 1u);
    ASSERT_EQ(others[0].Var_List.size(), 1u);
    EXPECT_EQ(c.field(others[0]), c.others) << "others";
}

std::int64_t primary(const TNodo& n) { return n.Node_ID_Primary; }
std::int64_t secondary(const TNodo& n) { return n.Node_ID_Secondary; }
std::int64_t send_snk(const TNodo& n) { return n.Send_SNK; }
std::int64_t reset_app(const TNodo& n) { return n.Reset_App; }
std::int64_t node_state(const TNodo& n) { return n.Node_State; }
std::int64_t ident_num(const TNodo& n) { return n.Ident_Num; }
std::int64_t bcd_in(const TNodo& n) { return n.BCDtoINT_IN; }
std::int64_t swap(const TNodo& n) { return n.Swap_Ident; }
std::int64_t id_type(const TNodo& n) { return n.Node_ID_Type; }
std::int64_t list_type(const TNodo& n) { return n.Var_List_Type; }
std::int64_t cut_after(const TNodo& n) { return n.Cut_After; }
std::int64_t ns_var_type(const TNodo& n) { return n.NS_VarType; }
std::int64_t in_var_type(const TNodo& n) { return n.IN_VarType; }
// Always the first variable; the test asserts there is exactly one before calling any accessor.
const TVariabile& var(const TNodo& n) { return n.Var_List.front(); }
std::int64_t function(const TNodo& n) { return var(n).Function_Field; }
std::int64_t unit(const TNodo& n) { return var(n).Unita; }
std::int64_t storage(const TNodo& n) { return var(n).Storage_Number; }
std::int64_t tariff(const TNodo& n) { return var(n).Tariff; }
std::int64_t vife(const TNodo& n) { return var(n).VIFE; }
std::int64_t bcd(const TNodo& n) { return var(n).BCDtoINT; }
std::int64_t length(const TNodo& n) { return var(n).Length; }
std::int64_t position(const TNodo& n) { return var(n).Position; }
std::int64_t eng_unit(const TNodo& n) { return var(n).BACnet_EngUnit; }
std::int64_t data_type(const TNodo& n) { return var(n).BACnet_DataType; }
std::int64_t post_operation(const TNodo& n) { return var(n).Post_Operation; }

// N and V fill DefaultCase::of_node to pick the node or the variable.
constexpr bool N = true;
constexpr bool V = false;

// A leading $ marks hexadecimal: "$10" reads as 16 in both readers. A value that is not an
// integer, such as "1e3" or "yes", takes each reader's default, so a missing ID_Primary gives 1 in
// the editor and 0 in the others. Only the low bits of a wider value survive. For example, 257 is
// 0x101, so a one-byte flag reads 1, while Cut_After "256" reads 0 and "255" stays 255. IN_VarType
// reads 0 everywhere, and NS_VarType is cleared by the others when Node_State is 0.
INSTANTIATE_TEST_SUITE_P(NodeAttributes, ReaderDefaults, testing::Values(
    DefaultCase{N, "ID_Primary", nullptr, primary, 1, 0},
    DefaultCase{N, "ID_Primary", "x", primary, 1, 0},
    DefaultCase{N, "ID_Primary", "$10", primary, 16, 16},
    DefaultCase{N, "ID_Secondary", nullptr, secondary, 1, 0, "Node_ID_Type", "1"},
    DefaultCase{N, "ID_Secondary", "1e3", secondary, 1, 0, "Node_ID_Type", "1"},
    // Only the address in use is read by the other readers.
    DefaultCase{N, "ID_Secondary", "99", secondary, 99, 0},
    DefaultCase{N, "ID_Primary", "9", primary, 9, 0, "Node_ID_Type", "1"},
    DefaultCase{N, "Send_SND_NKE", nullptr, send_snk, 0, 0},
    DefaultCase{N, "Send_SND_NKE", "yes", send_snk, 0, 0},
    DefaultCase{N, "Reset_App", nullptr, reset_app, 0, 0},
    DefaultCase{N, "Node_State", "", node_state, 0, 0},
    DefaultCase{N, "Ident_Num", nullptr, ident_num, 0, 0},
    DefaultCase{N, "BCDtoINT_IN", "-", bcd_in, 0, 0},
    DefaultCase{N, "Swap_IN", nullptr, swap, 0, 0},
    DefaultCase{N, "Node_ID_Type", "x", id_type, 0, 0},
    DefaultCase{N, "Var_List_Type", nullptr, list_type, 0, 0},
    // One frame for the editor, 250 for the others.
    DefaultCase{N, "Cut_After", nullptr, cut_after, 0, 249},
    DefaultCase{N, "Cut_After", "many", cut_after, 0, 249},
    DefaultCase{N, "Cut_After", "255", cut_after, 255, 255},
    DefaultCase{N, "Cut_After", "256", cut_after, 0, 0},
    DefaultCase{N, "NS_VarType", nullptr, ns_var_type, 0, 0},
    DefaultCase{N, "NS_VarType", "1", ns_var_type, 1, 0, "Node_State", "0"},
    DefaultCase{N, "IN_VarType", "1", in_var_type, 0, 0},
    // A wider value keeps its low bits.
    DefaultCase{N, "Send_SND_NKE", "257", send_snk, 1, 1}));

// StoNumber accepts "0xFFFFFFFF", and "-1" wraps to 4294967295, but 4294967296 no longer fits and
// reads 0. Tariff "4294967297" is 2^32 + 1: the editor rejects it as 0, while the others keep its
// low bit, giving 1. VIFE 300 keeps its low byte, 300 − 256 = 44. Length is dropped by the others
// once Dim is 6. Any unreadable or out-of-range Position reads 1. A missing unit is derived from
// Type: 12 gives 62, 19 gives 5, 2 gives 80, 0 gives 18 and 4 gives 95.
INSTANTIATE_TEST_SUITE_P(VariableAttributes, ReaderDefaults, testing::Values(
    DefaultCase{V, "Unit", nullptr, unit, 0, 0},
    DefaultCase{V, "Unit", "U1", unit, 0, 0},
    DefaultCase{V, "StoNumber", nullptr, storage, 0, 0},
    DefaultCase{V, "StoNumber", "x", storage, 0, 0},
    DefaultCase{V, "StoNumber", "4294967295", storage, 4294967295, 4294967295},
    DefaultCase{V, "StoNumber", "0xFFFFFFFF", storage, 4294967295, 4294967295},
    DefaultCase{V, "StoNumber", "4294967296", storage, 0, 0},
    DefaultCase{V, "StoNumber", "-1", storage, 4294967295, 4294967295},
    DefaultCase{V, "Tariff", nullptr, tariff, 0, 0},
    DefaultCase{V, "Tariff", "t", tariff, 0, 0},
    DefaultCase{V, "Tariff", "4294967297", tariff, 0, 1},
    DefaultCase{V, "VIFE", nullptr, vife, 0, 0},
    DefaultCase{V, "VIFE", "200", vife, 200, 200},
    DefaultCase{V, "VIFE", "300", vife, 44, 44},
    DefaultCase{V, "BCDtoINT", nullptr, bcd, 0, 0},
    DefaultCase{V, "BCDtoINT", "true", bcd, 0, 0},
    DefaultCase{V, "BCDtoINT", "2", bcd, 0, 1},
    DefaultCase{V, "Length", nullptr, length, 0, 0},
    DefaultCase{V, "Length", "x", length, 0, 0},
    DefaultCase{V, "Length", "9", length, 9, 0, "Dim", "6"},
    DefaultCase{V, "Position", nullptr, position, 1, 1},
    DefaultCase{V, "Position", "p", position, 1, 1},
    DefaultCase{V, "Position", "257", position, 1, 1},
    // Every reader derives a missing unit from the quantity, so a compile gives the
    // units the editor shows.
    DefaultCase{V, "BACnet_EngUnits", nullptr, eng_unit, 62, 62},
    DefaultCase{V, "BACnet_EngUnits", "degC", eng_unit, 62, 62},
    DefaultCase{V, "BACnet_EngUnits", nullptr, eng_unit, 5, 5, "Type", "19"},
    DefaultCase{V, "BACnet_EngUnits", nullptr, eng_unit, 80, 80, "Type", "2"},
    DefaultCase{V, "BACnet_EngUnits", nullptr, eng_unit, 18, 18, "Type", "0"},
    DefaultCase{V, "BACnet_EngUnits", nullptr, eng_unit, 95, 95, "Type", "4"},
    DefaultCase{V, "BACnet_EngUnits", "65536", eng_unit, 0, 0},
    DefaultCase{V, "BACnet_DataType", nullptr, data_type, 0, 0},
    DefaultCase{V, "Post_Operation", "none", post_operation, 0, 0},
    DefaultCase{V, "Fun_Field", "$3", function, 3, 3}));


// Type 21 is set so the compiler reader takes the path that keeps VIF_ASCII. Both readers must
// still give empty texts, not an error.
TEST(ReaderDefaults, TextsAreEmptyWhenMissing)
{
    Attributes node = kNode;
    Attributes variable = kVariable;
    node.erase("Descrizione");
    variable.erase("Desc");
    variable.erase("VIF_ASCII");
    variable["Type"] = "21";
    const auto text = document(node, variable);
    for (const auto& nodes : {parse_network_for_editor(text, "M_Bus.xml").nodes,
                              parse_network_for_compiler(text)}) {
        ASSERT_EQ(nodes.size(), 1u);
        EXPECT_EQ(nodes[0].Description, "");
        EXPECT_EQ(nodes[0].Var_List.at(0).Description, "");
        EXPECT_EQ(nodes[0].Var_List.at(0).VIF_ASCII, "");
    }
}

TEST(ReaderDefaults, OtherReadersKeepTheUnitTextOnlyForVifInAscii)
{
    Attributes variable = kVariable;
    // kVariable's Type 12 is not the ASCII case, so its "kWh" is dropped; with Type 21 the same
    // text is kept.
    EXPECT_EQ(parse_network_for_compiler(document(kNode, variable)).at(0).Var_List.at(0).VIF_ASCII, "");
    variable["Type"] = "21";
    EXPECT_EQ(parse_network_for_compiler(document(kNode, variable)).at(0).Var_List.at(0).VIF_ASCII,
              "kWh");
}

struct EnableCase {
    const char* enable_node; // nullptr: missing
    const char* enable;      // nullptr: missing
    bool editor_node;
    bool editor_variable;
    // The compiler reader should keep the node only when both flags count as on for it.
    bool used;               // the other readers keep the node and its variable
};

void PrintTo(const EnableCase& c, std::ostream* out)
{
    *out << "Enable_Node=" << (c.enable_node ? c.enable_node : "(missing)")
         << " Enable=" << (c.enable ? c.enable : "(missing)");
}

class EnableFlags : public testing::TestWithParam<EnableCase> {};

TEST_P(EnableFlags, EditorKeepsEverythingOthersDropWhatIsNotUsed)
{
    const auto& c = GetParam();
    Attributes node = kNode;
    Attributes variable = kVariable;
    change(node, "Enable_Node", c.enable_node);
    change(variable, "Enable", c.enable);
    const auto text = document(node, variable);

    const auto editor = parse_network_for_editor(text, "M_Bus.xml");
    ASSERT_EQ(editor.nodes.size(), 1u);
    EXPECT_EQ(editor.nodes[0].Enable, c.editor_node);
    ASSERT_EQ(editor.nodes[0].Var_List.size(), 1u);
    EXPECT_EQ(editor.nodes[0].Var_List[0].Enable, c.editor_variable);

    const auto others = parse_network_for_compiler(text);
    ASSERT_EQ(others.size(), c.used ? 1u : 0u);
    if (c.used) {
        EXPECT_TRUE(others[0].Enable);
        EXPECT_TRUE(others[0].Var_List.at(0).Enable);
    }
}

// The editor reads Enable_Node as true unless it is exactly 0. A missing, non-integer, "$1", "2"
// or "-1" value is still shown as on. The others keep the node only when the value reads as 1, and
// "$1" counts. For a variable's Enable, any value other than plain "1" in these rows means off for
// both readers, including "01", " 1" and "Y".
INSTANTIATE_TEST_SUITE_P(Table, EnableFlags, testing::Values(
    EnableCase{"1", "1", true, true, true},
    EnableCase{nullptr, "1", true, true, true},
    EnableCase{"x", "1", true, true, true},
    EnableCase{"$1", "1", true, true, true},
    EnableCase{"0", "1", false, true, false},
    EnableCase{"2", "1", true, true, false},
    EnableCase{"-1", "1", true, true, false},
    EnableCase{"1", nullptr, true, false, false},
    EnableCase{"1", "0", true, false, false},
    EnableCase{"1", "Y", true, false, false},
    EnableCase{"1", "01", true, false, false},
    EnableCase{"1", " 1", true, false, false}));

TEST(OtherReaders, DropANodeWithoutEnabledVariablesButKeepItsNeighbours)
{
    // A has one used variable, and B's only variable is off. C has none, and D has one variable
    // off and one on.
    const auto text = element(
        "M-Bus_Network", {},
        element("Nodo", {{"Descrizione", "A"}}, element("Variabile", {{"Enable", "1"}}))
            + element("Nodo", {{"Descrizione", "B"}, {"Node_State", "1"}, {"Ident_Num", "1"}},
                      element("Variabile", {{"Enable", "0"}}))
            + element("Nodo", {{"Descrizione", "C"}})
            + element("Nodo", {{"Descrizione", "D"}},
                      element("Variabile", {{"Enable", "0"}, {"Desc", "d1"}})
                          + element("Variabile", {{"Enable", "1"}, {"Desc", "d2"}})));
    // B and C are dropped, yet A and D keep their order. Only D's enabled variable remains.
    const auto nodes = parse_network_for_compiler(text);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0].Description, "A");
    EXPECT_EQ(nodes[1].Description, "D");
    ASSERT_EQ(nodes[1].Var_List.size(), 1u);
    EXPECT_EQ(nodes[1].Var_List[0].Description, "d2");
    // Without the mandatory attributes the other readers take 0.
    EXPECT_EQ(nodes[0].Var_List.at(0).Type_Of_Data, 0);
    EXPECT_EQ(nodes[0].Var_List.at(0).Function_Field, 0);
    EXPECT_EQ(nodes[0].Var_List.at(0).Dimension, 0);
}

struct MandatoryCase {
    const char* attribute;
    const char* text; // nullptr: missing
    const char* reported;
};

void PrintTo(const MandatoryCase& c, std::ostream* out)
{
    *out << c.attribute << '=' << (c.text ? c.text : "(missing)");
}

class MandatoryAttributes : public testing::TestWithParam<MandatoryCase> {};

// The editor stops at the bad value: earlier nodes stay, the node being read
// and everything after it are not loaded.
TEST_P(MandatoryAttributes, StopTheEditorWithAConversionError)
{
    // The bad variable is the second one of the second node. Counts in the error start at 1, so it
    // reads "node 2, variable 2".
    Attributes bad = kVariable;
    change(bad, GetParam().attribute, GetParam().text);
    const auto good = element("Variabile", kVariable);
    Attributes first = kNode;
    first["Descrizione"] = "first";
    Attributes second = kNode;
    second["Descrizione"] = "second";
    const auto text = element("M-Bus_Network", {},
                              element("Nodo", first, good)
                                  + element("Nodo", second, good + element("Variabile", bad))
                                  + element("Nodo", kNode, good));

    const auto editor = parse_network_for_editor(text, "/p/M_Bus.xml");
    ASSERT_TRUE(editor.error);
    EXPECT_EQ(*editor.error, std::string("/p/M_Bus.xml: node 2, variable 2: ") + GetParam().reported);
    ASSERT_EQ(editor.nodes.size(), 1u);
    EXPECT_EQ(editor.nodes[0].Description, "first");

    // The compiler reader reports nothing and keeps all three nodes, since each still has an
    // enabled variable.
    EXPECT_EQ(parse_network_for_compiler(text).size(), 3u);
}

// An empty value and "12.5" are not integers. "4294967296" does not fit 32 bits and is reported
// the same way, as not an integer.
INSTANTIATE_TEST_SUITE_P(Table, MandatoryAttributes, testing::Values(
    MandatoryCase{"Type", nullptr, "attribute \"Type\" is missing"},
    MandatoryCase{"Type", "", "attribute \"Type\" is not an integer: \"\""},
    MandatoryCase{"Type", "12.5", "attribute \"Type\" is not an integer: \"12.5\""},
    MandatoryCase{"Fun_Field", nullptr, "attribute \"Fun_Field\" is missing"},
    MandatoryCase{"Fun_Field", "max", "attribute \"Fun_Field\" is not an integer: \"max\""},
    MandatoryCase{"Dim", nullptr, "attribute \"Dim\" is missing"},
    MandatoryCase{"Dim", "4294967296", "attribute \"Dim\" is not an integer: \"4294967296\""}));

// Dim is missing and Fun_Field is not an integer; the error must name Fun_Field.
TEST(MandatoryAttributes, TheFirstBadOneInTypeFunctionDimensionOrderIsNamed)
{
    Attributes bad = kVariable;
    bad.erase("Dim");
    bad["Fun_Field"] = "x";
    const auto editor = parse_network_for_editor(document(kNode, bad), "M_Bus.xml");
    ASSERT_TRUE(editor.error);
    EXPECT_NE(editor.error->find("\"Fun_Field\""), std::string::npos) << *editor.error;
}

struct OldIdCase {
    const char* id;
    const char* id_type;
    std::int32_t primary;
    std::int32_t secondary;
};

void PrintTo(const OldIdCase& c, std::ostream* out) { *out << "ID=" << c.id << " type " << c.id_type; }

class OldIdAttribute : public testing::TestWithParam<OldIdCase> {};

// ID_Primary 3 and ID_Secondary 9 are present beside the older ID. When ID is an integer it sets
// the address chosen by Node_ID_Type, and the other address becomes 1 instead of its own
// attribute. Saving drops ID and writes ID_Primary followed directly by ID_Secondary.
TEST_P(OldIdAttribute, EditorReadsItFirstAndSavesTheCurrentForm)
{
    const auto& c = GetParam();
    Attributes node = kNode;
    node["ID"] = c.id;
    node["Node_ID_Type"] = c.id_type;
    node["ID_Primary"] = "3";
    node["ID_Secondary"] = "9";
    const auto editor = parse_network_for_editor(document(node, kVariable), "M_Bus.xml");
    ASSERT_EQ(editor.nodes.size(), 1u);
    EXPECT_EQ(editor.nodes[0].Node_ID_Primary, c.primary);
    EXPECT_EQ(editor.nodes[0].Node_ID_Secondary, c.secondary);

    const auto saved = network_xml_text(editor.nodes);
    EXPECT_EQ(saved.find(" ID=\""), std::string::npos);
    EXPECT_NE(saved.find("ID_Primary=\"" + std::to_string(c.primary) + "\" ID_Secondary=\""
                         + std::to_string(c.secondary) + "\""),
              std::string::npos)
        << saved;
}

// With Node_ID_Type 1, ID "7" gives primary 1 and secondary 7; with type 0 it gives primary 7 and
// secondary 1. "0x20" reads as 32.
INSTANTIATE_TEST_SUITE_P(Table, OldIdAttribute, testing::Values(
    OldIdCase{"7", "1", 1, 7},
    OldIdCase{"7", "0", 7, 1},
    OldIdCase{"0x20", "0", 32, 1},
    // Not an integer: the current attributes are read instead.
    OldIdCase{"x", "1", 3, 9},
    OldIdCase{"", "0", 3, 9}));

// ID_Secondary is removed and the older ID is ignored, so the address in use reads 0.
TEST(OldIdAttribute, OtherReadersIgnoreIt)
{
    Attributes node = kNode;
    node.erase("ID_Secondary");
    node["ID"] = "7";
    node["Node_ID_Type"] = "1";
    const auto nodes = parse_network_for_compiler(document(node, kVariable));
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].Node_ID_Secondary, 0);
}

TEST(NetworkReaders, VisitElementsInDocumentOrderWhateverTheirNames)
{
    // Text and comments are skipped, and elements are taken by depth alone: the root, its children
    // as nodes, their children as variables. Node B has no variables, so the compiler reader keeps
    // only A.
    const auto text = "<!--lead--><Root>text<A Descrizione=\"a\"><X Type=\"1\" Fun_Field=\"0\" "
                      "Dim=\"0\" Enable=\"1\"/><!--c--></A><!--between--><B Descrizione=\"b\"/>"
                      "</Root><!--SW_VERSION = 1.614-->";
    const auto editor = parse_network_for_editor(text, "M_Bus.xml");
    ASSERT_FALSE(editor.error) << *editor.error;
    ASSERT_EQ(editor.nodes.size(), 2u);
    EXPECT_EQ(editor.nodes[0].Description, "a");
    EXPECT_EQ(editor.nodes[0].Var_List.size(), 1u);
    EXPECT_EQ(editor.nodes[1].Description, "b");
    EXPECT_EQ(parse_network_for_compiler(text).size(), 1u);
}

} // namespace
} // namespace tessaril
