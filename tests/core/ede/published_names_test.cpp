// The problems of the names a network publishes: breaking characters, names the
// device and the EDE file spell differently, and names two objects share.

#include "core/ede/published_names.h"

#include <gtest/gtest.h>

#include <vector>

namespace tessaril {
namespace {

TVariabile variable(std::string description, bool enabled = true)
{
    TVariabile v;
    v.Description = std::move(description);
    v.Type_Of_Data = 2; // an analog input
    v.Enable = enabled;
    return v;
}

TNodo node(std::string description, std::vector<TVariabile> variables)
{
    TNodo n;
    n.Description = std::move(description);
    n.Var_List = std::move(variables);
    return n;
}

TNodo with_node_state(TNodo n)
{
    n.Node_State = 1;
    return n;
}

const EdeSettings kShortNames{"1", 1, false};

std::vector<PublishedNameFinding> of_problem(const std::vector<PublishedNameFinding>& findings,
                                             NameProblem problem)
{
    std::vector<PublishedNameFinding> kept;
    for (const auto& f : findings)
        if (f.problem == problem)
            kept.push_back(f);
    return kept;
}

TEST(PublishedNames, AcceptableNetworkHasNoFinding)
{
    const std::vector<TNodo> network{node("Boiler", {variable("Energy"), variable("Flow")}),
                                     node("Pump", {variable("Energy 2")})};
    EXPECT_TRUE(published_name_findings(network, kShortNames).empty());
}

// Every description is looked at, also of what is not published: the editor
// refuses the character whatever the description belongs to.
TEST(PublishedNames, BreakingCharactersInEveryDescription)
{
    TNodo disabled = node("Off\tline", {variable("a;b", false)});
    disabled.Enable = false;
    const std::vector<TNodo> network{node("semi;colon", {variable("ok"), variable("two\r\nlines")}), disabled};
    const auto findings = of_problem(published_name_findings(network, kShortNames), NameProblem::FieldBreaking);
    struct Expected {
        NetworkPlace place;
        char32_t character;
    };
    const Expected expected[] = {
        {{0, std::nullopt}, U';'},
        {{0, 1}, U'\r'},
        {{1, std::nullopt}, U'\t'},
        {{1, 0}, U';'},
    };
    ASSERT_EQ(findings.size(), std::size(expected));
    for (std::size_t i = 0; i < findings.size(); ++i) {
        EXPECT_EQ(findings[i].place, expected[i].place) << i;
        EXPECT_EQ(findings[i].character, expected[i].character) << i;
    }
}

TEST(PublishedNames, NamesOutsideLatin1WithBothForms)
{
    const std::vector<TNodo> network{
        with_node_state(node("\u0416ar", {variable("\u20ACuro"), variable("Z\u00E4hler")}))};
    const auto findings = of_problem(published_name_findings(network, kShortNames), NameProblem::OutsideLatin1);
    ASSERT_EQ(findings.size(), 2u) << "\u00E4 is within ISO 8859-1";
    EXPECT_EQ(findings[0].place, (NetworkPlace{0, std::nullopt}));
    EXPECT_EQ(findings[0].name, "NS_\u0416ar");
    EXPECT_EQ(findings[0].forms.device, "NS_\u2416ar");
    EXPECT_EQ(findings[0].forms.ede, "NS_?ar");
    EXPECT_EQ(findings[1].place, (NetworkPlace{0, 0}));
    EXPECT_EQ(findings[1].forms.device, "\u00ACuro");
    EXPECT_EQ(findings[1].forms.ede, "\u20ACuro");
}

// A name the device would end at a zero byte is an error, with what the device
// would publish; it takes the place of the warning about its characters.
TEST(PublishedNames, NamesTheDeviceWouldCutAtAZeroByte)
{
    const std::vector<TNodo> network{
        with_node_state(node("Pump \U0001F600", {variable("ab\u0100cd"), variable("\u20ACuro")}))};
    const auto findings = published_name_findings(network, kShortNames);
    ASSERT_EQ(findings.size(), 3u);
    EXPECT_EQ(findings[0].problem, NameProblem::ZeroByte);
    EXPECT_EQ(findings[0].place, (NetworkPlace{0, std::nullopt}));
    EXPECT_EQ(findings[0].character, U'\U0001F600');
    EXPECT_EQ(findings[0].forms.device, "NS_Pump =");
    EXPECT_EQ(findings[0].forms.ede, "NS_Pump ?");
    EXPECT_EQ(findings[1].problem, NameProblem::ZeroByte);
    EXPECT_EQ(findings[1].place, (NetworkPlace{0, 0}));
    EXPECT_EQ(findings[1].character, U'\u0100');
    EXPECT_EQ(findings[1].forms.device, "ab");
    EXPECT_EQ(findings[2].problem, NameProblem::OutsideLatin1);
    // Past the name limit a zero byte is cut off with the rest.
    const std::vector<TNodo> cut_before{node("A", {variable("ABCDEFGHIJKLMNOP\u0100")})};
    EXPECT_TRUE(of_problem(published_name_findings(cut_before, kShortNames), NameProblem::ZeroByte).empty());
}

// Names are compared as the device and the EDE file carry them: cut to the name
// limit, and in both 8-bit spellings.
TEST(PublishedNames, DuplicateNames)
{
    struct Case {
        const char* what;
        std::vector<TNodo> network;
        EdeSettings settings;
        NetworkPlace place;
        std::optional<NetworkPlace> first;
        const char* first_name;
    };
    const Case cases[] = {
        {"two scanned meters",
         {node("KAM", {variable("Volume m3 (U0S0T0)")}), node("KAM", {variable("Volume m3 (U0S0T0)")})},
         kShortNames, {1, 0}, NetworkPlace{0, 0}, "Volume m3 (U0S0T"},
        {"equal only once cut",
         {node("A", {variable("Temperature flow 1"), variable("Temperature flow 2")})},
         kShortNames, {0, 1}, NetworkPlace{0, 0}, "Temperature flow"},
        {"equal on the device", {node("A", {variable("\u20ACuro"), variable("\u00ACuro")})}, kShortNames, {0, 1},
         NetworkPlace{0, 0}, "\u20ACuro"},
        {"equal in the EDE file", {node("A", {variable("\u0416"), variable("\u0414")})}, kShortNames, {0, 1},
         NetworkPlace{0, 0}, "\u0416"},
        {"equal where the device ends a name", {node("A", {variable("Flow"), variable("Flow\u0100 2")})},
         kShortNames, {0, 1}, NetworkPlace{0, 0}, "Flow"},
        {"a node's objects", {with_node_state(node("P", {variable("NS_P")}))}, kShortNames, {0, 0}, NetworkPlace{0, std::nullopt},
         "NS_P"},
        {"a device command object", {node("A", {variable("Dev1_Addr")})}, kShortNames, {0, 0}, std::nullopt,
         "Dev1_Addr"},
    };
    for (const auto& c : cases) {
        const auto findings = of_problem(published_name_findings(c.network, c.settings), NameProblem::Duplicate);
        ASSERT_EQ(findings.size(), 1u) << c.what;
        EXPECT_EQ(findings[0].place, c.place) << c.what;
        EXPECT_EQ(findings[0].first, c.first) << c.what;
        EXPECT_EQ(findings[0].first_name, c.first_name) << c.what;
    }
}

TEST(PublishedNames, OnlyPublishedObjectsClash)
{
    TNodo disabled = node("B", {variable("Energy")});
    disabled.Enable = false;
    TVariabile no_object = variable("Energy");
    no_object.Type_Of_Data = 19; // with VIFE 0: no object
    const std::vector<TNodo> network{node("A", {variable("Energy"), variable("Energy", false), no_object}),
                                     disabled, node("C", {variable("Other")})};
    EXPECT_TRUE(published_name_findings(network, kShortNames).empty());
    // Long names keep apart what short names run together.
    const std::vector<TNodo> long_named{node("A", {variable("Temperature flow 1"), variable("Temperature flow 2")})};
    EXPECT_TRUE(published_name_findings(long_named, {"1", 1, true}).empty());
}

} // namespace
} // namespace tessaril
