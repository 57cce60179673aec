// bank3.bin, bank1_ESP32.bin and bank2_ESP32.bin against small configurations.

#include "compiler_test_support.h"

#include "core/bank_image/bank_layout.h"
#include "core/bank_image/settings_layout.h"

#include <gtest/gtest.h>

namespace tessaril::compiler {
namespace {

using namespace testing_support;
using Bytes = std::vector<std::uint8_t>;

// Offsets inside bank3.bin; the object records start at 0 and are 16 bytes each, as record_field
// assumes.
constexpr std::size_t kRecords16 = 0;          // object records in bank3.bin
constexpr std::size_t kPool16 = 0x8000;        // name pool with 16-character names
constexpr std::size_t kPool32 = 0x4000;        // name pool with 32-character names
constexpr std::size_t kWired = 0x19000;        // wired node block in bank3.bin
constexpr std::size_t kWireless = 0x10800;     // wireless node block
// Wireless meter table, 32 bytes per meter as the wired_and_wireless test reads it.
constexpr std::size_t kWirelessTable = 0x18400;
// Settings block of 2048 bytes, whose last four bytes hold the byte sum of the first 2044.
constexpr std::size_t kSettings = 0x18800;
// Broadcast table, 12 bytes per row, 120 bytes for at most 10 rows.
constexpr std::size_t kBroadcast = 0x28780;

// Reads one field of the index-th 16-byte object record, little-endian at the field's offset and
// width.
std::uint64_t record_field(const Bytes& image, std::size_t index, const Field& field)
{
    return le(image, kRecords16 + index * 16 + field.offset, field.width);
}

// Names are stored as addresses; subtracting the region's base gives the file offset of the
// zero-terminated text. For example, 0x57801 - 0x4F800 = 0x8001, one past the start of the
// 16-character pool.
std::string record_name(const Bytes& image, std::size_t index, std::uint32_t region_address)
{
    const auto address = record_field(image, index, object_record::kNameAddress);
    return text_at(image, static_cast<std::size_t>(address - region_address));
}

TEST(NewerImages, EmptyConfigurationHoldsOnlyTheCommandObjectsAndTheBlockHeader)
{
    const auto result = built(fixture("empty"));
    const auto& bank3 = image(result, "bank3.bin");
    // The image ends with the 120-byte broadcast table: 0x28780 + 120 = 165880.
    ASSERT_EQ(bank3.size(), 165880u);

    const char* names[] = {"Dev1_ApReS", "Dev1_Addr", "Dev1_ExCom", "Dev1_ResCo"};
    std::uint32_t next_name = 0x57800 + 1; // pool byte 0 is the empty name
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Bytes 8 to 11 hold the name address little-endian; every name here lies below 0x60000,
        // so byte 10 is 0x05 and byte 11 is zero.
        EXPECT_EQ(bytes_at(bank3, i * 16, 16),
                  (Bytes{0, 0, 0, 0, 95, 0, 4, 1, static_cast<std::uint8_t>(next_name),
                         static_cast<std::uint8_t>(next_name >> 8), 0x05, 0, 0, 0, 0, 0}));
        EXPECT_EQ(text_at(bank3, next_name - 0x4F800), names[i]);
        next_name += static_cast<std::uint32_t>(std::string_view(names[i]).size() + 1);
    }
    EXPECT_EQ(bank3[kPool16], 0);
    // Unused record slots up to the pool stay zero, and so does everything after the last name up
    // to the wireless block.
    EXPECT_TRUE(all_zero(bank3, 4 * 16, kPool16));
    EXPECT_TRUE(all_zero(bank3, next_name - 0x4F800, kWireless));
    EXPECT_TRUE(all_zero(bank3, kWireless, kSettings)) << "wireless block and meter table";

    // 0x20, first node at B + 13, trailer at B + 13, zero; then the trailer.
    EXPECT_EQ(bytes_at(bank3, kWired, 13), (Bytes{0x20, 0x0D, 0x88, 0, 0, 0x0D, 0x88, 0, 0, 0, 0, 0, 0}));
    // A trailer with no nodes; everything after it up to the end of the image, broadcast table
    // included, is zero.
    EXPECT_EQ(bytes_at(bank3, kWired + 13, 10), (Bytes{3, 2, 100, 0, 0, 0, 100, 0, 0, 0}));
    EXPECT_TRUE(all_zero(bank3, kWired + 23, bank3.size()));
}

TEST(NewerImages, LongNamesHalveTheRecordSlotsAndMoveThePool)
{
    TempProject project;
    // Limit 1 selects 32-character names and their long command forms. The pool moves down to
    // 0x4000, which leaves 0x4000 / 16 = 1024 record slots before it instead of 2048.
    project.write("ParGen.xml", par_gen("<BACnet_Desc_Chars_Limit>1</BACnet_Desc_Chars_Limit>"));
    const auto result = built(project.path());
    const auto& bank3 = image(result, "bank3.bin");
    // 0x53801 - 0x4F800 = 0x4001, the first name after pool byte 0.
    EXPECT_EQ(record_field(bank3, 0, object_record::kNameAddress), 0x53801u);
    EXPECT_EQ(text_at(bank3, kPool32 + 1), "Device1_AppReset_SUBCODE");
    EXPECT_EQ(record_name(bank3, 3, 0x4F800), "Device1_Reset_Converter");
    EXPECT_TRUE(all_zero(bank3, 4 * 16, kPool32));
    // The 32-character pool also spans 0x8800 bytes, ending at 0xC800, and the rest up to the
    // wireless block at 0x10800 is zero.
    EXPECT_TRUE(all_zero(bank3, kPool32 + 0x8800, 0x10800));

    const auto& esp32 = image(result, "bank2_ESP32.bin");
    EXPECT_EQ(le(esp32, 8, 4), 0x314001u) << "ESP32 pool at 0x310000 + 0x4000";
}

TEST(NewerImages, DeviceInstanceNamesTheCommandObjects)
{
    struct Case {
        const char* limit;
        const char* names[4];
    };
    // The device instance follows the Dev or Device prefix chosen by the limit. The names are the
    // same in bank3.bin and in bank2_ESP32.bin, where they are addressed from 0x310000.
    const Case cases[] = {
        {"0", {"Dev1234_ApReS", "Dev1234_Addr", "Dev1234_ExCom", "Dev1234_ResCo"}},
        {"1",
         {"Device1234_AppReset_SUBCODE", "Device1234_Address", "Device1234_Execute_Command",
          "Device1234_Reset_Converter"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        TempProject project;
        project.write("ParGen.xml", par_gen(std::string("<BACnet_DEV_IDE>1234</BACnet_DEV_IDE>"
                                                        "<BACnet_Desc_Chars_Limit>")
                                            + c.limit + "</BACnet_Desc_Chars_Limit>"));
        const auto result = built(project.path());
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(record_name(image(result, "bank3.bin"), i, 0x4F800), c.names[i]);
            EXPECT_EQ(record_name(image(result, "bank2_ESP32.bin"), i, 0x310000), c.names[i]);
        }
    }
}

TEST(NewerImages, MeterNumberIsBigEndianAndPlainTextVifIsReversed)
{
    TempProject project;
    project.write("ParGen.xml", par_gen());
    // Node_ID_Type 1 selects secondary addressing by ID_Secondary.
    project.write("M_Bus.xml",
                  network(R"(<Nodo ID_Secondary="12345678" Node_ID_Type="1" Descrizione="M">)"
                          R"(<Variabile Enable="1" Desc="Text unit" Type="21" VIF_ASCII="ABC" Dim="2"/></Nodo>)"));
    const auto result = built(project.path());
    const auto& bank3 = image(result, "bank3.bin");
    const std::size_t node = kWired + 13;
    EXPECT_EQ(bank3[node], 1) << "secondary addressing";
    // 12345678 is 0x00BC614E, stored most significant byte first.
    EXPECT_EQ(bytes_at(bank3, node + 1, 4), (Bytes{0x00, 0xBC, 0x61, 0x4E}));
    const std::size_t variable = node + 23;
    const std::size_t vif = variable + 24;
    EXPECT_EQ(bank3[variable + 17], 3) << "Len_VIF_ASCII";
    // Addresses within the wired block are 0x8800 plus the offset from the block start. The three
    // VIF characters sit right after the 24-byte variable record, reversed.
    EXPECT_EQ(le(bank3, variable + 18, 4), 0x8800u + (vif - kWired));
    EXPECT_EQ(bytes_at(bank3, vif, 3), (Bytes{'C', 'B', 'A'}));
    EXPECT_EQ(le(bank3, kWired + 5, 4), 0x8800u + (vif + 3 - kWired)) << "trailer follows the VIF bytes";

    const auto& esp32 = image(result, "bank2_ESP32.bin");
    // In bank2_ESP32.bin the same block starts at file offset 0x10800, and its addresses are based
    // at 0x320800.
    EXPECT_EQ(le(esp32, 0x10800 + 13 + 23 + 18, 4), 0x320800u + 13 + 23 + 24);
}

TEST(NewerImages, BroadcastTableEncodingWhenBbmdIsOn)
{
    const auto result = built(fixture("boiler"));
    // Both images hold the same 24 bytes, two 12-byte rows, and the remaining eight row slots up
    // to 120 bytes stay zero.
    for (const auto& [file, offset] : {std::pair{"bank3.bin", kBroadcast}, {"bank2_ESP32.bin", 0x1FF80}}) {
        SCOPED_TRACE(file);
        const auto& bytes = image(result, file);
        EXPECT_EQ(bytes_at(bytes, offset, 24),
                  (Bytes{1, 0, 0xC0, 0xBA, 0x0A, 0x01, 0xA8, 0xC0, 0x00, 0xFF, 0xFF, 0xFF,
                         0, 0, 0xC1, 0xBA, 0x01, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, 0xFF}));
        EXPECT_TRUE(all_zero(bytes, offset + 24, offset + 120));
    }
}

TEST(NewerImages, BroadcastTableStaysZeroWithoutBbmdOrWithUnreadableValues)
{
    TempProject off;
    off.copy_from("boiler");
    // Only ParGen.xml is replaced, so the fixture's broadcast rows remain while BBMD is off.
    off.write("ParGen.xml", par_gen("<BACnet_EN_BBMD>0</BACnet_EN_BBMD>"));
    const auto off_result = built(off.path());
    EXPECT_TRUE(all_zero(image(off_result, "bank3.bin"), kBroadcast, kBroadcast + 120));

    TempProject odd;
    odd.write("ParGen.xml", par_gen("<BACnet_EN_BBMD>1</BACnet_EN_BBMD>"));
    // Of the first row only its first byte becomes 1; the unreadable address, mask and port leave
    // their bytes zero, and the empty second row stays zero.
    odd.write("BACnet_BDT.xml", R"(<BACnet_BDT><row Enable="y" IP_Address="192.168.1.300" )"
                                R"(SubNet_Mask="255.255.255" Port="x"/><row/></BACnet_BDT>)");
    const auto odd_result = built(odd.path());
    const auto& bank3 = image(odd_result, "bank3.bin");
    EXPECT_EQ(bytes_at(bank3, kBroadcast, 12), (Bytes{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(all_zero(bank3, kBroadcast + 12, kBroadcast + 120));
}

TEST(NewerImages, SettingsBlockHoldsItsByteSum)
{
    TempProject five;
    five.write("ParGen.xml", par_gen("<BACnet_IP4>5</BACnet_IP4>"));
    TempProject six;
    six.write("ParGen.xml", par_gen("<BACnet_IP4>6</BACnet_IP4>"));
    const auto a = built(five.path());
    const auto b = built(six.path());
    // Sums bytes 0 to 2043 of a settings block, the part covered by the stored sum.
    const auto sum_of = [](const Bytes& block) {
        std::uint32_t sum = 0;
        for (std::size_t i = 0; i < 2044; ++i)
            sum += block[i];
        return sum;
    };
    for (const auto* result : {&a, &b}) {
        const auto& esp32 = image(*result, "bank1_ESP32.bin");
        EXPECT_EQ(le(esp32, 2044, 4), sum_of(esp32));
        const Bytes block = bytes_at(image(*result, "bank3.bin"), kSettings, 2048);
        EXPECT_EQ(le(block, 2044, 4), sum_of(block));
    }
    // Raising IP4 from 5 to 6 changes one settings byte by one, so the stored sum grows by exactly
    // one.
    EXPECT_EQ(le(image(b, "bank3.bin"), kSettings + 2044, 4),
              le(image(a, "bank3.bin"), kSettings + 2044, 4) + 1);
}

TEST(NewerImages, FunctionFieldExchangesOneAndTwo)
{
    TempProject project;
    project.write("ParGen.xml", par_gen());
    std::string variables;
    // In the stored byte at offset 1 of each variable record, Fun_Field 1 and 2 swap places while
    // 0 and 3 pass through.
    for (const int fun : {0, 1, 2, 3})
        variables += R"(<Variabile Enable="1" Type="0" Dim="2" Fun_Field=")" + std::to_string(fun) + R"("/>)";
    project.write("M_Bus.xml", network("<Nodo>" + variables + "</Nodo>"));
    const auto project_result = built(project.path());
    const auto& bank3 = image(project_result, "bank3.bin");
    const std::uint8_t stored[] = {0, 2, 1, 3};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(bank3[kWired + 13 + 23 + i * 24 + 1], stored[i]) << "Fun_Field " << i;
}

TEST(NewerImages, CutAfterIsStoredAsFrames)
{
    struct Case {
        const char* attribute;
        std::uint8_t stored;
    };
    // The node keeps Cut_After plus one in a single byte, so 5 gives 6, 249 gives 250 and 255
    // wraps to 0; a missing or non-numeric value gives 250.
    const Case cases[] = {
        {R"(Cut_After="5")", 6}, {"", 250}, {R"(Cut_After="x")", 250}, {R"(Cut_After="249")", 250},
        {R"(Cut_After="255")", 0},
    };
    TempProject project;
    project.write("ParGen.xml", par_gen());
    std::string nodes;
    for (const auto& c : cases)
        nodes += std::string("<Nodo ") + c.attribute + R"(><Variabile Enable="1"/></Nodo>)";
    project.write("M_Bus.xml", network(nodes));
    const auto project_result = built(project.path());
    const auto& bank3 = image(project_result, "bank3.bin");
    // Byte 22 of each 23-byte node record; the nodes follow the 13-byte header in file order.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(bank3[kWired + 13 + i * 23 + 22], cases[i].stored) << cases[i].attribute;
}

TEST(NewerImages, WiredMetersComeBeforeWirelessOnes)
{
    const auto result = built(fixture("wired_and_wireless"));
    const auto& bank3 = image(result, "bank3.bin");

    // Wired node records in file order A, B, C; their variables' data offsets.
    const std::uint32_t wired_ids[] = {1, 12345678, 3};
    // The expected value is the ID byte-swapped, because le reads little-endian what the image
    // stores most significant byte first.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(le(bank3, kWired + 13 + i * 23 + 1, 4),
                  ((wired_ids[i] & 0xFF) << 24) | ((wired_ids[i] & 0xFF00) << 8)
                      | ((wired_ids[i] >> 8) & 0xFF00) | (wired_ids[i] >> 24));
    // A's and B's values take 4 + 4 + 8 bytes, so C's node state lands at 16 and its Flow at 20.
    const std::size_t wired_vars = kWired + 13 + 3 * 23;
    const std::uint16_t wired_offsets[] = {0, 4, 8, 20}; // A Energy, B Volume, B Time, C Flow
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(le(bank3, wired_vars + i * 24 + 3, 2), wired_offsets[i]) << "wired variable " << i;
    EXPECT_EQ(bank3[kWired + 13 + 2 * 23 + 13], 129) << "C publishes its node state as an analog input";
    EXPECT_EQ(le(bank3, kWired + 13 + 2 * 23 + 14, 2), 16u) << "C's node state comes before its variable";

    // Wireless records: W1 then W2, addresses from the block start, no wired-only fields.
    EXPECT_EQ(bytes_at(bank3, kWireless, 23),
              (Bytes{0, 0x12, 0x34, 0x56, 0x78, 1, 0, 46, 0, 0, 0, 0, 0, 0, 24, 0, 0, 24, 0, 0, 0, 0, 0}));
    // W1 and W2 follow at 23 bytes each from the wireless block start. Their variables' data
    // offsets continue after the wired ones, so W1 Heat is at 24, just past C Flow's four bytes.
    EXPECT_EQ(le(bank3, kWireless + 2 * 23 + 3, 2), 24u) << "W1 Heat";
    EXPECT_EQ(le(bank3, kWireless + 2 * 23 + 24 + 3, 2), 28u) << "W2 Date";

    // Object table: within each group the wired meters' objects first.
    const char* order[] = {"A Energy", "B Volume", "NS_C", "C Flow", "W1 Heat", "B Time", "W2 Date"};
    for (std::size_t i = 0; i < std::size(order); ++i)
        EXPECT_EQ(record_name(bank3, i, 0x4F800), order[i]);
    EXPECT_EQ(bytes_at(bank3, kSettings + 640, 4), (Bytes{5, 0, 0, 0}));
    EXPECT_EQ(bytes_at(bank3, kSettings + 660, 4), (Bytes{2, 0, 0, 0}));
    EXPECT_EQ(record_field(bank3, 5, object_record::kSize), 8u) << "datetime values take 8 bytes";

    // Wireless meter table: keys only for the meter with its key enabled.
    Bytes first{0xD2, 0x04, 0x78, 0x56, 0x34, 0x12, 1, 7};
    for (std::uint8_t k = 1; k <= 16; ++k)
        first.push_back(k);
    first.insert(first.end(), {1, 0, 0, 0, 0, 0, 0, 0});
    // The first meter's 32-byte entry carries 16 key bytes, here 1 to 16. The second entry has no
    // key, and the table is zero from its ninth byte on.
    EXPECT_EQ(bytes_at(bank3, kWirelessTable, 32), first);
    EXPECT_EQ(bytes_at(bank3, kWirelessTable + 32, 8), (Bytes{99, 0, 7, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(all_zero(bank3, kWirelessTable + 40, kSettings));
}

TEST(NewerImages, VariableGroupsAndDataSizes)
{
    struct Case {
        const char* variable;
        std::uint32_t size; // data bytes taken; 0 with no object
        std::uint8_t group; // 0 none
    };
    // With Var_List_Type 0, the Type (and for Type 19 the VIFE) chooses the data size and the
    // group. A size of 0 means the variable gets no object and takes no data.
    const Case by_type[] = {
        {R"(Type="19" VIFE="0")", 0, 0},  {R"(Type="19" VIFE="131")", 4, 1},
        {R"(Type="19" VIFE="100")", 4, 3}, {R"(Type="19" VIFE="50")", 8, 2},
        {R"(Type="19" VIFE="147")", 0, 0}, {R"(Type="18")", 4, 1},
        {R"(Type="20")", 8, 2},            {R"(Type="25")", 4, 3},
        {R"(Type="26")", 0, 0},            {R"(Type="0" Dim="7" Length="12")", 12, 4},
    };
    // With Var_List_Type 1, BACnet_DataType chooses them instead, so Type 19 with VIFE 0, which
    // gives nothing above, takes four bytes in group 1.
    const Case by_position[] = {
        {R"(Type="19" VIFE="0" BACnet_DataType="0")", 4, 1},
        {R"(Type="0" BACnet_DataType="1")", 8, 2},
        {R"(Type="0" BACnet_DataType="2")", 4, 3},
        {R"(Type="0" BACnet_DataType="3")", 0, 0},
    };
    for (const auto& [list_type, cases] : {std::pair{"0", std::span<const Case>(by_type)},
                                           std::pair{"1", std::span<const Case>(by_position)}}) {
        TempProject project;
        project.write("ParGen.xml", par_gen());
        std::string variables;
        for (const auto& c : cases)
            variables += std::string(R"(<Variabile Enable="1" Desc="v" )") + c.variable + "/>";
        project.write("M_Bus.xml", network(std::string(R"(<Nodo Var_List_Type=")") + list_type + R"(">)"
                                           + variables + "</Nodo>"));
        const auto project_result = built(project.path());
    const auto& bank3 = image(project_result, "bank3.bin");
        std::uint32_t offset = 0;
        std::uint32_t groups[5] = {};
        for (std::size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(cases[i].variable);
            // Each variable's data offset is the sum of the sizes of the variables before it.
            EXPECT_EQ(le(bank3, kWired + 13 + 23 + i * 24 + 3, 2), offset);
            offset += cases[i].size;
            ++groups[cases[i].group];
        }
        // Group counts sit at 640 for group 1 and at 652 + 4g otherwise, that is 660, 664 and 668
        // for groups 2 to 4.
        for (int g = 1; g <= 4; ++g)
            EXPECT_EQ(le(bank3, kSettings + (g == 1 ? 640 : 652 + 4 * g), 4), groups[g]) << "group " << g;
    }
}

TEST(NewerImages, NodeStateAndIdentificationObjectsFollowTheirKind)
{
    struct Case {
        const char* node;
        std::uint8_t node_state;
        const char* group1_name; // first record
        std::uint32_t group1, group3;
    };
    // With NS_VarType 1, the node state is stored as 129, and NS_Meter comes ahead of the variable
    // in group 1. With NS_VarType 0, the node state is stored as 1 and counted in group 3. With
    // Node_State 0 and Ident_Num 1, group 3 still gets one record. In every case the variable's
    // data starts at 4.
    const Case cases[] = {
        {R"(Node_State="1" NS_VarType="1")", 129, "NS_Meter", 2, 0},
        {R"(Node_State="1" NS_VarType="0")", 1, "Volume", 1, 1},
        {R"(Node_State="0" NS_VarType="1" Ident_Num="1")", 0, "Volume", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node);
        TempProject project;
        project.write("ParGen.xml", par_gen());
        project.write("M_Bus.xml", network(std::string(R"(<Nodo Descrizione="Meter" )") + c.node
                                           + R"(><Variabile Enable="1" Desc="Volume" Type="2"/></Nodo>)"));
        const auto project_result = built(project.path());
    const auto& bank3 = image(project_result, "bank3.bin");
        EXPECT_EQ(bank3[kWired + 13 + 13], c.node_state);
        EXPECT_EQ(record_name(bank3, 0, 0x4F800), c.group1_name);
        EXPECT_EQ(le(bank3, kSettings + 640, 4), c.group1);
        EXPECT_EQ(le(bank3, kSettings + 664, 4), c.group3);
        EXPECT_EQ(le(bank3, kWired + 13 + 23 + 3, 2), 4u) << "node value first, then the variable";
    }
}

TEST(NewerImages, NodeWithoutEnabledVariablesProducesNothing)
{
    TempProject project;
    project.write("ParGen.xml", par_gen());
    // Quiet has Node_State set but no variable whose Enable is 1 ("yes" does not count), so it
    // produces no node record, no object and no data.
    project.write("M_Bus.xml",
                  network(R"(<Nodo Descrizione="Quiet" Node_State="1"><Variabile Enable="0" Type="0"/>)"
                          R"(<Variabile Enable="yes" Type="0"/></Nodo>)"
                          R"(<Nodo Descrizione="Live"><Variabile Enable="1" Desc="X" Type="0"/></Nodo>)"));
    const auto project_result = built(project.path());
    const auto& bank3 = image(project_result, "bank3.bin");
    // Byte 5 of the trailer, which here follows one node and one variable, is the node count.
    EXPECT_EQ(bank3[kWired + 13 + 23 + 24 + 5], 1) << "one node record in the trailer count";
    EXPECT_EQ(record_name(bank3, 0, 0x4F800), "X");
    EXPECT_EQ(le(bank3, kWired + 13 + 23 + 3, 2), 0u);
}

TEST(NewerImages, NamesAreCutToTheLimit)
{
    const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
    // Limit 0 keeps 16 characters and limit 1 up to 32, so the twenty-character name is cut only
    // under limit 0.
    for (const auto& [limit, kept] : {std::pair{"0", std::size_t{16}}, {"1", std::size_t{20}}}) {
        TempProject project;
        project.write("ParGen.xml", par_gen(std::string("<BACnet_Desc_Chars_Limit>") + limit
                                            + "</BACnet_Desc_Chars_Limit>"));
        project.write("M_Bus.xml", network(R"(<Nodo><Variabile Enable="1" Type="0" Desc=")" + twenty
                                           + R"("/></Nodo>)"));
        const auto project_result = built(project.path());
    const auto& bank3 = image(project_result, "bank3.bin");
        const std::size_t pool = limit == std::string("0") ? kPool16 : kPool32;
        EXPECT_EQ(text_at(bank3, pool + 1), twenty.substr(0, kept));
        // The next record's name starts right after this one, so the address gap is kept + 1, that
        // is 17 or 21.
        EXPECT_EQ(record_field(bank3, 1, object_record::kNameAddress) - record_field(bank3, 0, object_record::kNameAddress),
                  kept + 1)
            << "the name and its zero byte";
    }
}

TEST(NewerImages, SettingsFieldsByMode)
{
    struct Case {
        const char* project; // fixture, or "" for no ParGen.xml
        const char* image;
        Field field;
        std::uint64_t value;
    };
    using namespace settings;
    // Each case reads one settings field, at kSettings in bank3.bin and at 0 in bank1_ESP32.bin,
    // compiled from no ParGen.xml, from boiler or from mstp_three_objects.
    const Case cases[] = {
        {"", "bank3.bin", kIpAddress, 0xCD02A8C0},  // 192.168.2.205
        {"", "bank3.bin", kGateway, 0xFFFFFFFF},
        {"", "bank3.bin", kMbusBaud, 2400},
        {"", "bank3.bin", kMbusParity, 0},
        {"", "bank3.bin", kNoSettingsFile, 1},
        {"", "bank3.bin", kFixedCField, 0},
        {"", "bank3.bin", kWirelessTableAddress, 0x67C00},
        {"", "bank1_ESP32.bin", kEsp32IpAddress, 0},
        {"boiler", "bank3.bin", kBacnetPort, 47808},
        {"boiler", "bank3.bin", kIpDeviceInstance, 47808},
        {"boiler", "bank3.bin", kBbmd, 1},
        {"boiler", "bank3.bin", kMbusBaud, 2400},
        {"boiler", "bank3.bin", kMbusParity, 2},
        {"boiler", "bank3.bin", kNoSettingsFile, 0},
        {"boiler", "bank3.bin", kFixedCField, 0x5B},
        {"boiler", "bank3.bin", kSerialBaud, 9600},
        {"boiler", "bank3.bin", kMstpDeviceInstance, 0},
        {"boiler", "bank3.bin", kBroadcastTableAddress, 0x77F80},
        {"boiler", "bank3.bin", kEsp32ObjectRegion, 0},
        {"boiler", "bank1_ESP32.bin", kEsp32ObjectRegion, 0x310000},
        {"boiler", "bank1_ESP32.bin", kEsp32WiredBlock, 0x320800},
        {"boiler", "bank1_ESP32.bin", kBroadcastTableAddress, 0x32FF80},
        {"boiler", "bank1_ESP32.bin", kEsp32IpAddress, 0x0500A8C0},
        {"boiler", "bank1_ESP32.bin", kEsp32Gateway, 0xFFFFFFFF},
        {"mstp_three_objects", "bank3.bin", kSerialBaud, 19200},
        {"mstp_three_objects", "bank3.bin", kMstpBaud, 19200},
        {"mstp_three_objects", "bank3.bin", kSerialParity, 2},
        {"mstp_three_objects", "bank3.bin", kMstpParity, 2},
        {"mstp_three_objects", "bank3.bin", kMstpMac, 17},
        {"mstp_three_objects", "bank3.bin", kMstpMaxMaster, 127},
        {"mstp_three_objects", "bank3.bin", kMstpMaxInfoFrames, 5},
        {"mstp_three_objects", "bank3.bin", kMstpDeviceInstance, 1234},
        {"mstp_three_objects", "bank3.bin", kMstpNetwork, 2001},
        {"mstp_three_objects", "bank3.bin", kBacnetPort, 0},
        {"mstp_three_objects", "bank3.bin", kIpDeviceInstance, 0},
        {"mstp_three_objects", "bank3.bin", kIpAddress, 0x0500A8C0}, // Eth2_ defaults
        {"mstp_three_objects", "bank3.bin", kMbusBaud, 9600},
        {"mstp_three_objects", "bank3.bin", kMbusParity, 1},
        {"mstp_three_objects", "bank3.bin", kFixedCField, 0xFB},
        {"mstp_three_objects", "bank3.bin", kMbusExtendedTimeout, 250},
        {"mstp_three_objects", "bank3.bin", kReset24h, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.project) + " " + c.image + " " + std::string(c.field.name));
        TempProject empty;
        // An empty project name compiles a temporary project that holds no files.
        const auto result = built(*c.project ? fixture(c.project) : empty.path());
        const auto& bytes = image(result, c.image);
        const std::size_t block = std::string_view(c.image) == "bank3.bin" ? kSettings : 0;
        EXPECT_EQ(le(bytes, block + c.field.offset, c.field.width), c.value);
    }
}

TEST(NewerImages, StationNameFollowsTheMode)
{
    const auto ip = built(fixture("boiler"));
    // The station name sits 1788 bytes into the settings block; the MS/TP fixture's 17-character
    // name is kept there in bank1_ESP32.bin.
    EXPECT_EQ(text_at(image(ip, "bank3.bin"), kSettings + 1788), "devicename1");
    const auto mstp = built(fixture("mstp_three_objects"));
    EXPECT_EQ(text_at(image(mstp, "bank1_ESP32.bin"), 1788), "seventeen_chars_x");
}

} // namespace
} // namespace tessaril::compiler
