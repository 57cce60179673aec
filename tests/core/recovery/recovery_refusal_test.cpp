// Images a recovery refuses: each names the file and the reason, and nothing is
// recovered from them.

#include "recovery_test_support.h"

#include "core/bank_image/bank_layout.h"
#include "core/bank_image/byte_sum.h"
#include "core/bank_image/settings_layout.h"
#include "core/common/byte_order.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace tessaril::compiler {
namespace {

using namespace testing_support;
using ::testing::HasSubstr;

struct Refusal {
    const char* name;
    const char* fixture;
    std::vector<std::string_view> images;
    std::function<void(Images&)> spoil;
    std::vector<std::string> reason; // every part must be in the message
};

std::vector<std::uint8_t>& bytes_of(Images& images, std::string_view name)
{
    for (auto& image : images)
        if (image.file_name == name)
            return image.bytes;
    throw std::logic_error("no image " + std::string(name));
}

// Where the first variable record of bank3.bin's wired node block lies.
std::size_t first_variable_record(const std::vector<std::uint8_t>& bank3)
{
    const auto node = bank3::kWiredBlock.offset + wired_header::kSize;
    return le(bank3, node + node_record::kFirstVariable.offset, 4) - bank3::kWiredBase + bank3::kWiredBlock.offset;
}

void store(Images& images, std::string_view name, std::size_t offset, std::uint64_t value, std::size_t width = 4)
{
    store_le(bytes_of(images, name), offset, value, width);
}

// Where the settings tail of the MS/TP bank1.bin starts.
std::size_t mstp_tail_at(Images& images)
{
    return le(bytes_of(images, "bank1.bin"), mstp::kSettingsTail.offset, 4);
}

const Refusal kRefusals[] = {
    {"NameOfNoImage", "boiler", {"bank3.bin"},
     [](Images& i) { i[0].file_name = "bank9.bin"; }, {"bank9.bin", "not a bank image name"}},
    {"WrongSize", "boiler", {"bank3.bin"},
     [](Images& i) { i[0].bytes.pop_back(); }, {"bank3.bin", "165879 bytes is not the size"}},
    {"ByteSumOfBank3", "boiler", {"bank3.bin"},
     [](Images& i) { ++bytes_of(i, "bank3.bin")[bank3::kSettings.offset + settings::kStationName.offset]; },
     {"bank3.bin", "byte sum of its settings block is wrong"}},
    {"ByteSumOfTheLegacyBlock", "boiler", {"bank1.bin"},
     [](Images& i) { ++bytes_of(i, "bank1.bin")[legacy_settings::kIpAddress.offset]; },
     {"bank1.bin", "byte sum"}},
    {"FirstGenerationBank1CutShort", "boiler", {"bank1.bin"},
     [](Images& i) { bytes_of(i, "bank1.bin").pop_back(); }, {"bank1.bin", "should be"}},
    {"ObjectNameOutsideThePool", "boiler", {"bank3.bin"},
     [](Images& i) { store(i, "bank3.bin", object_record::kNameAddress.offset, 0x7FFFFFFF); },
     {"bank3.bin", "object name address", "outside"}},
    {"VariableRecordsPastTheBlock", "boiler", {"bank3.bin"},
     [](Images& i) {
         store(i, "bank3.bin", bank3::kWiredBlock.offset + wired_header::kSize + node_record::kVariableCount.offset,
               0xFFFF, 2);
     },
     {"bank3.bin", "past the end"}},
    {"DataFieldCodeOfNoDimension", "boiler", {"bank3.bin"},
     [](Images& i) {
         auto& bank3 = bytes_of(i, "bank3.bin");
         bank3[first_variable_record(bank3) + variable_record::kDataField.offset] = 9;
     },
     {"bank3.bin", "data-field code 9"}},
    {"GroupCountsBeyondTheObjects", "boiler", {"bank3.bin"},
     [](Images& i) {
         auto& bank3 = bytes_of(i, "bank3.bin");
         store(i, "bank3.bin", bank3::kSettings.offset + settings::kGroup1Count.offset, 3000);
         seal_settings_block(std::span(bank3).subspan(bank3::kSettings.offset, kSettingsBlockLength));
     },
     {"bank3.bin", "group counts"}},
    {"MstpTailOffsetPastTheEnd", "mstp_three_objects", {"bank1.bin"},
     [](Images& i) { store(i, "bank1.bin", mstp::kSettingsTail.offset, bytes_of(i, "bank1.bin").size() + 100); },
     {"bank1.bin", "do not fit the image"}},
    {"MstpTailCutOff", "mstp_three_objects", {"bank1.bin"},
     [](Images& i) { bytes_of(i, "bank1.bin").resize(bytes_of(i, "bank1.bin").size() - 10); },
     {"bank1.bin", "settings tail is missing"}},
    // A tail erased in part: the fields that repeat one another disagree.
    {"MstpTailWithReservedBytes", "mstp_three_objects", {"bank1.bin"},
     [](Images& i) { store(i, "bank1.bin", mstp_tail_at(i) + mstp_tail::kReserved.offset + 15, 0xFF, 1); },
     {"bank1.bin", "reserved field"}},
    {"MstpTailObjectCountErased", "mstp_three_objects", {"bank1.bin"},
     [](Images& i) { store(i, "bank1.bin", mstp_tail_at(i) + mstp_tail::kObjectCount.offset + 3, 0xFF, 1); },
     {"bank1.bin", "objects, and its group counts add up to 3"}},
    {"MstpTailAddressCopyErased", "mstp_three_objects", {"bank1.bin"},
     [](Images& i) { store(i, "bank1.bin", mstp_tail_at(i) + mstp_tail::kMstpMac32.offset, 0xFFFFFFFF); },
     {"bank1.bin", "MS/TP address"}},
    {"MstpTailHardwareErased", "mstp_three_objects", {"bank1.bin"},
     [](Images& i) { store(i, "bank1.bin", mstp_tail_at(i) + mstp_tail::kNewHardware.offset, 0xFF, 1); },
     {"bank1.bin", "marks the hardware with 255"}},
    {"Bank2WithoutItsBank1", "boiler", {"bank2.bin"}, [](Images&) {}, {"bank2.bin", "not given"}},
    {"Esp32ObjectsWithoutTheirSettings", "boiler", {"bank2_ESP32.bin"}, [](Images&) {},
     {"bank2_ESP32.bin", "bank1_ESP32.bin, which is not given"}},
    {"SettingsWithoutMeters", "boiler", {"bank1_ESP32.bin"}, [](Images&) {}, {"no image with meters"}},
    {"SameImageTwice", "boiler", {"bank3.bin", "bank3.bin"}, [](Images& i) { i[1].file_name = "BANK3.BIN"; },
     {"BANK3.BIN", "given twice"}},
};

void PrintTo(const Refusal& r, std::ostream* out)
{
    *out << r.name;
}

class RecoveryRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(RecoveryRefusal, NamesTheFileAndTheReason)
{
    const auto compiled = built(fixture(GetParam().fixture));
    auto images = images_named(compiled.images, GetParam().images);
    ASSERT_FALSE(images.empty());
    GetParam().spoil(images);
    const auto recovered = recover_configuration(images);
    ASSERT_FALSE(recovered);
    for (const auto& part : GetParam().reason)
        EXPECT_THAT(recovered.error(), HasSubstr(part));
}

INSTANTIATE_TEST_SUITE_P(Images, RecoveryRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tessaril::compiler
