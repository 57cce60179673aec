// What a saved scan gives the configuration as a whole: the BACnet units of its
// values, object names no two objects share, plain-text units as the meter sent
// them, meters that are not added twice, and files that are not written to.

#include "core/scan/save_conf_xml.h"

#include "core/common/safe_file.h"
#include "core/common/text_codec.h"
#include "core/ede/published_names.h"
#include "core/mbus_network/default_eng_unit.h"
#include "core/mbus_network/network_editor_reader.h"
#include "core/mbus_network/network_others_reader.h"
#include "core/scan/telegram_decoder.h"
#include "mbus_frames.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>

namespace tessaril {
namespace {

namespace fs = std::filesystem;
using testing_frames::Bytes;
using testing_frames::response_frame;

// One meter decoded from a frame with `records` (the tables below are made before
// any test runs, so a frame that does not decode throws).
TSlave_MBus meter(std::uint8_t primary, std::uint32_t id, const Bytes& records)
{
    WiredSlaveList slaves;
    if (!Decode_Frame(slaves, std::nullopt, response_frame(primary, id, records)))
        throw std::logic_error("the test's frame does not decode");
    return slaves.at(0);
}

// A volume record: 32-bit integer, litres.
const Bytes kVolume = {0x04, 0x13, 0x39, 0x30, 0x00, 0x00};

// Fixture for every save test: each test gets an empty folder of its own, and the network file is
// written there and read back with the editor's reader and the compiler's reader.
class SavedNetwork : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test's name go into the folder name, so runs in separate
        // processes and different tests do not share a folder; remove_all first clears whatever an
        // earlier run with the same name left behind.
        dir_ = fs::temp_directory_path() / ("tessaril_saved_network_" + std::to_string(::getpid()) + "_"
                                            + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Tests change only the other fields of options before calling save; the file name stays
        // inside the test's folder.
        options.File_Name = dir_ / "M_Bus.xml";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Saves through the same call the tests check, and records a failure with the save's own
    // message.
    SaveOutcome save(const WiredSlaveList& slaves)
    {
        const auto saved = Save_XML_Conf_Wired(slaves, options, false);
        // gtest builds the streamed message only when the check fails, so error() is read only
        // when there is no outcome.
        EXPECT_TRUE(saved) << saved.error();
        // A failed save yields a default outcome, so the caller's checks go on and report against
        // it instead of stopping the test.
        return saved.value_or(SaveOutcome{});
    }

    // The network file as the editor reads it.
    std::vector<TNodo> editor_nodes() const
    {
        // The reader reports problems in an optional error instead of throwing; a read error fails
        // the test but still returns whatever nodes were read.
        auto network = read_network_for_editor(options.File_Name);
        EXPECT_FALSE(network.error) << *network.error;
        return network.nodes;
    }

    // Every record description of the saved file, node by node in file order, compared as a whole
    // with NameCase::descriptions.
    std::vector<std::string> descriptions() const
    {
        std::vector<std::string> out;
        for (const auto& node : editor_nodes())
            for (const auto& variable : node.Var_List)
                out.push_back(variable.Description);
        return out;
    }

    // Set by SetUp (file name) and by each test (Append, Node_ID_Type) before save is called.
    TSaveConfXML options;
    fs::path dir_;
};

// ---------------------------------------------------------------- units

struct UnitCase {
    const char* name;
    Bytes record;
    // The BACnet engineering unit the saved record must carry, checked the same way by all three
    // readers.
    std::uint16_t unit;
};

// gtest prints a parameter with PrintTo in failure messages; printing the name avoids a dump of
// the record's bytes.
void PrintTo(const UnitCase& c, std::ostream* out) { *out << c.name; }

class SavedUnit : public SavedNetwork, public testing::WithParamInterface<UnitCase> {};

// The compiler reads the unit the file holds; without one it would publish 95
// ("no units") while the editor's OK gives the unit of the quantity.
TEST_P(SavedUnit, IsTheUnitTheEditorGivesTheQuantity)
{
    // One meter with one record, so the single node and its single variable are exactly what the
    // record gave.
    ASSERT_TRUE(save({meter(1, 0x1, GetParam().record)}).written);
    const auto editor = editor_nodes();
    ASSERT_EQ(editor.size(), 1u);
    ASSERT_EQ(editor[0].Var_List.size(), 1u);
    const auto& variable = editor[0].Var_List[0];
    EXPECT_EQ(variable.BACnet_EngUnit, GetParam().unit);
    // The unit written to the file must equal what the editor would compute again from the saved
    // type and VIFE, so opening and confirming in the editor does not change it.
    EXPECT_EQ(Found_BACnet_EngUnits(variable.Type_Of_Data, variable.VIFE), GetParam().unit)
        << "the editor's own rule for the type and VIFE the file holds";
    const auto compiled = read_network_for_compiler(options.File_Name);
    ASSERT_EQ(compiled.size(), 1u);
    // The compiler reads the same file separately; a unit missing from the file would show up only
    // here.
    EXPECT_EQ(compiled[0].Var_List.at(0).BACnet_EngUnit, GetParam().unit);
}

// The lambda turns each case's name into the test name's suffix; gtest allows only letters, digits
// and underscores there, as these names have.
INSTANTIATE_TEST_SUITE_P(Table, SavedUnit, testing::Values(
    UnitCase{"EnergyWattHours", {0x04, 0x03, 0x01, 0x00, 0x00, 0x00}, 18},
    UnitCase{"Volume", kVolume, 80},
    UnitCase{"FlowTemperature", {0x02, 0x5A, 0x10, 0x01}, 62},
    UnitCase{"TemperatureDifference", {0x02, 0x61, 0x10, 0x01}, 63},
    UnitCase{"Power", {0x04, 0x2B, 0x01, 0x00, 0x00, 0x00}, 47},
    UnitCase{"VolumeFlow", {0x04, 0x3B, 0x01, 0x00, 0x00, 0x00}, 135},
    UnitCase{"VoltsInTheVife", {0x02, 0xFD, 0x48, 0x01, 0x00}, 5},
    UnitCase{"FahrenheitInTheVife", {0x02, 0xFB, 0x5A, 0x01, 0x00}, 64},
    UnitCase{"DateHasNoUnit", {0x04, 0x6D, 0x1E, 0x0A, 0x8F, 0x2C}, 95},
    UnitCase{"FabricationNumberHasNoUnit", {0x0C, 0x78, 0x78, 0x56, 0x34, 0x12}, 95},
    UnitCase{"ManufacturerSpecificHasNoUnit", {0x01, 0x7F, 0x01}, 95}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- names

struct NameCase {
    const char* name;
    // When present, written to the file first and appended to, so its names count as taken.
    std::optional<std::string> file;     // the network appended to
    // Copied into options.Node_ID_Type; in these tables 0 goes with primary addresses and 1 with
    // secondary ones, as the expected "P" and "S" prefixes show.
    std::int32_t node_id_type;
    std::vector<TSlave_MBus> scanned;
    std::vector<std::string> descriptions; // every record of the saved network, in order
    // The expected records_renamed of the save: records whose description had to change to stay
    // unique.
    std::size_t renamed;
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << c.name; }

// Two records of one meter; their expected descriptions below differ only in the storage digit
// inside the brackets.
const Bytes kTwoFlows = {0x04, 0x3B, 0x01, 0x00, 0x00, 0x00, 0x44, 0x3B, 0x02, 0x00, 0x00, 0x00};

// A file with one node whose only record already has the description a scanned volume meter gets,
// so a scanned volume collides with it.
const std::string kNetworkWithAVolume =
    "<M-Bus_Network><Nodo ID_Primary=\"1\" Node_ID_Type=\"0\" Descrizione=\"Old\"><Variabile Enable=\"1\" "
    "Position=\"1\" Desc=\"Volume m3 (U0S0T0)\" Type=\"2\" Fun_Field=\"0\" Dim=\"2\"/></Nodo></M-Bus_Network>";

class SavedNames : public SavedNetwork, public testing::WithParamInterface<NameCase> {};

TEST_P(SavedNames, AreUniqueInTheDeviceAsItCutsThem)
{
    const auto& c = GetParam();
    // Append is set only with a file; without one the save writes a new network.
    if (c.file) {
        ASSERT_TRUE(write_file_safely(options.File_Name, *c.file));
        options.Append = 1;
    }
    options.Node_ID_Type = c.node_id_type;
    EXPECT_EQ(save(c.scanned).records_renamed, c.renamed);
    EXPECT_EQ(descriptions(), c.descriptions);

    // Nothing the device publishes has a name another object has, even with every
    // node and record switched on.
    auto nodes = editor_nodes();
    for (auto& node : nodes) {
        node.Enable = true;
        for (auto& variable : node.Var_List)
            variable.Enable = true;
    }
    // Default EDE settings; the node index is printed one-based so the message matches the order
    // nodes appear in the file.
    for (const auto& finding : published_name_findings(nodes, EdeSettings{}))
        EXPECT_NE(finding.problem, NameProblem::Duplicate) << "\"" << finding.name << "\" of node "
                                                           << finding.place.node + 1;
}

// Trace of the two-flow case: after the "P4 " prefix both names still begin "P4 Volume Flow m", 16
// characters alike, so the second also takes ".2"; both count as renamed, giving 2. In the last
// case only meter 7's volume collides with the file's record; meter 8's energy name is unique and
// stays, so 1 is renamed.
INSTANTIATE_TEST_SUITE_P(Table, SavedNames, testing::Values(
    NameCase{"OneMeterKeepsItsNames", std::nullopt, 0, {meter(5, 0x12345678, kVolume)},
             {"Volume m3 (U0S0T0)"}, 0},
    NameCase{"ThreeMetersTakeTheirAddresses", std::nullopt, 0,
             {meter(1, 0x11, kVolume), meter(2, 0x22, kVolume), meter(3, 0x33, kVolume)},
             {"P1 Volume m3 (U0S0T0)", "P2 Volume m3 (U0S0T0)", "P3 Volume m3 (U0S0T0)"}, 3},
    NameCase{"SecondaryAddressesBySecondaryScan", std::nullopt, 1,
             {meter(0, 0x11111111, kVolume), meter(0, 0x22222222, kVolume)},
             {"S11111111 Volume m3 (U0S0T0)", "S22222222 Volume m3 (U0S0T0)"}, 2},
    // 16 characters of "Volume Flow m3/h (U0S0T0)" and "(U0S1T0)" are one name.
    NameCase{"RecordsOfOneMeterAlikeInTheirFirstCharacters", std::nullopt, 0, {meter(4, 0x44, kTwoFlows)},
             {"P4 Volume Flow m3/h (U0S0T0)", "P4.2 Volume Flow m3/h (U0S1T0)"}, 2},
    NameCase{"TheFileKeepsItsNamesTheAddedOneMoves", kNetworkWithAVolume, 0,
             {meter(7, 0x77, kVolume), meter(8, 0x88, {0x04, 0x03, 0x01, 0x00, 0x00, 0x00})},
             {"Volume m3 (U0S0T0)", "P7 Volume m3 (U0S0T0)", "Energy Wh (U0S0T0)"}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- plain-text units

TEST_F(SavedNetwork, APlainTextUnitKeepsEveryByteTheMeterSentZeroIncluded)
{
    // "h", NUL, "k", 0x80 after the plain-text VIF: kept reversed, as the decoder keeps it.
    const auto scanned = meter(3, 0x33, {0x01, 0x7C, 0x04, 'h', 0x00, 'k', 0x80, 0x05});
    // Precondition on the decoder: the test only means something if the record decoded with the
    // type the saved network expects for a plain-text unit.
    ASSERT_EQ(scanned.List_Var.at(0).type_data, 21);
    ASSERT_TRUE(save({scanned}).written);

    // The length argument is needed: built from the literal alone the string would end at the NUL
    // and lose "h".
    const std::string sent("\x80k\0h", 4);
    const auto editor = editor_nodes();
    ASSERT_EQ(editor.size(), 1u);
    // Compared as bytes so the NUL and the 0x80 are checked exactly, not as whatever characters
    // the file's text encoding shows.
    EXPECT_EQ(utf8_to_low_bytes(editor[0].Var_List.at(0).VIF_ASCII), sent)
        << "the text the compiler turns into the image's bytes";
    const auto compiled = read_network_for_compiler(options.File_Name);
    ASSERT_EQ(compiled.size(), 1u);
    EXPECT_EQ(utf8_to_low_bytes(compiled[0].Var_List.at(0).VIF_ASCII), sent);
    // The record is whole after its text.
    EXPECT_EQ(compiled[0].Var_List[0].Length, 0);
    EXPECT_EQ(compiled[0].Var_List[0].Type_Of_Data, 21);
}

// ---------------------------------------------------------------- meters already there

struct PresentCase {
    const char* name;
    std::optional<std::string> file;     // the network appended to
    // Copied into options.Node_ID_Type, so it tells whether scanned meters are matched by primary
    // address or identification number.
    std::int32_t node_id_type;            // of the scan
    std::vector<TSlave_MBus> scanned;
    // Node_ID_Primary of each node as the editor reads it, file nodes first, then the added ones
    // in scan order.
    std::vector<std::int32_t> primaries; // of the nodes of the saved network
    // Expected meters_skipped; the test also expects every other scanned meter to be added.
    std::size_t skipped;
};

void PrintTo(const PresentCase& c, std::ostream* out) { *out << c.name; }

// A one-node network whose node takes the given attributes and holds a single record named "Old".
std::string network_with(const std::string& node_attributes)
{
    return "<M-Bus_Network><Nodo " + node_attributes
           + " Descrizione=\"Old\"><Variabile Enable=\"1\" Position=\"1\" Desc=\"Old\" Type=\"0\" "
             "Fun_Field=\"0\" Dim=\"2\"/></Nodo></M-Bus_Network>";
}

class PresentMeter : public SavedNetwork, public testing::WithParamInterface<PresentCase> {};

TEST_P(PresentMeter, IsNotAddedAgain)
{
    const auto& c = GetParam();
    if (c.file) {
        ASSERT_TRUE(write_file_safely(options.File_Name, *c.file));
        options.Append = 1;
    }
    options.Node_ID_Type = c.node_id_type;
    const auto outcome = save(c.scanned);
    EXPECT_EQ(outcome.meters_skipped, c.skipped);
    // Every scanned meter is counted either as added or as skipped, never both and never neither.
    EXPECT_EQ(outcome.meters_added, c.scanned.size() - c.skipped);
    std::vector<std::int32_t> primaries;
    for (const auto& node : editor_nodes())
        primaries.push_back(node.Node_ID_Primary);
    EXPECT_EQ(primaries, c.primaries);
}

const TSlave_MBus kMeter5 = meter(5, 0x12345678, kVolume);
// Its primary address is 6 and its identification number 5, so it collides with a node at primary
// address 5 only if kinds of address were mixed.
const TSlave_MBus kMeter6 = meter(6, 0x5, kVolume); // its identification number is 5

// Only the address a node is polled with counts: a node polled by primary 9 with a stored
// secondary 12345678 does not hold kMeter5, and a wireless node at primary 5 (MBus_Type 2) does
// not either, so kMeter5 is added in both. A disabled node still holds its meter. Within one scan
// the second kMeter5 is skipped, giving primaries {5, 6}.
INSTANTIATE_TEST_SUITE_P(Table, PresentMeter, testing::Values(
    PresentCase{"SamePrimaryAddress", network_with(R"(ID_Primary="5" Node_ID_Type="0")"), 0,
                {kMeter5, kMeter6}, {5, 6}, 1},
    PresentCase{"SameSecondaryAddress", network_with(R"(ID_Primary="1" ID_Secondary="12345678" Node_ID_Type="1")"),
                1, {kMeter5}, {1}, 1},
    PresentCase{"PolledByItsSecondaryAddressScannedByPrimary",
                network_with(R"(ID_Secondary="12345678" Node_ID_Type="1")"), 0, {kMeter5}, {1}, 1},
    PresentCase{"PolledByItsPrimaryAddressScannedBySecondary", network_with(R"(ID_Primary="5" Node_ID_Type="0")"),
                1, {kMeter5}, {5}, 1},
    PresentCase{"ANodeDisabledIsStillThere", network_with(R"(Enable_Node="0" ID_Primary="5" Node_ID_Type="0")"),
                0, {kMeter5}, {5}, 1},
    // The node's primary address 5 is not the identification number 5 of meter 6.
    PresentCase{"AnAddressOfTheOtherKindIsAnotherMeter", network_with(R"(ID_Primary="5" Node_ID_Type="0")"), 1,
                {kMeter6}, {5, 6}, 0},
    PresentCase{"TheAddressANodeIsNotPolledWith",
                network_with(R"(ID_Primary="9" ID_Secondary="12345678" Node_ID_Type="0")"), 0, {kMeter5}, {9, 5},
                0},
    PresentCase{"AWirelessMeterIsNotPolled",
                network_with(R"(MBus_Type="2" wMBus_Add="1" ID_Primary="5" Node_ID_Type="0")"), 0, {kMeter5},
                {5, 5}, 0},
    PresentCase{"TwiceInOneScan", std::nullopt, 0, {kMeter5, kMeter6, kMeter5}, {5, 6}, 1},
    // Scanned by secondary address, meters often share primary address 0.
    PresentCase{"SharedPrimaryAddressOfASecondaryScan", std::nullopt, 1,
                {meter(0, 0x11111111, kVolume), meter(0, 0x22222222, kVolume)}, {0, 0}, 0},
    // Not decimal digits: the numbers cannot tell the meters apart, so both stay.
    PresentCase{"IdentificationNumbersThatAreNoNumbers", std::nullopt, 1,
                {meter(0, 0x1234ABCD, kVolume), meter(0, 0x5678ABCD, kVolume)}, {0, 0}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SavedNetwork, AppendingAScanAgainAddsNoMeterAndLeavesTheFileAsItWas)
{
    const WiredSlaveList line{meter(1, 0x11, kVolume), meter(2, 0x22, kVolume), meter(3, 0x33, kVolume),
                              meter(4, 0x44, kTwoFlows)};
    // The first save writes all four meters into a new file and skips none.
    EXPECT_EQ(save(line), (SaveOutcome{true, 4, 0, 5}));
    const auto first = read_whole_file(options.File_Name).value();
    // Appending the very same line: each of the four meters is now already in the file.
    options.Append = 1;
    // Nothing added means nothing to write, so the outcome reports no write and four meters
    // skipped.
    EXPECT_EQ(save(line), (SaveOutcome{false, 0, 4, 0}));
    // Byte-for-byte equal: the file was not rewritten, not even in the same content with another
    // layout.
    EXPECT_EQ(read_whole_file(options.File_Name).value(), first);
    EXPECT_EQ(editor_nodes().size(), 4u);
}

// ---------------------------------------------------------------- where it is written

struct TargetCase {
    const char* name;
    // Called with the network's path before saving; a lambda that makes nothing leaves the path
    // absent.
    std::function<void(const fs::path&)> make; // makes what has the file's name
    // The text after "Cannot write "<path>": " that the refusal must carry.
    const char* reason;                        // nothing for a file that can take the network
};

void PrintTo(const TargetCase& c, std::ostream* out) { *out << c.name; }

class SaveTarget : public SavedNetwork, public testing::WithParamInterface<TargetCase> {};

TEST_P(SaveTarget, IsAbsentOrARegularFile)
{
    GetParam().make(options.File_Name);
    const auto problem = Save_Target_Problem(options.File_Name);
    // Called directly rather than through the fixture's save, which would count every refusal as a
    // failure.
    const auto saved = Save_XML_Conf_Wired({kMeter5}, options, false);
    if (GetParam().reason == nullptr) {
        // problem is dereferenced only in the failure message, which gtest builds only when
        // problem holds a value.
        EXPECT_FALSE(problem) << *problem;
        ASSERT_TRUE(saved) << saved.error();
        EXPECT_TRUE(saved->written);
        return;
    }
    const std::string expected =
        "Cannot write \"" + options.File_Name.string() + "\": " + GetParam().reason;
    // The check alone and the save itself must refuse with the same text.
    EXPECT_EQ(problem, expected);
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error(), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, SaveTarget, testing::Values(
    TargetCase{"Absent", [](const fs::path&) {}, nullptr},
    TargetCase{"RegularFile", [](const fs::path& f) { ASSERT_TRUE(write_file_safely(f, "<old/>")); }, nullptr},
    TargetCase{"LinkToARegularFile",
               [](const fs::path& f) {
                   ASSERT_TRUE(write_file_safely(f.parent_path() / "real.xml", "<old/>"));
                   // A relative link, resolved against the link's own folder, so it points at
                   // real.xml in the test folder; the target is written first so the link is not
                   // left dangling.
                   fs::create_symlink("real.xml", f);
               },
               nullptr},
    TargetCase{"Folder", [](const fs::path& f) { fs::create_directories(f); }, "it is a folder, not a file"},
    // Nobody reads the FIFO: writing to it would wait for ever.
    TargetCase{"Fifo", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
               "it is a FIFO, not a regular file"},
    TargetCase{"LinkToADevice", [](const fs::path& f) { fs::create_symlink("/dev/null", f); },
               "it is a device, not a regular file"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tessaril
