// The network editor's node page: the node button adds or modifies a node only
// when its address passes the checks, and the tree follows.

#include "meter_bus_fixture.h"

namespace tessaril::test {
namespace {

using MeterBusNodes = MeterBusFixture;

// NodeButtonCase holds a network, a tree selection, the node page fields, and the expected refusal
// and node count.
struct NodeButtonCase {
    const char* name;
    std::vector<TNodo> network;
    // An empty selection adds a node, {node} selects that node so the click modifies it, and
    // {node, variable} selects a variable; the node button then still adds, as
    // SelectionFillsThePagesAndNamesTheButtons shows.
    Selection selection;
    bool enabled;
    bool secondary;
    QString primary;
    QString secondary_text;
    int refused;          // catalogue message of the refusal, 0 when accepted
    // The number of nodes after the click, checked against both the model and the tree.
    std::size_t nodes_after;
};

void PrintTo(const NodeButtonCase& c, std::ostream* out) { *out << c.name; }

class NodeButton : public MeterBusFixture, public testing::WithParamInterface<NodeButtonCase> {};

// Only one error is expected, so the test checks that the first failing check alone is reported.
TEST_P(NodeButton, AcceptsOrRefusesWithTheFirstFailingMessage)
{
    const NodeButtonCase& c = GetParam();
    write_network_file(c.network);
    open();
    select(c.selection);
    set_checked(editor().TS_Nodes->CB_Enable_Node, c.enabled);
    // The radio button picks which address field is checked as the node's address; both fields are
    // typed whatever is chosen.
    click(c.secondary ? editor().TS_Nodes->RB_ID_Secondary : editor().TS_Nodes->RB_ID_Primary);
    type(editor().TS_Nodes->E_New_Node_ID_Pri, c.primary);
    type(editor().TS_Nodes->E_New_Node_ID_Sec, c.secondary_text);
    if (c.refused)
        prompter_.expect_error(text(c.refused));
    click(editor().TS_Nodes->btn_Add_Node);
    prompter_.verify();

    EXPECT_EQ(editor().nodes().size(), c.nodes_after);
    // The first top-level item of the tree holds one child per node, so the tree must follow the
    // model.
    EXPECT_EQ(editor().TW->topLevelItem(0)->childCount(), static_cast<int>(c.nodes_after));
    // Only an accepted click marks the editor as changed.
    EXPECT_EQ(editor().Is_Change(), c.refused == 0);
}

// Primary 5 is refused because another node uses 5 as its secondary address. A disabled node at
// 300 passes unchecked. A modified node is not compared with itself, but a node added while a
// variable is selected is compared with that variable's node. Nine secondary digits are refused,
// and "$FF" is read as 255.
INSTANTIATE_TEST_SUITE_P(Table, NodeButton, testing::Values(
    NodeButtonCase{"PrimaryFiveClashesWithAnotherNodesSecondaryFive",
                   {meter("Water", kSecondaryAddressing, 5)}, {}, true, false, "5", "1", 340, 1},
    NodeButtonCase{"DisabledNodeSkipsTheChecks", {}, {}, false, false, "300", "1", 0, 1},
    NodeButtonCase{"ModifiedNodeIsNotComparedWithItself", {meter("Heat", 0, 5)}, {0}, true, false,
                   "5", "1", 0, 1},
    NodeButtonCase{"NodeOfTheSelectedVariableClashes", {meter("Heat", 0, 5, {value("E")})}, {0, 0},
                   true, false, "5", "1", 339, 1},
    NodeButtonCase{"SecondaryBeyondEightDigits", {}, {}, true, true, "1", "100000000", 337, 0},
    NodeButtonCase{"HexadecimalPrimaryAccepted", {meter("Heat", 0, 5)}, {}, true, false, "$FF",
                   "1", 0, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The address not in use must be a number too: the node takes both.
TEST_F(MeterBusNodes, AnUnusedAddressThatIsNoNumberIsAConversionError)
{
    // Primary addressing stays chosen, so the secondary field is the unused one, and it must still
    // convert.
    open();
    type(editor().TS_Nodes->E_New_Node_ID_Pri, "7");
    type(editor().TS_Nodes->E_New_Node_ID_Sec, "7a");
    prompter_.expect_error("\"7a\" is not a valid integer value");
    click(editor().TS_Nodes->btn_Add_Node);
    prompter_.verify();
    // The conversion error stops the click before any node is added.
    EXPECT_TRUE(editor().nodes().empty());
}

// A disabled node at address 300 is accepted; enabling it and then modifying it runs the checks,
// which refuse it with message 336.
TEST_F(MeterBusNodes, ADisabledNodeIsCheckedOnceEnabledAndModified)
{
    open();
    set_checked(editor().TS_Nodes->CB_Enable_Node, false);
    // The second argument picks secondary addressing, as the Water node below shows.
    enter_node("Spare", false, "300");
    ASSERT_EQ(editor().nodes().size(), 1u);
    EXPECT_EQ(editor().nodes()[0].Node_ID_Primary, 300);
    EXPECT_FALSE(editor().nodes()[0].Enable);

    select_node(0);
    EXPECT_EQ(editor().TS_Nodes->btn_Add_Node->text(), "MODIFY NODE");
    set_checked(editor().TS_Nodes->CB_Enable_Node, true);
    prompter_.expect_error(text(336));
    click(editor().TS_Nodes->btn_Add_Node);
    prompter_.verify();
    // The refusal leaves the stored node disabled even though the page's box is now checked.
    EXPECT_FALSE(editor().nodes()[0].Enable) << "a refused modification changes nothing";
}

TEST_F(MeterBusNodes, AddAppendsTheNodeAndModifyRewritesItKeepingItsVariables)
{
    write_network_file({meter("Heat", 0, 5, {value("Energy"), value("Flow", 12)})});
    open();
    // Nodes are labelled "ID <address> - <description>" and variables "VAR - <description>".
    EXPECT_EQ(node_item(0)->text(0), "ID 5 - Heat");
    EXPECT_EQ(variable_item(0, 1)->text(0), "VAR - Flow");

    // A new node is appended after the existing ones and labelled with its secondary address.
    enter_node("Water", true, "12345678");
    ASSERT_EQ(editor().nodes().size(), 2u);
    EXPECT_EQ(node_item(1)->text(0), "ID 12345678 - Water");
    EXPECT_EQ(editor().nodes()[1].Node_ID_Type, kSecondaryAddressing);

    select_node(0);
    set_checked(editor().TS_Nodes->CB_Node_State, true);
    choose(editor().TS_Nodes->CB_NS_VarType, 1);
    // Choosing by position here changes the variable page's layout, which is checked at the end.
    choose(editor().TS_Nodes->CB_Var_Type, kByPosition);
    choose(editor().TS_Nodes->CB_Cut_After, 9);
    // "0x10" is read as hexadecimal, so the node's address becomes 16.
    enter_node("Heat north", false, "0x10");
    const TNodo& modified = editor().nodes()[0];
    EXPECT_EQ(modified.Description, "Heat north");
    EXPECT_EQ(modified.Node_ID_Primary, 16);
    EXPECT_EQ(modified.Node_State, 1);
    EXPECT_EQ(modified.NS_VarType, 1);
    EXPECT_EQ(modified.Var_List_Type, kByPosition);
    EXPECT_EQ(modified.Cut_After, 9) << "the tenth entry, 10 frames";
    // Modify rewrites the node's own fields and keeps its variable list untouched.
    EXPECT_EQ(modified.Var_List.size(), 2u);
    EXPECT_EQ(node_item(0)->text(0), "ID 16 - Heat north") << "the address in decimal at once, as on reopening";
    EXPECT_FALSE(editor().TS_Variables->E_Position->isHidden())
        << "the variable page follows the node's new list type";
}

TEST_F(MeterBusNodes, SelectionFillsThePagesAndNamesTheButtons)
{
    TNodo node = meter("Heat", kSecondaryAddressing, 12345678, {value("Energy")});
    // A primary address beside the secondary one, to check that both fields are filled from the
    // node.
    node.Node_ID_Primary = 3;
    node.Ident_Num = 1;
    node.Swap_Ident = 1;
    // The combo shows the index plus one, so 249 reads "250", just as index 9 means ten frames
    // above.
    node.Cut_After = 249;
    write_network_file({node});
    open();
    EXPECT_EQ(editor().TS_Nodes->btn_Add_Node->text(), "ADD NODE");
    EXPECT_EQ(editor().TS_Variables->btn_Add_Var->text(), "ADD VARIABLE");

    select_node(0);
    EXPECT_EQ(editor().TS_Nodes->btn_Add_Node->text(), "MODIFY NODE");
    EXPECT_EQ(editor().TS_Variables->btn_Add_Var->text(), "ADD VARIABLE");
    EXPECT_TRUE(editor().TS_Nodes->RB_ID_Secondary->isChecked());
    EXPECT_EQ(editor().TS_Nodes->E_New_Node_ID_Pri->text(), "3");
    EXPECT_EQ(editor().TS_Nodes->E_New_Node_ID_Sec->text(), "12345678");
    EXPECT_TRUE(editor().TS_Nodes->CB_Ident_Num->isChecked());
    EXPECT_EQ(editor().TS_Nodes->CB_Swap_IN->currentText(), "Type 1");
    EXPECT_EQ(editor().TS_Nodes->CB_Cut_After->currentText(), "250");
    EXPECT_EQ(editor().PC_Network->currentWidget(), editor().TS_Nodes);

    // Selecting a variable turns the node button back into ADD and brings up the variable page.
    select_variable(0, 0);
    EXPECT_EQ(editor().TS_Nodes->btn_Add_Node->text(), "ADD NODE");
    EXPECT_EQ(editor().TS_Variables->btn_Add_Var->text(), "MODIFY VARIABLE");
    EXPECT_EQ(editor().TS_Variables->E_New_Var_Desc->text(), "Energy");
    EXPECT_EQ(editor().PC_Network->currentWidget(), editor().TS_Variables);

    // Clicking the top-level item clears the selection: the enable and ident boxes return to their
    // defaults, while the description keeps its text.
    click_item(editor().TW->topLevelItem(0));
    EXPECT_EQ(editor().selection().node, -1);
    EXPECT_TRUE(editor().TS_Nodes->CB_Enable_Node->isChecked());
    EXPECT_FALSE(editor().TS_Nodes->CB_Ident_Num->isChecked());
    EXPECT_EQ(editor().TS_Nodes->E_New_Node_Desc->text(), "Heat") << "other fields keep their contents";
}

} // namespace
} // namespace tessaril::test
