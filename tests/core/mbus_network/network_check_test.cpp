/*
 * Tests network_failures, which reports each problem as a node index, an optional variable index
 * and a message code. node builds a node with only its primary address and variables set, so
 * default nodes and variables must pass.
 */
#include "core/mbus_network/network_check.h"

#include <gtest/gtest.h>

namespace tessaril {
namespace {

TNodo node(std::int32_t primary, std::vector<TVariabile> variables = {})
{
    TNodo n;
    n.Node_ID_Primary = primary;
    n.Var_List = std::move(variables);
    return n;
}

TEST(NetworkFailures, AcceptableNetworkHasNone)
{
    const std::vector<TNodo> nodes{node(1, {TVariabile{}}), node(2)};
    EXPECT_TRUE(network_failures(nodes).empty());
}

TEST(NetworkFailures, ReportsNodesAndVariablesInNetworkOrder)
{
    TVariabile bad_position;
    bad_position.Position = 0;
    TVariabile good;
    // Node 0 has primary address 300 and a variable at position 0. Nodes 1 and 2 share address 7,
    // so each is reported at its own index, and node 0's variable failure follows the node's own
    // failure.
    const std::vector<TNodo> nodes{node(300, {good, bad_position}), node(7), node(7)};
    const auto failures = network_failures(nodes);
    const std::vector<NetworkFailure> expected{
        {0, std::nullopt, 336}, // primary address out of range
        {0, 1, 330},            // position out of range
        {1, std::nullopt, 340}, // address used by the other node
        {2, std::nullopt, 340},
    };
    EXPECT_EQ(failures, expected);
}

TEST(NetworkFailures, DisabledNodeIsNotCheckedButItsVariablesAre)
{
    TVariabile bad;
    bad.Position = 101;
    // Address 999 on the disabled node goes unchecked, but position 101 on its variable is still
    // reported.
    auto disabled = node(999, {bad});
    disabled.Enable = false;
    const std::vector<TNodo> nodes{disabled};
    EXPECT_EQ(network_failures(nodes), (std::vector<NetworkFailure>{{0, 0, 330}}));
}

} // namespace
} // namespace tessaril
