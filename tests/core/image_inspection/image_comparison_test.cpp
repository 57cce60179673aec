// Comparing an image with its recompiled version names the parts of its layout
// that differ.

#include "compiler_test_support.h"

#include "core/bank_image/bank_layout.h"
#include "core/bank_image/settings_layout.h"
#include "core/image_inspection/image_comparison.h"

#include <gtest/gtest.h>

namespace tessaril::compiler {
namespace {

using namespace testing_support;

// One case: the fixture to build, the image file taken from that build, the offset of the byte to
// change, and the part name compare_images must report for that offset.
struct ChangedByte {
    const char* fixture;
    const char* image;
    std::size_t offset;
    std::string part;
};

class ImageComparison : public ::testing::TestWithParam<ChangedByte> {};

// An untouched copy must compare equal first. XOR with the nonzero 0x5A always changes the byte,
// so exactly one difference is expected: one byte long, starting at the offset and named by its
// layout part.
TEST_P(ImageComparison, NamesThePartOfAChangedByte)
{
    const auto result = built(fixture(GetParam().fixture));
    const auto& original = image(result, GetParam().image);
    auto other = original;
    ASSERT_TRUE(compare_images(GetParam().image, original, other).empty());
    other.at(GetParam().offset) ^= 0x5A;
    const auto differences = compare_images(GetParam().image, original, other);
    ASSERT_EQ(differences.size(), 1u);
    EXPECT_EQ(differences[0].part, GetParam().part);
    EXPECT_EQ(differences[0].first, GetParam().offset);
    EXPECT_EQ(differences[0].bytes, 1u);
}

// The MS/TP image of mstp_three_objects holds its object table of three records at 0x58.
constexpr std::size_t kMstpTail = 0x58 + 3 * 16 + kNamePoolLength;

// Offsets come from the layout constants, so each case lands in a different named part. For
// example, kSettingsBlockLength + 1 is the second byte after bank1's settings block, inside the
// node block, and 0x58 + 3 * 16 + 1 is the second byte after the three 16-byte records, in the
// name pool.
INSTANTIATE_TEST_SUITE_P(
    Parts, ImageComparison,
    ::testing::Values(
        ChangedByte{"boiler", "bank3.bin", bank3::kSettings.offset + settings::kStationName.offset + 2,
                    "settings station_name"},
        ChangedByte{"boiler", "bank3.bin", bank3::kWiredBlock.offset + 20, "wired_nodes"},
        ChangedByte{"boiler", "bank1_ESP32.bin", 20, "settings unused bytes"},
        ChangedByte{"boiler", "bank1.bin", legacy_settings::kIpAddress.offset, "settings ip_address"},
        ChangedByte{"boiler", "bank1.bin", kSettingsBlockLength + 1, "node block"},
        ChangedByte{"boiler", "bank2.bin", 3, "object records"},
        ChangedByte{"mstp_three_objects", "bank1.bin", 0x58 + 3 * 16 + 1, "name pool"},
        ChangedByte{"mstp_three_objects", "bank1.bin", kMstpTail + mstp_tail::kMstpMac.offset,
                    "settings tail mstp_mac_address"}));

// The appended 0xFF bytes leave the shared prefix equal, so the only difference is the length. It
// starts at the old size, covers the 3 extra bytes, and its part text gives both sizes.
TEST(ImageComparison, NamesADifferentLengthLast)
{
    const auto result = built(fixture("mstp_three_objects"));
    const auto& original = image(result, "bank1.bin");
    auto longer = original;
    longer.insert(longer.end(), {0xFF, 0xFF, 0xFF});
    const auto differences = compare_images("bank1.bin", original, longer);
    ASSERT_EQ(differences.size(), 1u);
    EXPECT_EQ(differences[0].part,
              "length (" + std::to_string(original.size()) + " and " + std::to_string(longer.size()) + " bytes)");
    EXPECT_EQ(differences[0].first, original.size());
    EXPECT_EQ(differences[0].bytes, 3u);
}

} // namespace
} // namespace tessaril::compiler
