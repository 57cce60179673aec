// The first-generation bank1.bin and bank2.bin and the MS/TP serial bank1.bin.

#include "compiler_test_support.h"

#include "core/bank_image/settings_layout.h"

#include <gtest/gtest.h>

namespace tessaril::compiler {
namespace {

using namespace testing_support;
using Bytes = std::vector<std::uint8_t>;

// Offset of the first node record in the first-generation bank1.bin: the 2048-byte settings block
// followed by the 9-byte node block header.
constexpr std::size_t kFirstNode = 2057;

TEST(FirstGenerationImages, EmptyConfigurationWithoutSettingsFile)
{
    const auto result = built(fixture("empty_no_pargen"));
    const auto& bank1 = image(result, "bank1.bin");
    ASSERT_EQ(bank1.size(), 2057u);
    // The node block header starts at 2048, right after the settings block; with no nodes the
    // image ends after it.
    EXPECT_EQ(bytes_at(bank1, 2048, 9), (Bytes{0x20, 0x09, 0x08, 0, 0, 0x09, 0x08, 0, 0}));

    using namespace legacy_settings;
    // Expected settings values, each read little-endian at the field's offset and width.
    const std::pair<Field, std::uint64_t> fields[] = {
        {kFixed0, 250000}, {kFixed12, 9600},  {kFixed16, 8},      {kFixed52, 10000},
        {kFixed54, 10001}, {kFixed56, 10001}, {kFixed58, 32},     {kFixed64, 8},
        {kCommandCount, 4}, {kFixed333, 1},   {kFixed334, 1},     {kFixed336, 1},
        {kFixed616, 0xFFFFFFFF}, {kStationName17th, 0x20}, {kIpAddress, 0}, {kSubnetMask, 0},
        {kGateway, 0},     {kMbusBaud, 0},    {kMbusParity, 0},   {kBacnetPort, 0},
        {kDeviceInstance, 0}, {kGroup1Count, 0},
    };
    // Bytes 0 to 2043 summed into 32 bits; the sum is stored little-endian in the block's last
    // four bytes, 2044 to 2047.
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < 2044; ++i)
        sum += bank1[i];
    for (const auto& [field, value] : fields)
        EXPECT_EQ(le(bank1, field.offset, field.width), value) << field.name;
    EXPECT_EQ(le(bank1, 2044, 4), sum);
    EXPECT_TRUE(all_zero(bank1, 80, 96)) << "no station name";

    const auto& bank2 = image(result, "bank2.bin");
    ASSERT_EQ(bank2.size(), 0x10800u);
    // Four 16-byte command records. The name address at byte 8 points into a region based at
    // 0x60000, so 0x68001 is file offset 0x8001, just past pool byte 0.
    const char* names[] = {"AppReset_SUBCODE", "Address", "Execute_Command", "Reset_Converter"};
    std::uint32_t next_name = 0x68001;
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(le(bank2, i * 16, 4), 0u);
        EXPECT_EQ(le(bank2, i * 16 + 4, 2), 95u);
        EXPECT_EQ(bank2[i * 16 + 6], 4);
        EXPECT_EQ(bank2[i * 16 + 7], 1);
        EXPECT_EQ(le(bank2, i * 16 + 8, 4), next_name);
        EXPECT_EQ(text_at(bank2, next_name - 0x60000), names[i]);
        // The next name starts after this one and its zero byte: AppReset_SUBCODE has 16
        // characters, so Address is at 0x68012.
        next_name += static_cast<std::uint32_t>(std::string_view(names[i]).size() + 1);
    }
    // Everything between the fourth record and the name pool stays zero.
    EXPECT_TRUE(all_zero(bank2, 64, 0x8000));
}

TEST(FirstGenerationImages, SettingsNodeBlockAndTrailerFromTheFiles)
{
    const auto result = built(fixture("boiler"));
    const auto& bank1 = image(result, "bank1.bin");
    using namespace legacy_settings;
    const std::pair<Field, std::uint64_t> fields[] = {
        {kIpAddress, 0x0500A8C0}, {kSubnetMask, 0x00FFFFFF}, {kGateway, 0xFFFFFFFF},
        {kBacnetPort, 47808},     {kDeviceInstance, 47808},  {kMbusBaud, 2400},
        {kMbusParity, 2},         {kStationName17th, 0x20},  {kGroup1Count, 2},
        {kGroup2Count, 0},        {kGroup3Count, 2},         {kGroup4Count, 0},
    };
    for (const auto& [field, value] : fields)
        EXPECT_EQ(le(bank1, field.offset, field.width), value) << field.name;
    EXPECT_EQ(text_at(bank1, 80), "devicename1");

    // One node, two variables: addresses are file offsets.
    const std::size_t variables = kFirstNode + 23;
    // The node record takes 23 bytes and each of the two variable records 24, so the trailer
    // starts at 2057 + 23 + 48 = 2128, and its 6 bytes end the image.
    const std::size_t trailer = variables + 2 * 24;
    // The header field at 2053 holds the trailer's file offset, and the node's field at byte 7
    // holds the offset of its first variable.
    EXPECT_EQ(le(bank1, 2053, 4), trailer);
    EXPECT_EQ(le(bank1, kFirstNode + 7, 4), variables);
    EXPECT_EQ(bank1[kFirstNode + 22], 6) << "Cut_After 5 as frames";
    EXPECT_EQ(bytes_at(bank1, trailer, 6), (Bytes{3, 2, 100, 0, 0, 1}));
    EXPECT_EQ(bank1.size(), trailer + 6);
    EXPECT_EQ(image(result, "bank2.bin").size(), 0x10800u);
}

TEST(FirstGenerationImages, ParityCodeAndStationName)
{
    struct Case {
        const char* elements;
        Field field;
        std::uint64_t value;
    };
    using namespace legacy_settings;
    // Meter_Par 1 is stored as 3, while 2 and 7 are both stored as 2. The station name starts at
    // offset 80: a 16-character name leaves 0x20 in the 17th position, and 17 characters put the
    // 17th there. Of 25 characters only the first 20 are kept, so offset 99 holds T and offset 100
    // is zero. An unreadable device instance gives 1.
    const Case cases[] = {
        {"<Meter_Par>0</Meter_Par>", kMbusParity, 0},
        {"<Meter_Par>1</Meter_Par>", kMbusParity, 3},
        {"<Meter_Par>2</Meter_Par>", kMbusParity, 2},
        {"<Meter_Par>7</Meter_Par>", kMbusParity, 2},
        {"<BACnet_NAME_STA>ABCDEFGHIJKLMNOP</BACnet_NAME_STA>", kStationName17th, 0x20},
        {"<BACnet_NAME_STA>ABCDEFGHIJKLMNOPQ</BACnet_NAME_STA>", kStationName17th, 'Q'},
        {"<BACnet_NAME_STA>ABCDEFGHIJKLMNOPQRSTUVWXY</BACnet_NAME_STA>", Field{"21st", 100, 1}, 0},
        {"<BACnet_NAME_STA>ABCDEFGHIJKLMNOPQRSTUVWXY</BACnet_NAME_STA>", Field{"20th", 99, 1}, 'T'},
        {"<BACnet_EN_GAT>1</BACnet_EN_GAT>", kGateway, 0x0100A8C0},
        {"<BACnet_Type>x</BACnet_Type><BACnet_DEV_IDE>?</BACnet_DEV_IDE>", kDeviceInstance, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.elements);
        TempProject project;
        // The element under test comes first, so it wins over the helper's own.
        project.write("ParGen.xml", "<Par_Gen>" + std::string(c.elements) + par_gen().substr(9));
        const auto result = built(project.path());
        ASSERT_TRUE(has_image(result, "bank2.bin"));
        EXPECT_EQ(le(image(result, "bank1.bin"), c.field.offset, c.field.width), c.value);
    }
}

TEST(FirstGenerationImages, EveryUsedNodeIsAWiredMeter)
{
    const auto result = built(fixture("wired_and_wireless"));
    const auto& bank1 = image(result, "bank1.bin");
    // File order W1, A, B, W2, C: W1 keeps its ID_Primary, W2 has none.
    const std::uint32_t ids[] = {9, 1, 12345678, 0, 3};
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // Nodes follow one another at 23 bytes, and the meter number is assembled from bytes 1 to
        // 4 with byte 1 most significant.
        const std::size_t node = kFirstNode + i * 23;
        EXPECT_EQ(le(bank1, node + 1, 1) << 24 | le(bank1, node + 2, 1) << 16 | le(bank1, node + 3, 1) << 8
                      | le(bank1, node + 4, 1),
                  ids[i]);
    }
    EXPECT_EQ(bank1[kFirstNode + 11], 1) << "W1 keeps its Send_SND_NKE as a wired meter";
    EXPECT_EQ(bank1[kFirstNode + 22], 4) << "and its Cut_After";
}

TEST(LegacyImages, VifeGroupsDifferFromTheNewerImages)
{
    TempProject project;
    project.write("ParGen.xml", par_gen());
    project.write("M_Bus.xml", network(R"(<Nodo><Variabile Enable="1" Desc="E131" Type="19" VIFE="131"/>)"
                                       R"(<Variabile Enable="1" Desc="E100" Type="19" VIFE="100"/>)"
                                       R"(<Variabile Enable="1" Desc="E38" Type="19" VIFE="38"/>)"
                                       R"(<Variabile Enable="1" Desc="E128" Type="19" VIFE="128"/></Nodo>)"));
    const auto result = built(project.path());
    const auto& bank3 = image(result, "bank3.bin");
    const auto& bank1 = image(result, "bank1.bin");
    // The first variable record follows the single 23-byte node: in bank3.bin after the 13-byte
    // header at 0x19000, in bank1.bin at kFirstNode + 23.
    const std::size_t newer_vars = 0x19000 + 13 + 23;
    const std::size_t legacy_vars = kFirstNode + 23;
    const std::uint16_t newer_offsets[] = {0, 4, 8, 12};
    // The newer image gives all four variables four data bytes, at offsets 0 to 12. The legacy one
    // gives E131 none, so E100 also starts at 0 and E38 and E128 follow at 4 and 8.
    const std::uint16_t legacy_offsets[] = {0, 0, 4, 8};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(le(bank3, newer_vars + i * 24 + 3, 2), newer_offsets[i]) << i;
        EXPECT_EQ(le(bank1, legacy_vars + i * 24 + 3, 2), legacy_offsets[i]) << i;
    }
    EXPECT_EQ(le(bank3, 0x18800 + 640, 4), 2u) << "E131 and E38 in group 1";
    EXPECT_EQ(le(bank3, 0x18800 + 664, 4), 2u) << "E100 and E128 in group 3";
    // In the legacy image neither E131 nor E128 is counted in groups 1 or 3.
    EXPECT_EQ(le(bank1, legacy_settings::kGroup1Count.offset, 4), 1u) << "only E38";
    EXPECT_EQ(le(bank1, legacy_settings::kGroup3Count.offset, 4), 1u) << "only E100";
    // With E131 left out, the first object record in bank2.bin names E38.
    EXPECT_EQ(text_at(image(result, "bank2.bin"), le(image(result, "bank2.bin"), 8, 4) - 0x60000), "E38");
}

TEST(MstpImage, OffsetsPoolAndSettingsTail)
{
    const auto result = built(fixture("mstp_three_objects"));
    EXPECT_FALSE(has_image(result, "bank2.bin"));
    const auto& bank1 = image(result, "bank1.bin");
    // 12 + one node (23) + two variables (48) + "AB" = 85, so T is 88.
    const std::size_t t = le(bank1, 4, 4);
    const std::size_t s = le(bank1, 8, 4);
    // The image opens with three little-endian words: the first node's offset 12, then T where the
    // object records start, then S where the settings tail starts.
    EXPECT_EQ(le(bank1, 0, 4), 12u);
    EXPECT_EQ(t, 88u);
    EXPECT_EQ(t % 4, 0u);
    // The 85 bytes of nodes, variables and VIF text are padded with zeros up to the next multiple
    // of four.
    EXPECT_TRUE(all_zero(bank1, 85, 88));
    // The plain-text VIF is stored reversed at 83. The second variable's VIF address field, at 12
    // + 23 + 24 + 18, holds that file offset.
    EXPECT_EQ(bytes_at(bank1, 83, 2), (Bytes{'B', 'A'}));
    EXPECT_EQ(le(bank1, 12 + 23 + 24 + 18, 4), 83u) << "VIF address is a file offset";
    // After T come three 16-byte object records (48 bytes), then a 0x8800-byte name pool, then the
    // 66-byte tail.
    EXPECT_EQ(s, t + 48 + 0x8800);
    ASSERT_EQ(bank1.size(), s + 66);

    // Records of groups 1 to 4 only, names at 0x124000 + file offset.
    const std::size_t pool = t + 48;
    const char* names[] = {"Hours", "NS_Pump", "Strokes"};
    // Name addresses are 0x124000 plus the file offset, and pool byte 0 is skipped, so the first
    // name sits at pool + 1.
    std::uint32_t next = static_cast<std::uint32_t>(0x124000 + pool + 1);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(le(bank1, t + i * 16 + 8, 4), next) << names[i];
        EXPECT_EQ(text_at(bank1, next - 0x124000), names[i]);
        next += static_cast<std::uint32_t>(std::string_view(names[i]).size() + 1);
    }
    EXPECT_EQ(text_at(bank1, next - 0x124000), "AppReset_SUBCODE") << "command names follow";

    Bytes tail{0, 4, 2, 17, 5, 1, 0x2C, 0x01, 1, 7, 1, 0, 0, 0};
    tail.insert(tail.end(), 16, 0);
    tail.insert(tail.end(), {0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0});
    tail.insert(tail.end(), 16, 0); // a 17-character station name is left out
    tail.insert(tail.end(), {17, 0, 0, 0, 3, 0, 0, 0});
    EXPECT_EQ(bytes_at(bank1, s, 66), tail);
}

TEST(MstpImage, TailStationNameTypeAndMissingSettingsFile)
{
    TempProject project;
    // BACnet_Type 2 with a 16-character serial station name, which fits in full in the 16 bytes at
    // tail offset 42.
    project.write("ParGen.xml", par_gen("<BACnet_Type>2</BACnet_Type><BACnet_Ser_NAME_STA>Sixteen_chars_ok"
                                        "</BACnet_Ser_NAME_STA>"));
    const auto result = built(project.path());
    const auto& bank1 = image(result, "bank1.bin");
    const std::size_t s = le(bank1, 8, 4);
    EXPECT_EQ(bank1[s], 1) << "MS/TP on the newer hardware";
    EXPECT_EQ(bank1[s + 1], 3) << "default baud rate position";
    EXPECT_EQ(bytes_at(bank1, s + 42, 16), Bytes(std::string_view("Sixteen_chars_ok").begin(),
                                                  std::string_view("Sixteen_chars_ok").end()));
    EXPECT_EQ(le(bank1, s + 58, 4), 1u) << "BACnet_Ser_ID defaults to 1 here";
}

} // namespace
} // namespace tessaril::compiler
