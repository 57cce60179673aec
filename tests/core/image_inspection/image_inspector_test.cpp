// Reading compiled images back, and refusing images that are not what their name says.

#include "compiler_test_support.h"

#include "core/bank_image/byte_sum.h"
#include "core/image_inspection/image_inspector.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tessaril::compiler {
namespace {

using namespace testing_support;
using ::testing::HasSubstr;
using Bytes = std::vector<std::uint8_t>;

// Inspects one image of a build, optionally alongside a settings image from the same build. On
// failure it records the error without stopping the test and returns an empty string, so the later
// HasSubstr checks fail instead of reading an empty result.
std::string json_of(const CompileResult& result, std::string_view name,
                    std::optional<std::string_view> settings_name = std::nullopt)
{
    std::optional<std::span<const std::uint8_t>> settings;
    if (settings_name)
        settings = image(result, *settings_name);
    const auto inspection = inspect_image_bytes(name, image(result, name), settings);
    EXPECT_TRUE(inspection) << (inspection ? "" : inspection.error());
    return inspection ? inspection->listing.to_json() : std::string();
}

TEST(ImageInspector, ListsObjectsNodesWirelessMetersAndSettingsOfBank3)
{
    const auto result = built(fixture("wired_and_wireless"));
    const auto json = json_of(result, "bank3.bin");
    // The multi-line expectations match the listing's exact JSON indentation, so a change in how
    // the listing is formatted breaks them even when the values are right.
    EXPECT_THAT(json, HasSubstr(R"("image": "Q618 device image")"));
    EXPECT_THAT(json, HasSubstr(R"("byte_sum_correct": true)"));
    EXPECT_THAT(json, HasSubstr(R"("group1_count": 5)"));
    // NS_C: third group-1 object, node state of C at data offset 16.
    EXPECT_THAT(json, HasSubstr(R"("index": 2,
      "group": 1,
      "type": 0,
      "instance": 2,
      "data_offset": 16,
      "unit": 95,
      "size": 4,
      "command_flag": 0,
      "name_address": 358419,
      "name": "NS_C")"));
    EXPECT_THAT(json, HasSubstr(R"("group": "command",
      "type": 14,
      "instance": 3)"));
    EXPECT_THAT(json, HasSubstr(R"("ID": 12345678)"));
    EXPECT_THAT(json, HasSubstr(R"("wMBus_Add": 305419896)"));
    // The listing gives the wireless meter's ID and address but must leave its key out.
    EXPECT_THAT(json, ::testing::Not(HasSubstr("wMBus_Key\""))) << "keys are not listed";
}

TEST(ImageInspector, ReadsPlainTextVifForward)
{
    const auto result = built(fixture("mstp_three_objects"));
    const auto text = inspect_image_bytes("bank1.bin", image(result, "bank1.bin"))->listing.to_text();
    EXPECT_THAT(text, HasSubstr("image: MS/TP serial device image"));
    EXPECT_THAT(text, HasSubstr(" AB\n"));
    EXPECT_THAT(text, HasSubstr("object_table_offset: 0x58"));
    EXPECT_THAT(text, HasSubstr("station_name: \n"));
    // The "Strokes" record row is followed directly by "settings_tail:", which shows that no
    // command-object rows are listed between the last object record and the tail.
    EXPECT_THAT(text, HasSubstr("  2      3      48    1         8            95    4     0             0x124097      Strokes\n"
                                "settings_tail:"))
        << "no records of the command objects";
}

// On its own, bank2 cannot assign its records to groups and lists them as "unknown". Given bank1
// as its settings image, it resolves the groups and names such as NS_Boiler.
TEST(ImageInspector, TakesGroupsOfObjectImagesFromTheirSettingsImage)
{
    const auto result = built(fixture("boiler"));
    EXPECT_THAT(json_of(result, "bank2.bin"), HasSubstr(R"("group": "unknown")"));
    EXPECT_THAT(json_of(result, "bank2.bin", "bank1.bin"), HasSubstr(R"("name": "NS_Boiler")"));
    const auto esp32 = json_of(result, "bank2_ESP32.bin", "bank1_ESP32.bin");
    EXPECT_THAT(esp32, HasSubstr(R"("group": 3,
      "type": 48,
      "instance": 0,
      "data_offset": 0,
      "unit": 95,
      "size": 4,
      "command_flag": 0,
      "name_address": 3244045,
      "name": "NS_Boiler")"));
    EXPECT_THAT(esp32, HasSubstr(R"("IP_Address": "192.168.1.10")"));
}

// A changed byte inside the sealed block breaks the sum, but inspection still succeeds: a wrong
// sum is reported in the listing and in byte_sums_correct, not refused.
TEST(ImageInspector, ReportsAWrongByteSum)
{
    const auto result = built(fixture("boiler"));
    Bytes settings = image(result, "bank1_ESP32.bin");
    ASSERT_TRUE(settings_block_sealed(settings));
    ++settings[100];
    const auto inspection = inspect_image_bytes("bank1_ESP32.bin", settings);
    ASSERT_TRUE(inspection);
    EXPECT_FALSE(inspection->byte_sums_correct);
    EXPECT_THAT(inspection->listing.to_json(), HasSubstr(R"("byte_sum_correct": false)"));
}

TEST(ImageInspector, RefusesImagesThatDoNotMatchTheirName)
{
    const auto result = built(fixture("boiler"));
    Bytes bank1 = image(result, "bank1.bin");
    Bytes pointing_outside = bank1;
    // Setting the two bytes at 2057 + 7 and 2057 + 8 to 0xFF makes the first variable record point
    // far past the end, which must be refused as outside its block.
    pointing_outside[2057 + 7] = 0xFF; // first variable record far past the end
    pointing_outside[2057 + 8] = 0xFF;
    struct Case {
        const char* name;
        Bytes bytes;
        const char* error;
    };
    const Case cases[] = {
        {"bank3.bin", Bytes(100), "100 bytes is not the size or layout of that bank image"},
        {"bank1.bin", Bytes(2057), "not the size or layout"},
        {"notes.bin", bank1, "not a bank image name"},
        {"bank1.bin", pointing_outside, "lies outside its block"},
        {"bank1.bin", Bytes(bank1.begin(), bank1.end() - 30), "trailer address 2128 lies outside its block"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto inspection = inspect_image_bytes(c.name, c.bytes);
        ASSERT_FALSE(inspection);
        EXPECT_THAT(inspection.error(), HasSubstr(c.error));
    }
}

// On disk, inspect_image finds bank1_ESP32.bin beside bank2_ESP32.bin without being given it, so
// the records get real groups (here group 2, type 44). A missing file's error names that file.
TEST(ImageInspector, FindsTheSiblingSettingsImageOnDisk)
{
    TempProject project;
    project.copy_from("wired_and_wireless");
    ASSERT_TRUE(compile_configuration(project.path()).images_written());
    const auto inspection = inspect_image(bank_folder(project.path()) / "bank2_ESP32.bin");
    ASSERT_TRUE(inspection);
    EXPECT_THAT(inspection->listing.to_json(), HasSubstr(R"("group": 2,
      "type": 44,
      "instance": 1,)"));
    const auto missing = inspect_image(project.path() / "bin" / "bank9.bin");
    ASSERT_FALSE(missing);
    EXPECT_THAT(missing.error(), HasSubstr("bank9.bin"));
}

// Sealing writes the sum of every byte before the last four into those four bytes, least
// significant first. 1 + 2 gives 03 00 00 00, and byte 2043 is the last byte summed. With all 2044
// bytes at 0xFF the sum is 521220 = 0x0007F404, written as 04 F4 07 00.
TEST(ByteSum, SumsEveryByteBeforeTheSumField)
{
    Bytes block(2048);
    block[0] = 1;
    block[2043] = 2;
    seal_settings_block(block);
    EXPECT_EQ(Bytes(block.end() - 4, block.end()), (Bytes{3, 0, 0, 0}));
    std::fill(block.begin(), block.end() - 4, 0xFF);
    seal_settings_block(block);
    EXPECT_EQ(Bytes(block.end() - 4, block.end()), (Bytes{0x04, 0xF4, 0x07, 0x00})) << "2044 * 255";
}

} // namespace
} // namespace tessaril::compiler
