// The notes of recoveries whose losses are known, word for word: a whole MS/TP
// image, and a BACnet/IP building whose broadcast table is off.

#include "recovery_test_support.h"

#include "core/common/safe_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tessaril::compiler {
namespace {

using namespace testing_support;

struct NotesCase {
    const char* name;
    const char* fixture;
    std::vector<std::pair<std::string, std::string>> settings_changes; // ParGen.xml text replaced
    std::vector<std::string_view> images;
    std::vector<std::string> notes; // in English, in order
};

const char* const kOneByteCharacters =
    "Texts: descriptions, station names and plain-text units: the images keep one byte of each character; written: "
    "the character of that byte in ISO 8859-1, so a character beyond it comes back as another";

void PrintTo(const NotesCase& c, std::ostream* out)
{
    *out << c.name;
}

class RecoveryNotes : public ::testing::TestWithParam<NotesCase> {};

TEST_P(RecoveryNotes, AreTheLossesOfTheImagesWordForWord)
{
    const auto& c = GetParam();
    TempProject project;
    for (const char* file : {"ParGen.xml", "M_Bus.xml", "BACnet_BDT.xml"})
        if (fs::exists(fixture(c.fixture) / file))
            fs::copy_file(fixture(c.fixture) / file, project.path() / file);
    auto settings = read_whole_file(project.path() / "ParGen.xml").value();
    for (const auto& [from, to] : c.settings_changes) {
        const auto at = settings.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        settings.replace(at, from.size(), to);
    }
    ASSERT_TRUE(write_file_safely(project.path() / "ParGen.xml", settings));
    const auto images = images_named(built(project.path()).images, c.images);
    ASSERT_FALSE(images.empty());
    const auto recovered = expect_same_images(images);
    ASSERT_TRUE(recovered);
    const Catalogue english;
    std::vector<std::string> notes;
    for (const auto& note : recovered->notes)
        notes.push_back(note_text(note, english));
    EXPECT_THAT(notes, ::testing::ElementsAreArray(c.notes));
}

INSTANTIATE_TEST_SUITE_P(Cases, RecoveryNotes, ::testing::Values(
    NotesCase{"WholeMstpImage", "mstp_three_objects", {}, {"bank1.bin"}, {
         R"(ParGen.xml BACnet_Desc_Chars_Limit: the MS/TP image shows names of up to 32 characters only by a name longer than 16, and none is; written: "0")",
         R"(ParGen.xml BACnet_Ser_NAME_STA: the MS/TP image keeps the name only when it has at most 16 characters; written: "")",
         R"(ParGen.xml Meter_Req_Delay: first-generation and MS/TP images keep only the low 16 bits of the delay; written: "300")",
         R"(ParGen.xml BACnet_EN_FDR: the converter does not use it, so no image holds it; written: BACnet_EN_FDR = "0")",
         R"(ParGen.xml BACnet_DEV_IDE, BACnet_EN_BBMD, BACnet_NAME_STA, BACnet_PORT: used only with BACnet/IP, and not held by the images of a BACnet MS/TP configuration; written: BACnet_DEV_IDE = "1", BACnet_EN_BBMD = "0", BACnet_NAME_STA = "devicename1", BACnet_PORT = "47808")",
         R"(ParGen.xml BACnet_EN_GAT, BACnet_GAT1, BACnet_GAT2, BACnet_GAT3, BACnet_GAT4, BACnet_IP1, BACnet_IP2, BACnet_IP3, BACnet_IP4, BACnet_SM1, BACnet_SM2, BACnet_SM3, BACnet_SM4, BACnet_Ser_DEV_IDE, BACnet_Ser_Max_Info_Frames, BACnet_Ser_Max_Master, BACnet_Ser_Network, Enable_Use_Fix_C_Field, Meter_Extention_TimeOut, Reset_24H, Use_Fix_C_Field_Value: not held by any of the images read (bank1.bin); written: BACnet_EN_GAT = "0", BACnet_GAT1 = "192", BACnet_GAT2 = "168", BACnet_GAT3 = "0", BACnet_GAT4 = "1", BACnet_IP1 = "192", BACnet_IP2 = "168", BACnet_IP3 = "0", BACnet_IP4 = "5", BACnet_SM1 = "255", BACnet_SM2 = "255", BACnet_SM3 = "255", BACnet_SM4 = "0", BACnet_Ser_DEV_IDE = "1", BACnet_Ser_Max_Info_Frames = "1", BACnet_Ser_Max_Master = "1", BACnet_Ser_Network = "1", Enable_Use_Fix_C_Field = "0", Meter_Extention_TimeOut = "0", Reset_24H = "0", Use_Fix_C_Field_Value = "0")",
         R"(M_Bus.xml nodes and variables that were switched off: the compiler leaves them out of every image; written: none)",
         R"(M_Bus.xml BACnet_DataType of 2 "By Type" variables: used only by "By Position" variables, and held by no image; written: 0 (Analog Input))",
         R"(M_Bus.xml ID_Primary or ID_Secondary of 1 meters: the node records keep only the address a meter is polled by; written: 0 for the other address)",
         R"(M_Bus.xml MBus_Type and wMBus_ attributes: first-generation and MS/TP images keep every meter as a wired one; written: every meter as a wired one)",
         R"(BACnet_BDT.xml rows: none of the images read holds the broadcast table; written: no rows)",
         kOneByteCharacters}},
    NotesCase{"BbmdOff", "boiler", {{"<BACnet_EN_BBMD>1</BACnet_EN_BBMD>", "<BACnet_EN_BBMD>0</BACnet_EN_BBMD>"}},
              {"bank1.bin", "bank2.bin", "bank3.bin", "bank1_ESP32.bin", "bank2_ESP32.bin"}, {
         R"(ParGen.xml BACnet_GAT1: a gateway that is switched off is not stored; written: "192")",
         R"(ParGen.xml BACnet_GAT2: a gateway that is switched off is not stored; written: "168")",
         R"(ParGen.xml BACnet_GAT3: a gateway that is switched off is not stored; written: "0")",
         R"(ParGen.xml BACnet_GAT4: a gateway that is switched off is not stored; written: "1")",
         R"(ParGen.xml BACnet_EN_FDR: the converter does not use it, so no image holds it; written: BACnet_EN_FDR = "0")",
         R"(ParGen.xml BACnet_Ser_Baudrate, BACnet_Ser_DEV_IDE, BACnet_Ser_ID, BACnet_Ser_Max_Info_Frames, BACnet_Ser_Max_Master, BACnet_Ser_NAME_STA, BACnet_Ser_Network, BACnet_Ser_Parity: used only with BACnet MS/TP, and not held by the images of a BACnet/IP configuration; written: BACnet_Ser_Baudrate = "3", BACnet_Ser_DEV_IDE = "1", BACnet_Ser_ID = "0", BACnet_Ser_Max_Info_Frames = "1", BACnet_Ser_Max_Master = "1", BACnet_Ser_NAME_STA = "devicename1", BACnet_Ser_Network = "1", BACnet_Ser_Parity = "0")",
         R"(M_Bus.xml nodes and variables that were switched off: the compiler leaves them out of every image; written: none)",
         R"(M_Bus.xml BACnet_DataType of 2 "By Type" variables: used only by "By Position" variables, and held by no image; written: 0 (Analog Input))",
         R"(M_Bus.xml ID_Primary or ID_Secondary of 1 meters: the node records keep only the address a meter is polled by; written: 0 for the other address)",
         R"(BACnet_BDT.xml rows: the images store the broadcast table only for BACnet/IP with BBMD on, and it is off; written: no rows)",
         kOneByteCharacters}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tessaril::compiler
