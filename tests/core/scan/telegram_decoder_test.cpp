/*
 * Exercises the M-Bus telegram decoder with GoogleTest tables. Frame_Accepted judges a whole long
 * frame built by response_frame. Decode_Frame turns an accepted frame into a WiredSlaveList entry,
 * or extends the entry at a given index. Decode_Records walks the record bytes of the user data
 * into TVariable_MBus entries and returns whether the telegram was the last one; it takes the
 * index of the last byte it may read, so the tests pass the size minus one. Trova_Man and
 * BCD_Value, the helpers behind the fixed header and BCD fields, are checked on their own.
 */
#include "core/scan/telegram_decoder.h"

#include "mbus_frames.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace tessaril {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing_frames::response_frame;

// ---------------------------------------------------------------- frame acceptance

struct AcceptCase {
    const char* name;
    Bytes frame;
    bool accepted;
};

// GoogleTest calls this overload to print a parameter, so a failure names the case instead of
// dumping its bytes; the same pattern recurs for the other case structs.
void PrintTo(const AcceptCase& c, std::ostream* out) { *out << c.name; }

// The frame is taken by value, so each row edits its own copy and kGood stays intact for the rows
// after it; `at` must lie inside the frame.
Bytes changed(Bytes frame, std::size_t at, std::uint8_t value)
{
    frame[at] = value;
    return frame;
}

// One 32-bit volume record in an M-Bus long frame: 68, L, L, 68 at indices 0 to 3, then C, A and
// CI, and at the end the checksum and the 16 stop byte, which is why the rows below edit indices
// 0, 2, 3, size-2 and size-1.
const Bytes kGood = response_frame(5, 0x12345678, {0x04, 0x13, 0x39, 0x30, 0x00, 0x00});
// With no records the frame is 21 bytes: four start and length bytes, C, A and CI, the 12-byte
// fixed header, checksum and stop; a single 2F filler byte makes the smallest accepted frame.
const Bytes kShortest = response_frame(5, 0x12345678, {0x2F});         // 22 bytes
const Bytes kTooShort = response_frame(5, 0x12345678, {});            // 21 bytes

class FrameAcceptance : public testing::TestWithParam<AcceptCase> {};

TEST_P(FrameAcceptance, ChecksStartLengthFieldsChecksumStopAndSize)
{
    // Only the boolean is compared; each rejected row differs from kGood in one place, so a wrong
    // answer points at the rule that failed.
    EXPECT_EQ(Frame_Accepted(GetParam().frame), GetParam().accepted);
}

// length_fields_differ raises only the second L byte at index 2, and wrong_checksum raises the
// byte before the stop. other_ci sets the CI byte at index 6 to 73 and raises the checksum by one,
// so the only difference left from a valid frame is the CI value.
INSTANTIATE_TEST_SUITE_P(Table, FrameAcceptance, testing::Values(
    AcceptCase{"good", kGood, true},
    AcceptCase{"shortest", kShortest, true},
    AcceptCase{"twenty_one_bytes", kTooShort, false},
    AcceptCase{"first_start_byte", changed(kGood, 0, 0x10), false},
    AcceptCase{"second_start_byte", changed(kGood, 3, 0x10), false},
    AcceptCase{"length_fields_differ", changed(kGood, 2, kGood[2] + 1), false},
    AcceptCase{"wrong_checksum", changed(kGood, kGood.size() - 2, kGood[kGood.size() - 2] + 1), false},
    AcceptCase{"wrong_stop_byte", changed(kGood, kGood.size() - 1, 0x17), false},
    AcceptCase{"empty", Bytes{}, false},
    // The L field is not compared with the length, and the CI field is not checked.
    AcceptCase{"l_field_not_the_length", changed(changed(kGood, 1, 0x40), 2, 0x40), true},
    AcceptCase{"other_ci", changed(changed(kGood, 6, 0x73), kGood.size() - 2, kGood[kGood.size() - 2] + 1),
               true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- fixed header

TEST(DecodeFrame, NewSlaveTakesTheFixedHeader)
{
    // With std::nullopt as the index, Decode_Frame appends a new slave for the frame.
    WiredSlaveList slaves;
    // The trailing arguments give manufacturer 2C2D, version 1 and medium 4, which land unchanged
    // in Manufacture, Version and Medium.
    const auto frame = response_frame(5, 0x12345678, {0x04, 0x13, 0x39, 0x30, 0x00, 0x00},
                                      0x2C2D, 1, 4);
    const auto decoded = Decode_Frame(slaves, std::nullopt, frame);
    ASSERT_TRUE(decoded);
    // The returned index is the slave's place in the list, to be passed back with the frames that
    // follow.
    EXPECT_EQ(decoded->index, 0u);
    // The records end without a 1F byte, so no further telegram is announced.
    EXPECT_TRUE(decoded->last_telegram);
    ASSERT_EQ(slaves.size(), 1u);
    const auto& s = slaves[0];
    EXPECT_EQ(s.Primary_Addresss, 5);
    EXPECT_EQ(s.Secondary_Addresss, "12345678");
    EXPECT_EQ(s.Manufacture, 0x2C2D);
    // 2C2D split into 5-bit groups from bit 14 down gives 11, 1 and 13, which count from A as 1 to
    // give K, A and M.
    EXPECT_EQ(s.descManufacture, "KAM");
    EXPECT_EQ(s.Version, 1);
    EXPECT_EQ(s.Medium, 4);
    ASSERT_EQ(s.List_Var.size(), 1u);
    // DIF 04 is a 32-bit integer and VIF 13 is volume in 10^-3 m3, so 39 30 00 00, read least
    // significant byte first, is 12345 and shows as 12.345.
    EXPECT_EQ(s.List_Var[0].ValueStr, "12.345");
}

TEST(DecodeFrame, IdentificationNumberKeepsAtLeastTwoDigits)
{
    WiredSlaveList slaves;
    // Each call without an index appends, so the three slaves sit at 0, 1 and 2 in call order.
    ASSERT_TRUE(Decode_Frame(slaves, std::nullopt, response_frame(1, 0x00000012, {0x2F})));
    ASSERT_TRUE(Decode_Frame(slaves, std::nullopt, response_frame(1, 0x00000000, {0x2F})));
    ASSERT_TRUE(Decode_Frame(slaves, std::nullopt, response_frame(1, 0x99999999, {0x2F})));
    // The identification number is read as BCD, so hex 12 gives the text 12. Leading zeros are
    // dropped, but at least two digits remain, so zero gives 00, and 99999999 keeps all eight
    // digits.
    EXPECT_EQ(slaves[0].Secondary_Addresss, "12");
    EXPECT_EQ(slaves[1].Secondary_Addresss, "00");
    EXPECT_EQ(slaves[2].Secondary_Addresss, "99999999");
}

TEST(DecodeFrame, FurtherFrameJoinsTheSlaveAtTheIndex)
{
    WiredSlaveList slaves;
    // The trailing 1F says that more records follow in a further telegram, so last_telegram is
    // false.
    const auto first = Decode_Frame(slaves, std::nullopt,
                                    response_frame(7, 0x1, {0x01, 0x13, 0x01, 0x1F}));
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->last_telegram);
    // Passing first->index makes the second frame's records join slave 0 instead of adding a new
    // slave.
    const auto second = Decode_Frame(slaves, first->index,
                                     response_frame(7, 0x1, {0x01, 0x13, 0x02}));
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->last_telegram);
    ASSERT_EQ(slaves.size(), 1u);
    ASSERT_EQ(slaves[0].List_Var.size(), 2u);
    // Record 01 13 02 is 2 x 10^-3 m3.
    EXPECT_EQ(slaves[0].List_Var[1].ValueStr, "0.002");
}

TEST(DecodeFrame, RefusesFramesNotAcceptedAndUnknownIndexes)
{
    WiredSlaveList slaves;
    // A 21-byte frame fails acceptance, and index 0 names no slave in the empty list; neither call
    // may add an entry.
    EXPECT_FALSE(Decode_Frame(slaves, std::nullopt, kTooShort));
    EXPECT_FALSE(Decode_Frame(slaves, 0, kGood));
    EXPECT_TRUE(slaves.empty());
}

// ---------------------------------------------------------------- manufacturer letters

struct ManufacturerCase {
    std::int32_t code;
    const char* letters;
};

class TrovaMan : public testing::TestWithParam<ManufacturerCase> {};

TEST_P(TrovaMan, SplitsTheCodeIntoLetters)
{
    // Each 5-bit group becomes a letter, with 1 as A and 26 as Z: 6B5A splits into 26, 26, 26 for
    // ZZZ, and 1593 into 5, 12, 19 for ELS.
    EXPECT_EQ(Trova_Man(GetParam().code), GetParam().letters);
}

// 0421 has 1 in every group, the smallest code that yields a letter in each place.
INSTANTIATE_TEST_SUITE_P(Table, TrovaMan, testing::Values(
    ManufacturerCase{0x2C2D, "KAM"}, ManufacturerCase{0x0421, "AAA"},
    ManufacturerCase{0x6B5A, "ZZZ"}, ManufacturerCase{0x1593, "ELS"},
    // A zero last group lowers the second letter; two zero groups lower the first.
    ManufacturerCase{0x0420, "A??"}, ManufacturerCase{0x0400, "???"},
    ManufacturerCase{0, "???"}, ManufacturerCase{0xFFFF, "???"}));

// ---------------------------------------------------------------- BCD

struct BcdCase {
    Bytes data;
    std::size_t n;
    std::int64_t value;
};

class BcdValue : public testing::TestWithParam<BcdCase> {};

TEST_P(BcdValue, ReadsDigitsLeastSignificantByteFirst)
{
    // The byte count comes first, and bytes are read least significant first, so 78 56 34 12 gives
    // 12345678.
    EXPECT_EQ(BCD_Value(GetParam().n, GetParam().data), GetParam().value);
}

// F1 01 reads from the top as the digits 0, 1, F, 1; below the top nibble F counts 15, giving 100
// + 150 + 1 = 251. In 34 F2 the top F acts as the minus sign over 234.
INSTANTIATE_TEST_SUITE_P(Table, BcdValue, testing::Values(
    BcdCase{{0x78, 0x56, 0x34, 0x12}, 4, 12345678},
    BcdCase{{0x34, 0xF2}, 2, -234},
    BcdCase{{0x12, 0x00, 0x00, 0x00, 0x00, 0x00}, 6, 12},
    BcdCase{{0x99, 0x99, 0x99, 0x99, 0x99, 0x99}, 6, 999999999999},
    // Nibbles A to E count with their values; F only signs the top nibble.
    BcdCase{{0x0A}, 1, 10}, BcdCase{{0xFF}, 1, -15}, BcdCase{{0xF1, 0x01}, 2, 251},
    BcdCase{{0x12, 0x34}, 0, 0},
    // n past the data reads only the data.
    BcdCase{{0x21}, 4, 21}));

// ---------------------------------------------------------------- one record

struct RecordCase {
    const char* name;
    Bytes record;
    const char* data_field;
    const char* description;
    std::uint16_t type;
    std::int32_t vife_index;
    const char* value;
    // The defaults describe a plain record: no function bits, storage 0, tariff 0, unit 0 and no
    // plain-text unit, so most rows set only the first seven fields.
    const char* function = "Istantaneous value";
    std::int64_t storage = 0;
    std::uint16_t tariff = 0;
    std::uint16_t unit = 0;
    const char* vif_ascii = "";
};

void PrintTo(const RecordCase& c, std::ostream* out) { *out << c.name; }

class RecordDecoding : public testing::TestWithParam<RecordCase> {};

TEST_P(RecordDecoding, GivesTheFieldsOfTheRecord)
{
    const auto& c = GetParam();
    std::vector<TVariable_MBus> list;
    // Each row holds a single record and no 1F, so Decode_Records reports the last telegram and
    // keeps exactly one entry.
    EXPECT_TRUE(Decode_Records(list, c.record, static_cast<std::ptrdiff_t>(c.record.size()) - 1));
    ASSERT_EQ(list.size(), 1u);
    const auto& v = list[0];
    // The DIF's low nibble picks the field, as the rows show: 01 8-bit, 02 16-bit, 04 32-bit, 05
    // 32-bit real, 0A 4-digit BCD, 0D variable length. For 0D, LVAR C2 means positive BCD with 4
    // digits, D2 the same digits negative, and E2 two binary bytes.
    EXPECT_EQ(v.DataFieldStr, c.data_field);
    EXPECT_EQ(v.Desc_Type_Data, c.description);
    EXPECT_EQ(v.type_data, c.type);
    // fd_volts_scaled: VIF FD switches to the extension table, where 48 is volts in 10^-1, so E8
    // 03, which is 1000, shows as 100.
    EXPECT_EQ(v.Type_Data_Vife, c.vife_index);
    // date_g: 8F 2C is 2C8F. Bits 0-4 give day 15 and bits 8-11 month 12; bits 5-7 give 4, and
    // bits 12-15 above them give 2 x 8, so the year is 20. year_124 reaches 124 the same way from
    // F181.
    EXPECT_EQ(v.ValueStr, c.value);
    // error_state: DIF 31 sets both function bits and an 8-bit field, and VIF 5A is flow
    // temperature in 10^-1 °C, so the signed FF, -1, becomes -0.1.
    EXPECT_EQ(v.FunctionFieldStr, c.function);
    // storage_chain: DIF C4 contributes storage bit 1, DIFE 81 adds 1 shifted by 1, and DIFE 02
    // adds 2 shifted by 5, so 1 + 2 + 64 = 67.
    EXPECT_EQ(v.storage_number, c.storage);
    // tariff_dife: DIFE 10 has 01 in its tariff bits 4-5, giving tariff 1.
    EXPECT_EQ(v.tarif, c.tariff);
    // unit_dife: bit 6 of DIFE 40 is the subunit bit, giving device 1.
    EXPECT_EQ(v.device, c.unit);
    // plain_text_unit: VIF 7C is followed by the length 03 and the bytes e, g, a, which are stored
    // reversed as age; the data A0 05 then reads 1440.
    EXPECT_EQ(v.VIF_ASCII, c.vif_ascii);
}

// correction_factor: VIFE 73 scales by 10^(3-6), so 12345 x 10^-3 x 10^-3 = 0.012345. real: 00 00
// 20 41 is the IEEE 754 single 41200000, which is 10. manufacturer_vife_ends_the_chain: F2 still
// carries the extension bit, so 00 is consumed with it, and the BCD 13 39 00 00 00 00 reads 3913,
// times 10 Wh for VIF 84, giving 39130.
INSTANTIATE_TEST_SUITE_P(Table, RecordDecoding, testing::Values(
    RecordCase{"volume_32_bit", {0x04, 0x13, 0x39, 0x30, 0x00, 0x00},
               "32 Bit Integer", "Volume m3", 2, 0, "12.345"},
    RecordCase{"negative_bcd", {0x0A, 0x78, 0x34, 0xF2},
               "4 Digit BCD", "Fabrication No", 23, 0, "-234"},
    RecordCase{"tariff_dife", {0x84, 0x10, 0x03, 0x01, 0x00, 0x00, 0x00},
               "32 Bit Integer", "Energy Wh", 0, 0, "1", "Istantaneous value", 0, 1, 0},
    RecordCase{"unit_dife", {0x84, 0x40, 0x03, 0x01, 0x00, 0x00, 0x00},
               "32 Bit Integer", "Energy Wh", 0, 0, "1", "Istantaneous value", 0, 0, 1},
    RecordCase{"storage_chain", {0xC4, 0x81, 0x02, 0x13, 0x01, 0x00, 0x00, 0x00},
               "32 Bit Integer", "Volume m3", 2, 0, "0.001", "Istantaneous value", 67},
    RecordCase{"maximum_value", {0x12, 0x2B, 0x10, 0x27},
               "16 Bit Integer", "Power W", 6, 0, "10000", "Maximum value"},
    RecordCase{"error_state", {0x31, 0x5A, 0xFF},
               "8 Bit Integer", "Flow Temperature °C", 12, 0, "-0.1", "Value during error state"},
    RecordCase{"fd_error_flag", {0x01, 0xFD, 0x17, 0x05},
               "8 Bit Integer", "Error Flag (Binary)", 19, 18, "5"},
    RecordCase{"fd_volts_scaled", {0x02, 0xFD, 0x48, 0xE8, 0x03},
               "16 Bit Integer", "Electric Units Volts", 19, 38, "100"},
    RecordCase{"fd_reserved", {0x01, 0xFD, 0x76, 0x05},
               "8 Bit Integer", "Reserved", 19, 0, "5"},
    // The FD entry's index wins over the combinable one that follows.
    RecordCase{"fd_then_combinable", {0x02, 0xFD, 0xC8, 0x3B, 0xE8, 0x03},
               "16 Bit Integer",
               "Electric Units Volts - Accumulation Only if Positive Contributions (Forward Flow "
               "Contribution)", 19, 38, "100"},
    RecordCase{"fb_cum_max_power", {0x04, 0xFB, 0x78, 0x39, 0x30, 0x00, 0x00},
               "32 Bit Integer", "Cum. Max. of Active Power W", 19, 69, "12.345"},
    RecordCase{"fb_unscaled_text", {0x01, 0xFB, 0x21, 0x07},
               "8 Bit Integer", "Volume 0,1 Feet 3", 19, 55, "7"},
    RecordCase{"forward_flow", {0x04, 0x93, 0x3B, 0x39, 0x30, 0x00, 0x00},
               "32 Bit Integer",
               "Volume m3 - Accumulation Only if Positive Contributions (Forward Flow Contribution)",
               2, 95, "12.345"},
    RecordCase{"reserved_vife", {0x04, 0x83, 0x0A, 0x01, 0x00, 0x00, 0x00},
               "32 Bit Integer", "Energy Wh - Reserved", 0, 0, "1"},
    RecordCase{"first_indexed_vife_wins", {0x04, 0x93, 0x8A, 0xBB, 0x22, 0x39, 0x30, 0x00, 0x00},
               "32 Bit Integer",
               "Volume m3 - Reserved - Accumulation Only if Positive Contributions (Forward Flow "
               "Contribution) - Per Hour", 2, 95, "12.345"},
    RecordCase{"correction_factor", {0x04, 0x93, 0x73, 0x39, 0x30, 0x00, 0x00},
               "32 Bit Integer", "Volume m3 - Moltiplicative Correction Factor: 10^(-3)", 2, 103,
               "0.012345"},
    RecordCase{"phase_sub_code", {0x02, 0xAB, 0xFC, 0x01, 0x10, 0x27},
               "16 Bit Integer", "Power W - At Phase L1", 6, 0, "10000"},
    RecordCase{"manufacturer_vif_vifes_not_read", {0x01, 0xFF, 0x05, 0x07},
               "8 Bit Integer", "Manufacturer Specific", 65535, 0, "7"},
    // The VIFEs after a manufacturer-specific VIFE are the manufacturer's own: the
    // correction factor F2 and the record error 00 are not read.
    RecordCase{"manufacturer_vife_ends_the_chain",
               {0x0E, 0x84, 0xFF, 0xF2, 0x00, 0x13, 0x39, 0x00, 0x00, 0x00, 0x00},
               "12 Digit BCD",
               "Energy Wh - Next VIFEs and Data of This Block Are Manufacturer Specific", 0, 107,
               "39130"},
    RecordCase{"manufacturer_vife_after_fd", {0x02, 0xFD, 0xC8, 0xFF, 0x01, 0xD1, 0x08},
               "16 Bit Integer",
               "Electric Units Volts - Next VIFEs and Data of This Block Are Manufacturer Specific",
               19, 38, "225.7"},
    // A plain-text VIF names the unit; its data is a number like any other.
    RecordCase{"plain_text_unit", {0x02, 0x7C, 0x03, 0x65, 0x67, 0x61, 0xA0, 0x05},
               "16 Bit Integer", "Vif in following String", 21, 0, "1440", "Istantaneous value",
               0, 0, 0, "age"},
    RecordCase{"plain_text_unit_scaled", {0x02, 0xFC, 0x03, 'H', 'R', '%', 0x74, 0x34, 0x12},
               "16 Bit Integer", "Vif in following String - Moltiplicative Correction Factor: 10^(-2)",
               21, 103, "46.6", "Istantaneous value", 0, 0, 0, "%RH"},
    RecordCase{"date_g", {0x02, 0x6C, 0x8F, 0x2C},
               "16 Bit Integer", "Time Point Date (Type G)", 20, 0, "15/12/20"},
    RecordCase{"date_time_f", {0x04, 0x6D, 0x1E, 0x0A, 0x8F, 0x2C},
               "32 Bit Integer", "Time Point Date and Time (Type F)", 20, 0, "15/12/20 10:30"},
    RecordCase{"time_j", {0x03, 0x6D, 0x05, 0x1E, 0x0A},
               "24 Bit Integer", "Time Point Extended Time Point (Type J)", 20, 0, "10:30:05"},
    RecordCase{"date_time_i", {0x06, 0x6D, 0x05, 0x1E, 0x2A, 0x8F, 0x2C, 0x00},
               "48 Bit Integer", "Time Point Extended Date and Time Point (Type I)", 20, 0,
               "Monday 15/12/20 10:30:05"},
    RecordCase{"date_vif_other_field", {0x01, 0x6C, 0x07}, "8 Bit Integer", "", 20, 0, "7"},
    RecordCase{"vife_date_g", {0x02, 0x93, 0x6A, 0x8F, 0x2C},
               "16 Bit Integer", "Volume m3 - Date(/Time) of Begin of First", 2, 102, "15/12/20"},
    RecordCase{"year_124", {0x02, 0x6C, 0x81, 0xF1},
               "16 Bit Integer", "Time Point Date (Type G)", 20, 0, "01/01/124"},
    RecordCase{"real", {0x05, 0x2B, 0x00, 0x00, 0x20, 0x41},
               "32 Bit Real", "Power W", 6, 0, "10"},
    RecordCase{"int24_negative", {0x03, 0x13, 0xFF, 0xFF, 0xFF},
               "24 Bit Integer", "Volume m3", 2, 0, "-0.001"},
    RecordCase{"int48_negative", {0x06, 0x03, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
               "48 Bit Integer", "Energy Wh", 0, 0, "-2"},
    // 1234567890123445 x 10^-1: the tie in the 16th digit rounds away from zero.
    RecordCase{"int64_tie", {0x07, 0x15, 0xB5, 0xBA, 0x8A, 0x3C, 0xD5, 0x62, 0x04, 0x00},
               "64 Bit Integer", "Volume m3", 2, 0, "123456789012345"},
    RecordCase{"no_data", {0x00, 0x13}, "", "Volume m3", 2, 0, "0"},
    // A variable-length ASCII string is text whatever the VIF, last character first.
    RecordCase{"lvar_ascii", {0x0D, 0xFD, 0x0E, 0x05, '3', '.', '6', '.', '1'},
               "Variable Length - ASCII String with 5characters",
               "Metrology (Firmware) Version Number", 19, 9, "1.6.3"},
    RecordCase{"lvar_ascii_with_number_vif", {0x0D, 0x13, 0x03, 'C', 'B', 'A'},
               "Variable Length - ASCII String with 3characters", "Volume m3", 2, 0, "ABC"},
    RecordCase{"lvar_ascii_empty", {0x0D, 0x78, 0x00},
               "Variable Length - ASCII String with 0characters", "Fabrication No", 23, 0, ""},
    RecordCase{"lvar_positive_bcd", {0x0D, 0x78, 0xC2, 0x34, 0x12},
               "Variable Length - Positive BCD Number with 4 digits", "Fabrication No", 23, 0,
               "1234"},
    RecordCase{"lvar_negative_bcd", {0x0D, 0x78, 0xD2, 0x34, 0x12},
               "Variable Length - Negative BCD Number with 4 digits", "Fabrication No", 23, 0,
               "-1234"},
    RecordCase{"lvar_binary", {0x0D, 0x78, 0xE2, 0x34, 0x12},
               "Variable Length - Binary Number with 2 Bytes", "Fabrication No", 23, 0, "0"},
    RecordCase{"lvar_float", {0x0D, 0x78, 0xF1, 0x34},
               "Variable Length - Floating Point Number with 1 Bytes", "Fabrication No", 23, 0, "0"},
    RecordCase{"lvar_reserved", {0x0D, 0x78, 0xFC},
               "Variable Length - Reserved", "Fabrication No", 23, 0, "0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecordText, RawBytesAreKeptAsText)
{
    // Two records: C4, DIFEs 81 02, VIF 93, VIFEs BB 22 and data 39 30 00 00; then DIF 03, VIF 7C
    // with text length 03 and the bytes hwk, and data 01 02 03.
    const Bytes records{0xC4, 0x81, 0x02, 0x93, 0xBB, 0x22, 0x39, 0x30, 0x00, 0x00,
                        0x03, 0x7C, 0x03, 'h', 'w', 'k', 0x01, 0x02, 0x03};
    std::vector<TVariable_MBus> list;
    EXPECT_TRUE(Decode_Records(list, records, static_cast<std::ptrdiff_t>(records.size()) - 1));
    ASSERT_EQ(list.size(), 2u);
    // The DIF is kept as $ and two hex digits, the DIFE and VIFE chains as such tokens each
    // followed by a space, and totdati as the data bytes in received order without separators.
    EXPECT_EQ(list[0].DIF, "$C4");
    EXPECT_EQ(list[0].DIFE, "$81 $02 ");
    EXPECT_EQ(list[0].VIF, 0x93);
    EXPECT_EQ(list[0].VIFE, "$BB $22 ");
    EXPECT_EQ(list[0].totdati, "39300000");
    EXPECT_EQ(list[0].nbyte, 4);
    EXPECT_EQ(list[0].dimension, 4);
    EXPECT_FALSE(list[0].Is_BCD);
    // The plain-text bytes are reversed into kwh; they count as neither VIFEs nor data, so VIFE
    // stays empty and totdati holds only 01 02 03.
    EXPECT_EQ(list[1].VIF_ASCII, "kwh");
    EXPECT_EQ(list[1].type_data, 21);
    EXPECT_EQ(list[1].totdati, "010203");
    EXPECT_EQ(list[1].VIFE, "");
}

// ---------------------------------------------------------------- the record loop

struct LoopCase {
    const char* name;
    Bytes records;
    std::size_t kept;
    bool last_telegram;
};

void PrintTo(const LoopCase& c, std::ostream* out) { *out << c.name; }

class RecordLoop : public testing::TestWithParam<LoopCase> {};

TEST_P(RecordLoop, KeepsSkipsOrEndsByTheRecord)
{
    const auto& c = GetParam();
    std::vector<TVariable_MBus> list;
    // The records sit in a buffer of exactly their size, so a read past it is caught.
    auto buffer = std::make_unique<std::uint8_t[]>(c.records.size());
    std::copy(c.records.begin(), c.records.end(), buffer.get());
    const bool last = Decode_Records(list, {buffer.get(), c.records.size()},
                                     static_cast<std::ptrdiff_t>(c.records.size()) - 1);
    EXPECT_EQ(list.size(), c.kept);
    EXPECT_EQ(last, c.last_telegram);
}

// Builds head, then `count` copies of `byte`, then tail, so the chains below can be made one link
// under or over a limit.
Bytes repeated(Bytes head, std::uint8_t byte, std::size_t count, Bytes tail)
{
    head.insert(head.end(), count, byte);
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

const Bytes kRecord{0x01, 0x13, 0x05};

// 1F ends the loop with more telegrams to come, 0F ends it with the rest as manufacturer data, and
// 2F is skipped. ten_difes_kept is DIF 81, nine 80 DIFEs and a closing 00, ten DIFEs in all; one
// more drops the record and ends the loop, and the VIFE rows test the same limit with A2 links
// before 22. A record whose data or text runs past the end is dropped and ends the loop.
INSTANTIATE_TEST_SUITE_P(Table, RecordLoop, testing::Values(
    LoopCase{"more_records_follow", {0x01, 0x13, 0x05, 0x1F, 0x01, 0x13, 0x06}, 1, false},
    LoopCase{"manufacturer_data_to_the_end", {0x01, 0x13, 0x05, 0x0F, 0x01, 0x13, 0x06}, 1, true},
    LoopCase{"idle_filler_skipped", {0x01, 0x13, 0x05, 0x2F, 0x2F, 0x01, 0x13, 0x06}, 2, true},
    LoopCase{"special_with_extension_skipped", {0x8F, 0x00, 0x13, 0x01, 0x13, 0x06}, 1, true},
    LoopCase{"special_without_extension_ends", {0x3F, 0x13, 0x01, 0x13, 0x06}, 0, true},
    LoopCase{"selection_for_readout_ends", {0x01, 0x13, 0x05, 0x08, 0x13, 0x01, 0x13, 0x06}, 1, true},
    LoopCase{"any_vif_ends", {0x01, 0x13, 0x05, 0x01, 0x7E, 0x07, 0x01, 0x13, 0x06}, 1, true},
    LoopCase{"any_vif_with_extension_ends", {0x01, 0xFE, 0x00, 0x07}, 0, true},
    LoopCase{"reserved_lvar_reads_no_data", {0x0D, 0x13, 0xFC, 0x01, 0x13, 0x06}, 2, true},
    LoopCase{"ten_difes_kept", repeated({0x81}, 0x80, 9, {0x00, 0x13, 0x05}), 1, true},
    LoopCase{"eleven_difes_end", repeated({0x81}, 0x80, 10, {0x00, 0x13, 0x05}), 0, true},
    LoopCase{"ten_vifes_kept", repeated({0x01, 0x93}, 0xA2, 9, {0x22, 0x05}), 1, true},
    LoopCase{"eleven_vifes_end", repeated({0x01, 0x93}, 0xA2, 10, {0x22, 0x05}), 0, true},
    LoopCase{"endless_vife_chain", repeated({0x01, 0x93}, 0xFF, 40, {}), 0, true},
    LoopCase{"data_past_the_end", {0x01, 0x13, 0x05, 0x04, 0x13, 0x01, 0x02}, 1, true},
    LoopCase{"lvar_past_the_end", {0x01, 0x13, 0x05, 0x0D, 0x13, 0xBF, 0x41}, 1, true},
    LoopCase{"plain_text_past_the_end", {0x01, 0x7C, 0x09, 'k'}, 0, true},
    LoopCase{"dife_cut_off", {0x01, 0x13, 0x05, 0x81}, 1, true},
    LoopCase{"vif_cut_off", {0x01, 0x13, 0x05, 0x01}, 1, true},
    LoopCase{"empty", {}, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecordLoop, StopsAtTheLastIndexGiven)
{
    // Index 5 is the last byte of the second record, so the 99 at index 6 is never read; index 2
    // stops after the first record, and -1 reads nothing yet still reports the last telegram.
    const Bytes records{0x01, 0x13, 0x05, 0x01, 0x13, 0x06, 0x99};
    std::vector<TVariable_MBus> list;
    EXPECT_TRUE(Decode_Records(list, records, 5));
    EXPECT_EQ(list.size(), 2u);
    list.clear();
    EXPECT_TRUE(Decode_Records(list, records, 2));
    EXPECT_EQ(list.size(), 1u);
    list.clear();
    EXPECT_TRUE(Decode_Records(list, records, -1));
    EXPECT_TRUE(list.empty());
}

TEST(RecordLoop, EveryCutOfARealFrameEndsCleanly)
{
    // Eight records: a BCD fabrication number, a volume, a date, a stored volume, a date and time,
    // a 16-bit value and two FD records with 2-digit BCD data, followed by 0F and manufacturer
    // data.
    const Bytes records{0x0C, 0x78, 0x78, 0x03, 0x49, 0x11, 0x04, 0x13, 0x31, 0xD4, 0x00, 0x00,
                        0x42, 0x6C, 0x00, 0x00, 0x44, 0x13, 0x00, 0x00, 0x00, 0x00, 0x04, 0x6D,
                        0x0B, 0x0B, 0xCD, 0x13, 0x02, 0x27, 0x00, 0x00, 0x09, 0xFD, 0x0E, 0x02,
                        0x09, 0xFD, 0x0F, 0x06, 0x0F, 0x00, 0x01, 0x75, 0x13};
    std::size_t previous = 0;
    // The cut runs from 0 bytes to the whole frame. No prefix contains a 1F, so each call returns
    // true, and a cut inside a record drops only that record, so the count never falls as the cut
    // moves right.
    for (std::size_t size = 0; size <= records.size(); ++size) {
        auto buffer = std::make_unique<std::uint8_t[]>(size + 1);
        std::copy_n(records.begin(), size, buffer.get());
        std::vector<TVariable_MBus> list;
        EXPECT_TRUE(Decode_Records(list, {buffer.get(), size}, static_cast<std::ptrdiff_t>(size) - 1));
        EXPECT_GE(list.size(), previous) << "cut at " << size;
        previous = list.size();
    }
    EXPECT_EQ(previous, 8u);
}

} // namespace
} // namespace tessaril
