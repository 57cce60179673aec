/*
 * Tests the address checks of M-Bus nodes, each of which returns the number of the first failing
 * message, or std::nullopt when the input passes. Controllo_Dati_New_Nodo checks a node page for
 * range first and then for uniqueness against the fixed three-node network(), and it takes the
 * tree selection into account. Check_Node_ID is also tested alone, for the order in which it
 * compares nodes. check_new_node_id covers the new node ID dialog, which has its own message
 * numbers, and read_node_addresses covers parsing of both address texts.
 */
#include "core/mbus_network/node_rules.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace tessaril {
namespace {

// Sets only the three address fields, so every other field keeps the TNodo default; Node_ID_Type 0
// means the node uses its primary address, 1 its secondary.
TNodo node_at(std::uint8_t id_type, std::int32_t primary, std::int32_t secondary)
{
    TNodo node;
    node.Node_ID_Type = id_type;
    node.Node_ID_Primary = primary;
    node.Node_ID_Secondary = secondary;
    return node;
}

// Node 0 uses primary 5, node 1 secondary 12345678 (its unused primary is 7),
// node 2 primary 78 (its unused secondary is 9).
const std::vector<TNodo>& network()
{
    // A function-local static, so every case compares against the same nodes in the same order,
    // which matters because the first matching node decides the message.
    static const std::vector<TNodo> nodes = {node_at(0, 5, 1), node_at(1, 7, 12345678),
                                             node_at(0, 78, 9)};
    return nodes;
}

// One row: the page as entered, the tree selection when the button is pressed, and the expected
// message, where std::nullopt means accepted.
struct NewNodeCase {
    const char* name;
    NodePageInput page;
    NodeSelection selection;
    std::optional<int> message;
};

void PrintTo(const NewNodeCase& c, std::ostream* out) { *out << c.name; }

class ControlloDatiNewNodo : public testing::TestWithParam<NewNodeCase> {};

TEST_P(ControlloDatiNewNodo, GivesTheFirstFailingMessage)
{
    EXPECT_EQ(Controllo_Dati_New_Nodo(GetParam().page, network(), GetParam().selection),
              GetParam().message);
}

// kNothing is a value-initialised selection, with nothing selected; {n, false} selects node n
// itself, so the page modifies it; {n, true} selects a variable of node n, so the page adds a
// node.
constexpr NodeSelection kNothing{};
constexpr NodeSelection kNode0{0, false};
constexpr NodeSelection kVariableOfNode0{0, true};
constexpr NodeSelection kVariableOfNode2{2, true};

// Page fields are {enabled, id type, primary text, secondary text}. "$FF" and "0xff" both read as
// 255, and "$100" as 256, one past the primary limit; a sign, a leading blank or an empty text is
// refused. A primary out of range gives 336, a secondary above 99999999 (0x5F5E0FF) gives 337.
INSTANTIATE_TEST_SUITE_P(Range, ControlloDatiNewNodo, testing::Values(
    NewNodeCase{"primary 0", {true, 0, "0", "1"}, kNothing, std::nullopt},
    NewNodeCase{"primary 255", {true, 0, "255", "1"}, kNothing, std::nullopt},
    NewNodeCase{"primary $FF", {true, 0, "$FF", "1"}, kNothing, std::nullopt},
    NewNodeCase{"primary 0xff", {true, 0, "0xff", "1"}, kNothing, std::nullopt},
    NewNodeCase{"primary 256", {true, 0, "256", "1"}, kNothing, 336},
    NewNodeCase{"primary $100", {true, 0, "$100", "1"}, kNothing, 336},
    NewNodeCase{"primary -1", {true, 0, "-1", "1"}, kNothing, 336},
    NewNodeCase{"primary empty", {true, 0, "", "1"}, kNothing, 336},
    NewNodeCase{"primary blank", {true, 0, " 4", "1"}, kNothing, 336},
    NewNodeCase{"primary letters", {true, 0, "abc", "1"}, kNothing, 336},
    // Only the address in use is checked here.
    NewNodeCase{"primary, secondary text bad", {true, 0, "3", "abc"}, kNothing, std::nullopt},
    NewNodeCase{"secondary 0", {true, 1, "abc", "0"}, kNothing, std::nullopt},
    NewNodeCase{"secondary 99999999", {true, 1, "1", "99999999"}, kNothing, std::nullopt},
    NewNodeCase{"secondary hex max", {true, 1, "1", "0x5F5E0FF"}, kNothing, std::nullopt},
    NewNodeCase{"secondary 100000000", {true, 1, "1", "100000000"}, kNothing, 337},
    NewNodeCase{"secondary -1", {true, 1, "1", "-1"}, kNothing, 337},
    NewNodeCase{"secondary letters", {true, 1, "1", "x"}, kNothing, 337},
    // A disabled node is accepted without checks.
    NewNodeCase{"disabled primary 300", {false, 0, "300", "1"}, kNothing, std::nullopt},
    NewNodeCase{"disabled used address", {false, 0, "5", "1"}, kNothing, std::nullopt}));

// 340 means another node uses the address; 339 means the selected variable's own node does.
// Primaries and secondaries share one space here: secondary 5 clashes with node 0's primary 5.
INSTANTIATE_TEST_SUITE_P(Uniqueness, ControlloDatiNewNodo, testing::Values(
    NewNodeCase{"primary used by primary", {true, 0, "5", "1"}, kNothing, 340},
    NewNodeCase{"primary $05 used", {true, 0, "$05", "1"}, kNothing, 340},
    NewNodeCase{"secondary used by primary", {true, 1, "1", "5"}, kNothing, 340},
    NewNodeCase{"secondary used by secondary", {true, 1, "1", "12345678"}, kNothing, 340},
    NewNodeCase{"primary 78 used", {true, 0, "78", "1"}, kNothing, 340},
    // Addresses a node holds but does not use do not count.
    NewNodeCase{"unused primary 7", {true, 0, "7", "1"}, kNothing, std::nullopt},
    NewNodeCase{"unused secondary 9", {true, 1, "1", "9"}, kNothing, std::nullopt},
    // Modifying a node does not compare it with itself, but with the others.
    NewNodeCase{"modify keeps address", {true, 0, "5", "1"}, kNode0, std::nullopt},
    NewNodeCase{"modify onto node 2", {true, 0, "78", "1"}, kNode0, 340},
    // With a variable selected the button adds, and the variable's node counts.
    NewNodeCase{"add beside own node", {true, 0, "5", "1"}, kVariableOfNode0, 339},
    NewNodeCase{"add onto other node", {true, 0, "78", "1"}, kVariableOfNode0, 340},
    NewNodeCase{"add onto own node 2", {true, 0, "78", "1"}, kVariableOfNode2, 339},
    // Range comes before uniqueness.
    NewNodeCase{"range first", {true, 0, "300", "5"}, kNothing, 336}));

TEST(CheckNodeId, TheFirstMatchInListOrderDecides)
{
    const std::vector<TNodo> nodes = {node_at(0, 5, 1), node_at(1, 1, 5)};
    // Trace: with node 1's variable selected, node 0 matches first and is another node, so 340.
    // With node 0's variable selected, node 0 matches first and is the own node, so 339, although
    // node 1 also uses 5. Modifying node 0 skips node 0, so node 1 matches and gives 340.
    EXPECT_EQ(Check_Node_ID(nodes, {1, true}, 5), 340);
    EXPECT_EQ(Check_Node_ID(nodes, {0, true}, 5), 339);
    EXPECT_EQ(Check_Node_ID(nodes, {0, false}, 5), 340);
    EXPECT_EQ(Check_Node_ID({}, kNothing, 5), std::nullopt);
}

struct NewNodeIdCase {
    const char* name;
    NewNodeIdInput input;
    std::optional<int> message;
};

void PrintTo(const NewNodeIdCase& c, std::ostream* out) { *out << c.name; }

class NewNodeIdDialog : public testing::TestWithParam<NewNodeIdCase> {};

TEST_P(NewNodeIdDialog, GivesTheFirstFailingMessage)
{
    EXPECT_EQ(check_new_node_id(GetParam().input, network()), GetParam().message);
}

// Range failures give 284 for a primary and 285 for a secondary; a used address gives 338. Unlike
// the node page, secondary 78 does not clash with node 2's primary 78.
INSTANTIATE_TEST_SUITE_P(Table, NewNodeIdDialog, testing::Values(
    NewNodeIdCase{"primary free", {0, "6", "1"}, std::nullopt},
    NewNodeIdCase{"primary 255", {0, "0xFF", "x"}, std::nullopt},
    NewNodeIdCase{"primary 256", {0, "256", "1"}, 284},
    NewNodeIdCase{"primary -1", {0, "-1", "1"}, 284},
    NewNodeIdCase{"primary letters", {0, "x", "1"}, 284},
    NewNodeIdCase{"secondary 99999999", {1, "x", "99999999"}, std::nullopt},
    NewNodeIdCase{"secondary 100000000", {1, "1", "100000000"}, 285},
    NewNodeIdCase{"secondary empty", {1, "1", ""}, 285},
    NewNodeIdCase{"secondary used", {1, "1", "12345678"}, 338},
    NewNodeIdCase{"primary used", {0, "78", "1"}, 338},
    // Only an address of the same kind conflicts here.
    NewNodeIdCase{"secondary 78 beside primary 78", {1, "1", "78"}, std::nullopt},
    NewNodeIdCase{"primary 5 is free of secondaries", {0, "9", "1"}, std::nullopt},
    NewNodeIdCase{"range first", {0, "256", "12345678"}, 284}));

// A node takes both addresses, so both must be integers, whichever is in use.
TEST(ReadNodeAddresses, ReadsBothOrNamesTheFirstTextThatIsNoInteger)
{
    // "$FF" reads as 255 and "0x05F5E0FF" as 99999999. An error quotes the failing text, and the
    // primary is read first, so the empty primary is named before "x".
    const auto both = read_node_addresses("$FF", "0x05F5E0FF");
    ASSERT_TRUE(both);
    EXPECT_EQ(both->primary, 255);
    EXPECT_EQ(both->secondary, 99999999);
    EXPECT_EQ(read_node_addresses("5", "12 34").error(), "\"12 34\" is not a valid integer value");
    EXPECT_EQ(read_node_addresses("", "x").error(), "\"\" is not a valid integer value");
}

} // namespace
} // namespace tessaril
