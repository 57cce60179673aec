// Recoveries whose images cannot carry everything: each case changes a made
// configuration, recovers it from some of its images, checks that those images
// come back byte for byte, and checks what was recovered in place of what the
// images could not hold.

#include "recovery_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace tessaril::compiler {
namespace {

using namespace testing_support;

// One case: change is applied to the generated configuration, images names the files recovery is
// given, and expect runs on what was recovered.
struct RecoveryCase {
    const char* name;
    std::function<void(GeneratedConfiguration&)> change;
    std::vector<std::string_view> images;
    std::function<void(const RecoveredConfiguration&)> expect;
};

// Creates the settings when the configuration has none, so a change can set a single field.
CommSettings& settings_of(GeneratedConfiguration& c)
{
    if (!c.settings)
        c.settings.emplace();
    return *c.settings;
}

void all_wired(GeneratedConfiguration& c)
{
    // One default entry per node, so wireless stays the same length as nodes.
    c.wireless.assign(c.nodes.size(), WirelessAttributes{});
}

// A wireless meter with a node-state object and a variable of each group.
void add_wireless_meter(GeneratedConfiguration& c)
{
    TNodo node;
    node.Description = "Flat 4";
    node.Node_State = 1;
    // By the ByType rows of object_kind_test, type 26 maps to no object; this is why the ESP32
    // case counts three variables with objects.
    for (const int type : {0, 20, 23, 26}) {
        TVariabile v;
        v.Type_Of_Data = type;
        v.Description = "value " + std::to_string(type);
        node.Var_List.push_back(v);
    }
    // Inserted first in both nodes and wireless so the two stay index for index; the meter
    // therefore precedes every wired one.
    c.nodes.insert(c.nodes.begin(), node);
    WirelessAttributes w;
    w.mbus_type = kWirelessMBusType;
    w.address = 44556677;
    c.wireless.insert(c.wireless.begin(), w);
}

const RecoveryCase kCases[] = {
    {"FirstGenerationStationNameOf16CharactersLosesTheBlankAfterIt",
     [](GeneratedConfiguration& c) {
         settings_of(c).BACnet_Type = kBACnetIp;
         // Exactly sixteen characters: recovery still gives the whole name and notes nothing about
         // it.
         c.settings->BACnet_NAME_STA = "ABCDEFGHIJKLMNOP";
     },
     {"bank1.bin"},
     [](const RecoveredConfiguration& r) {
         EXPECT_EQ(r.settings->BACnet_NAME_STA, "ABCDEFGHIJKLMNOP");
         EXPECT_FALSE(noted(r, "BACnet_NAME_STA"));
     }},
    {"MstpStationNameLongerThanTheTailIsNoted",
     [](GeneratedConfiguration& c) {
         settings_of(c).BACnet_Type = kBACnetMstp;
         c.settings->BACnet_Ser_NAME_STA = "Boiler room, east side";
     },
     {"bank1.bin"},
     [](const RecoveredConfiguration& r) {
         // The MS/TP name is longer than the image keeps, so it comes back empty and the loss is
         // noted.
         EXPECT_EQ(r.settings->BACnet_Ser_NAME_STA, "");
         EXPECT_TRUE(noted(r, "ParGen.xml BACnet_Ser_NAME_STA"));
     }},
    {"NewerMstpHardwareWithFactoryEthernetLooksLikeMstpInBank3",
     [](GeneratedConfiguration& c) { settings_of(c) = CommSettings{.BACnet_Type = kBACnetMstpNew}; },
     {"bank3.bin"},
     [](const RecoveredConfiguration& r) {
         // bank3.bin alone cannot tell the newer MS/TP hardware from MS/TP, so recovery picks
         // kBACnetMstp and notes the choice.
         EXPECT_EQ(r.settings->BACnet_Type, kBACnetMstp);
         EXPECT_TRUE(noted(r, "ParGen.xml BACnet_Type"));
     }},
    {"NewerMstpHardwareIsToldByTheMstpImage",
     [](GeneratedConfiguration& c) { settings_of(c) = CommSettings{.BACnet_Type = kBACnetMstpNew}; },
     {"bank1.bin", "bank3.bin"},
     [](const RecoveredConfiguration& r) {
         EXPECT_EQ(r.settings->BACnet_Type, kBACnetMstpNew);
         EXPECT_FALSE(noted(r, "ParGen.xml BACnet_Type"));
     }},
    {"ImagesCompiledWithoutParGenGiveNone",
     [](GeneratedConfiguration& c) { c.settings.reset(); },
     {"bank1.bin", "bank2.bin", "bank3.bin"},
     [](const RecoveredConfiguration& r) {
         // Without settings, no ParGen.xml is recovered, and the note says so.
         EXPECT_FALSE(r.settings);
         EXPECT_TRUE(noted(r, "ParGen.xml"));
     }},
    {"WirelessMetersOfBank3LackTheirWiredAttributes",
     [](GeneratedConfiguration& c) {
         all_wired(c);
         add_wireless_meter(c);
     },
     {"bank3.bin"},
     [](const RecoveredConfiguration& r) {
         // Recovered from bank3.bin, the wireless meter comes last although it was inserted first,
         // and the lost order is noted.
         EXPECT_EQ(r.wireless.back().address, 44556677u) << "wireless meters follow the wired ones";
         EXPECT_EQ(r.nodes.back().Description, "Flat 4");
         EXPECT_TRUE(noted(r, "Cut_After of 1 wireless meters"));
         EXPECT_TRUE(noted(r, "order of wired and wireless meters"));
     }},
    // Alone: after wired meters, the last wired value, whose size no record tells,
    // could as well own the wireless meter's first object.
    {"WirelessMetersOfTheEsp32ImagesBecomeOneMeterOfObjects",
     [](GeneratedConfiguration& c) {
         c.nodes.clear();
         c.wireless.clear();
         add_wireless_meter(c);
     },
     {"bank1_ESP32.bin", "bank2_ESP32.bin"},
     [](const RecoveredConfiguration& r) {
         ASSERT_TRUE(r.wireless.back().wireless());
         const auto& objects = r.nodes.back();
         EXPECT_EQ(objects.Var_List_Type, kByPosition);
         ASSERT_EQ(objects.Var_List.size(), 4u) << "the node state and three variables with objects";
         // The node-state object takes the meter's description after the prefix NS_.
         EXPECT_EQ(objects.Var_List[0].Description, "NS_Flat 4");
         EXPECT_TRUE(noted(r, "objects of wireless meters"));
     }},
    {"OlderImagesKeepEveryMeterAsWired",
     [](GeneratedConfiguration& c) {
         settings_of(c).BACnet_Type = kBACnetIp;
         add_wireless_meter(c);
     },
     {"bank1.bin", "bank2.bin"},
     [](const RecoveredConfiguration& r) {
         // With BACnet IP, bank1.bin and bank2.bin carry no wireless attributes, so every meter
         // comes back wired and MBus_Type is noted.
         EXPECT_TRUE(std::ranges::none_of(r.wireless, &WirelessAttributes::wireless));
         EXPECT_EQ(r.nodes.front().Description, "Flat 4") << "bank2.bin holds the names";
         EXPECT_TRUE(noted(r, "MBus_Type"));
     }},
    {"FirstGenerationBank1AloneHoldsNoNames",
     [](GeneratedConfiguration& c) {
         settings_of(c).BACnet_Type = kBACnetIp;
         add_wireless_meter(c);
     },
     {"bank1.bin"},
     [](const RecoveredConfiguration& r) {
         // Without bank2.bin, each description is made up starting with "Meter ", and the note
         // names what was lost.
         for (const auto& node : r.nodes)
             EXPECT_THAT(node.Description, ::testing::StartsWith("Meter "));
         EXPECT_TRUE(noted(r, "Desc and BACnet_EngUnits"));
     }},
};

void PrintTo(const RecoveryCase& c, std::ostream* out)
{
    *out << c.name;
}

class RecoveryCases : public ::testing::TestWithParam<RecoveryCase> {};

TEST_P(RecoveryCases, ImagesComeBackAndTheLossesAreNamed)
{
    // Three seeds give three generated configurations; SCOPED_TRACE adds the seed to any failure
    // inside the loop.
    for (std::uint32_t seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        auto configuration = ConfigurationGenerator(seed).make();
        GetParam().change(configuration);
        TempProject project;
        write_configuration(project, configuration);
        const auto first = built(project.path());
        // Picks only the images this case names; an empty result means the build made images under
        // other names.
        const auto images = images_named(first.images, GetParam().images);
        ASSERT_FALSE(images.empty()) << "the compile made other images";
        // The case's own checks run only when expect_same_images gives back a recovered
        // configuration.
        if (const auto recovered = expect_same_images(images))
            GetParam().expect(*recovered);
    }
}

// The case name becomes the test name, which gtest allows only of letters, digits and underscores,
// so the names in kCases are written as joined words.
INSTANTIATE_TEST_SUITE_P(Recovery, RecoveryCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tessaril::compiler
