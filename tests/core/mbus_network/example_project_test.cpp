// The example project is what the later steps compile, export and open: its
// network must be exactly what the editor writes and pass the editor's checks.
#include "core/mbus_network/network_check.h"
#include "core/mbus_network/network_editor_reader.h"
#include "core/mbus_network/network_others_reader.h"
#include "core/mbus_network/network_writer.h"
#include "core/mbus_network/object_kind.h"

#include "core/common/dotted_quad.h"
#include "core/common/integer_text.h"
#include "core/common/safe_file.h"
#include "core/common/xml_file.h"

#include <gtest/gtest.h>

namespace tessaril {
namespace {

namespace fs = std::filesystem;

// Project folder in the source tree; the tests read its M_Bus.xml, ParGen.xml and BACnet_BDT.xml.
const fs::path kProject = fs::path(TESSARIL_SOURCE_DIR) / "examples" / "building";

TEST(ExampleProject, NetworkIsTheEditorsOwnOutput)
{
    const auto network = read_network_for_editor(kProject / "M_Bus.xml");
    ASSERT_FALSE(network.error) << *network.error;
    // Reading the network and writing it again must reproduce the file byte for byte.
    EXPECT_EQ(network_xml_text(network.nodes), read_whole_file(kProject / "M_Bus.xml").value());
}

TEST(ExampleProject, EveryNodeAndVariablePassesTheEditorsChecks)
{
    const auto nodes = read_network_for_editor(kProject / "M_Bus.xml").nodes;
    ASSERT_FALSE(nodes.empty());
    EXPECT_TRUE(network_failures(nodes).empty());
}

TEST(ExampleProject, ShowsEveryKindOfNodeAndObject)
{
    const auto all = read_network_for_editor(kProject / "M_Bus.xml").nodes;
    // The compiler view is read from the same file. It must hold fewer nodes than the editor view.
    const auto used = read_network_for_compiler(kProject / "M_Bus.xml");
    EXPECT_LT(used.size(), all.size()); // a disabled node
    bool by_type = false, by_position = false, secondary = false;
    // One counter per ObjectKind, indexed by the kind's integer value.
    std::size_t kinds[5] = {};
    for (const auto& node : used) {
        (node.Var_List_Type == kByPosition ? by_position : by_type) = true;
        secondary = secondary || node.Node_ID_Type == kSecondaryAddressing;
        for (const auto& variable : node.Var_List)
            ++kinds[static_cast<int>(variable_object_kind(variable, node))];
    }
    EXPECT_TRUE(by_type && by_position && secondary);
    for (const auto kind : {ObjectKind::AnalogInput, ObjectKind::DateTimeValue,
                            ObjectKind::PositiveIntegerValue, ObjectKind::CharacterStringValue})
        EXPECT_GT(kinds[static_cast<int>(kind)], 0u) << static_cast<int>(kind);
}

TEST(ExampleProject, BroadcastTableIsOnAndItsRowsAreValid)
{
    pugi::xml_document settings;
    ASSERT_TRUE(load_xml_file(settings, kProject / "ParGen.xml"));
    // The settings file must turn BBMD on, with text "1", and set BACnet_Type to "0", both read as
    // text of the root's children.
    EXPECT_STREQ(first_element(settings).child("BACnet_EN_BBMD").text().get(), "1");
    EXPECT_STREQ(first_element(settings).child("BACnet_Type").text().get(), "0");

    pugi::xml_document table;
    ASSERT_TRUE(load_xml_file(table, kProject / "BACnet_BDT.xml"));
    int rows = 0;
    // Only children named "row" are counted. Each must have Enable exactly "Y", a dotted-quad
    // address and mask, and an integer port from 0 to 65535.
    for (const auto row : first_element(table).children("row")) {
        ++rows;
        EXPECT_STREQ(row.attribute("Enable").value(), "Y");
        EXPECT_TRUE(parse_dotted_quad(row.attribute("IP_Address").value()));
        EXPECT_TRUE(parse_dotted_quad(row.attribute("SubNet_Mask").value()));
        const auto port = parse_int32(row.attribute("Port").value());
        EXPECT_TRUE(port && *port >= 0 && *port <= 65535);
    }
    // The example table holds exactly two rows.
    EXPECT_EQ(rows, 2);
}

} // namespace
} // namespace tessaril
