/*
 * Describes three settings areas as tables of named fields, each with an offset, a width in bytes
 * and, where given, a FieldKind. Each namespace pairs its fields with a kFixedValues list of
 * fields that always hold one value, and a kFields list sorted by offset. Many field names recur
 * across the three namespaces at different offsets and sometimes different widths, so a name alone
 * does not fix a position. FixedValue ties a field to its constant. Byte-filled fields take
 * separate per-byte constants instead.
 */
#pragma once
// Layouts of the settings blocks: the 2048-byte block of the newer images, the
// legacy block that opens the first-generation bank1.bin, and the settings tail
// of the MS/TP serial image. Each ends with a list of every field, in offset
// order, for the inspector.

#include "core/bank_image/image_field.h"

#include <cstdint>

namespace tessaril::compiler {

// A field that always holds the same value.
struct FixedValue {
    // The whole Field, so the value carries its offset and width with it.
    Field field;
    // Wide enough for any field of up to 8 bytes.
    std::uint64_t value;
};

// ---- Settings block of bank3.bin and bank1_ESP32.bin -------------------------
// "IP mode" is BACnet_Type 0, "MS/TP mode" BACnet_Type 1 or 2.

namespace settings {
// The arguments are name, offset and width in bytes, so fixed_0 covers bytes 0 to 3. A FieldKind
// is named only for octet, byte, address and text fields.
inline constexpr Field kFixed0{"fixed_0", 0, 4};
inline constexpr Field kFixed4{"fixed_4", 4, 4};
inline constexpr Field kSerialBaud{"serial_baud", 8, 4};     // IP mode 9600, MS/TP mode bit/s
inline constexpr Field kSerialParity{"serial_parity", 12, 4}; // IP mode 0, MS/TP mode index
// ip_address, subnet_mask and gateway occupy the consecutive bytes 40 to 51.
inline constexpr Field kIpAddress{"ip_address", 40, 4, FieldKind::Octets};
inline constexpr Field kSubnetMask{"subnet_mask", 44, 4, FieldKind::Octets};
inline constexpr Field kGateway{"gateway", 48, 4, FieldKind::Octets};
// fixed_52 to fixed_60 tile bytes 52 to 63 with widths 2, 2, 2, 1, 1 and 4.
inline constexpr Field kFixed52{"fixed_52", 52, 2};
inline constexpr Field kFixed54{"fixed_54", 54, 2};
inline constexpr Field kFixed56{"fixed_56", 56, 2};
inline constexpr Field kFixed58{"fixed_58", 58, 1};
inline constexpr Field kFixed59{"fixed_59", 59, 1};
inline constexpr Field kFixed60{"fixed_60", 60, 4};
inline constexpr Field kBacnetPort{"bacnet_ip_port", 76, 2};
inline constexpr Field kMstpBaud{"mstp_baud", 496, 4};
inline constexpr Field kMbusBaud{"mbus_baud", 508, 4};
inline constexpr Field kMstpParity{"mstp_parity", 520, 1};
inline constexpr Field kMbusParity{"mbus_parity", 523, 1};
inline constexpr Field kNoSettingsFile{"no_settings_file", 529, 1};
// Bytes kind: each byte takes kFixed532Byte, which is why this field is absent from kFixedValues.
inline constexpr Field kFixed532{"fixed_532", 532, 8, FieldKind::Bytes};
// Bytes kind filled from kFixed559Byte, likewise kept out of kFixedValues.
inline constexpr Field kFixed559{"fixed_559", 559, 4, FieldKind::Bytes};
inline constexpr Field kFixed570{"fixed_570", 570, 1};
inline constexpr Field kFixed590{"fixed_590", 590, 1};
inline constexpr Field kReset24h{"reset_24h", 594, 1};
inline constexpr Field kWirelessTableAddress{"wireless_table_address", 596, 4, FieldKind::Address};
inline constexpr Field kIpDeviceInstance{"ip_device_instance", 636, 4};
// The group counts are not contiguous: group1 stands at 640, then group2 to group4 lie back to
// back from 660 to 671.
inline constexpr Field kGroup1Count{"group1_count", 640, 4};
inline constexpr Field kGroup2Count{"group2_count", 660, 4};
inline constexpr Field kGroup3Count{"group3_count", 664, 4};
inline constexpr Field kGroup4Count{"group4_count", 668, 4};
// Also listed in kFixedValues with 4, so this count never varies.
inline constexpr Field kCommandCount{"command_object_count", 684, 4};
// MS/TP device data spans 712 to 721; byte 719, between max_info_frames and the 2-byte network,
// belongs to no field.
inline constexpr Field kMstpDeviceInstance{"mstp_device_instance", 712, 4};
inline constexpr Field kMstpMac{"mstp_mac_address", 716, 1};
inline constexpr Field kMstpMaxMaster{"mstp_max_master", 717, 1};
inline constexpr Field kMstpMaxInfoFrames{"mstp_max_info_frames", 718, 1};
inline constexpr Field kMstpNetwork{"mstp_network", 720, 2};
inline constexpr Field kFixedCField{"mbus_fixed_c_field", 728, 4};
inline constexpr Field kMbusExtendedTimeout{"mbus_extended_timeout", 872, 4};
// The ESP32 image adds its own addresses here and a second IP, mask and gateway set at 1628 to
// 1639, separate from the one at 40 to 51.
inline constexpr Field kEsp32ObjectRegion{"esp32_object_region_address", 1392, 4, FieldKind::Address};
inline constexpr Field kEsp32WiredBlock{"esp32_wired_block_address", 1396, 4, FieldKind::Address};
inline constexpr Field kEsp32IpAddress{"esp32_ip_address", 1628, 4, FieldKind::Octets};
inline constexpr Field kEsp32SubnetMask{"esp32_subnet_mask", 1632, 4, FieldKind::Octets};
inline constexpr Field kEsp32Gateway{"esp32_gateway", 1636, 4, FieldKind::Octets};
inline constexpr Field kBbmd{"bbmd", 1724, 4};
inline constexpr Field kBroadcastTableAddress{"broadcast_table_address", 1744, 4, FieldKind::Address};
// Thirty-two bytes, equal to kBACnetNameMaxLength in the communication settings.
inline constexpr Field kStationName{"station_name", 1788, 32, FieldKind::Text};
// 2044 + 4 = 2048, the block size, so every other field lies before this one.
inline constexpr Field kByteSum{"byte_sum", 2044, 4};

// One entry per constant integer field; the Bytes-kind fields at 532 and 559 take the per-byte
// constants below instead.
inline constexpr FixedValue kFixedValues[] = {
    {kFixed0, 125000}, {kFixed4, 125000}, {kFixed52, 10000}, {kFixed54, 10001},
    {kFixed56, 10001}, {kFixed58, 10},    {kFixed59, 32},    {kFixed60, 9600},
    {kFixed570, 0xBF}, {kFixed590, 1},    {kCommandCount, 4},
};
inline constexpr std::uint8_t kFixed532Byte = 8; // each of its 8 bytes
inline constexpr std::uint8_t kFixed559Byte = 1; // each of its 4 bytes
// These are values written into the bbmd and mbus_fixed_c_field fields, not fields of their own.
// The two C-field codes are named after the "0x5X" and "0x7X" list items of the communication
// settings.
inline constexpr std::uint32_t kBbmdEnabled = 0x1;
inline constexpr std::uint32_t kFixedCFieldEnabled = 0x80;
inline constexpr std::uint32_t kFixedCField7x = 0x7B;
inline constexpr std::uint32_t kFixedCField5x = 0x5B;

// Every field above, ascending from 0 to 2044. A new field must also be inserted here at its
// offset's place.
inline constexpr Field kFields[] = {
    kFixed0,        kFixed4,          kSerialBaud,        kSerialParity,        kIpAddress,
    kSubnetMask,    kGateway,         kFixed52,           kFixed54,             kFixed56,
    kFixed58,       kFixed59,         kFixed60,           kBacnetPort,          kMstpBaud,
    kMbusBaud,      kMstpParity,      kMbusParity,        kNoSettingsFile,      kFixed532,
    kFixed559,      kFixed570,        kFixed590,          kReset24h,            kWirelessTableAddress,
    kIpDeviceInstance, kGroup1Count,  kGroup2Count,       kGroup3Count,         kGroup4Count,
    kCommandCount,  kMstpDeviceInstance, kMstpMac,        kMstpMaxMaster,       kMstpMaxInfoFrames,
    kMstpNetwork,   kFixedCField,     kMbusExtendedTimeout, kEsp32ObjectRegion, kEsp32WiredBlock,
    kEsp32IpAddress, kEsp32SubnetMask, kEsp32Gateway,     kBbmd,                kBroadcastTableAddress,
    kStationName,   kByteSum,
};
} // namespace settings

// ---- Legacy settings block (first 2048 bytes of first-generation bank1.bin) --

namespace legacy_settings {
// Only fixed_0, ip_address, subnet_mask, gateway, fixed_52 to fixed_58 and byte_sum share offsets
// with the newer block. fixed_58 is 2 bytes here against 1 there.
inline constexpr Field kFixed0{"fixed_0", 0, 4};
inline constexpr Field kFixed12{"fixed_12", 12, 4};
inline constexpr Field kFixed16{"fixed_16", 16, 2};
inline constexpr Field kIpAddress{"ip_address", 40, 4, FieldKind::Octets};
inline constexpr Field kSubnetMask{"subnet_mask", 44, 4, FieldKind::Octets};
inline constexpr Field kGateway{"gateway", 48, 4, FieldKind::Octets};
inline constexpr Field kFixed52{"fixed_52", 52, 2};
inline constexpr Field kFixed54{"fixed_54", 54, 2};
inline constexpr Field kFixed56{"fixed_56", 56, 2};
inline constexpr Field kFixed58{"fixed_58", 58, 2};
inline constexpr Field kMbusBaud{"mbus_baud", 60, 4};
inline constexpr Field kFixed64{"fixed_64", 64, 2};
// Two bytes and named mbus_parity_code, unlike the 1-byte mbus_parity of the newer block.
inline constexpr Field kMbusParity{"mbus_parity_code", 66, 2};
// Spans 80 to 99. Offset 96 is 80 + 16, so station_name_17th_byte lies inside this field, and
// kStationNameFiller writes that same byte.
inline constexpr Field kStationName{"station_name", 80, 20, FieldKind::Text};
inline constexpr Field kStationName17th{"station_name_17th_byte", 96, 1};
inline constexpr Field kBacnetPort{"bacnet_ip_port", 104, 2};
// As in the newer block, group2 begins 20 bytes after group1 (152 - 132), and group2 to group4 lie
// back to back.
inline constexpr Field kGroup1Count{"group1_count", 132, 4};
inline constexpr Field kGroup2Count{"group2_count", 152, 4};
inline constexpr Field kGroup3Count{"group3_count", 156, 4};
inline constexpr Field kGroup4Count{"group4_count", 160, 4};
inline constexpr Field kDeviceInstance{"device_instance", 168, 4};
inline constexpr Field kCommandCount{"command_object_count", 296, 4};
inline constexpr Field kFixed333{"fixed_333", 333, 1};
inline constexpr Field kFixed334{"fixed_334", 334, 1};
inline constexpr Field kFixed336{"fixed_336", 336, 2};
// An Address field that kFixedValues sets to 0xFFFFFFFF, every bit of its four bytes set.
inline constexpr Field kFixed616{"fixed_616", 616, 4, FieldKind::Address};
inline constexpr Field kByteSum{"byte_sum", 2044, 4};

// Covers every fixed_ field of the legacy block, plus kCommandCount.
inline constexpr FixedValue kFixedValues[] = {
    {kFixed0, 250000},  {kFixed12, 9600},  {kFixed16, 8},         {kFixed52, 10000},
    {kFixed54, 10001},  {kFixed56, 10001}, {kFixed58, 32},        {kFixed64, 8},
    {kCommandCount, 4}, {kFixed333, 1},    {kFixed334, 1},        {kFixed336, 1},
    {kFixed616, 0xFFFFFFFF},
};
// The 17th station-name byte holds a blank unless the name reaches it.
inline constexpr std::uint8_t kStationNameFiller = 0x20;

// Ordered by start offset, so station_name (80) precedes station_name_17th_byte (96) although the
// name field spans it.
inline constexpr Field kFields[] = {
    kFixed0,      kFixed12,     kFixed16,     kIpAddress,   kSubnetMask,     kGateway,
    kFixed52,     kFixed54,     kFixed56,     kFixed58,     kMbusBaud,       kFixed64,
    kMbusParity,  kStationName, kStationName17th, kBacnetPort, kGroup1Count, kGroup2Count,
    kGroup3Count, kGroup4Count, kDeviceInstance, kCommandCount, kFixed333,   kFixed334,
    kFixed336,    kFixed616,    kByteSum,
};
} // namespace legacy_settings

// ---- Settings tail of the MS/TP serial bank1.bin (offsets from its start S) --

namespace mstp_tail {
// The fields below tile bytes 0 to 65 with no gap; object_count ends at 62 + 4 = 66.
inline constexpr std::size_t kSize = 66;
inline constexpr Field kNewHardware{"mstp_new_hardware", 0, 1};
inline constexpr Field kMstpBaudIndex{"mstp_baud_index", 1, 1};
inline constexpr Field kMstpParity{"mstp_parity", 2, 1};
inline constexpr Field kMstpMac{"mstp_mac_address", 3, 1};
// These four fields keep the names of the CommSettings members Meter_Baud, Meter_Par,
// Meter_Req_Delay and Meter_NS_Error_Code.
inline constexpr Field kMeterBaud{"Meter_Baud", 4, 1};
inline constexpr Field kMeterPar{"Meter_Par", 5, 1};
inline constexpr Field kMeterReqDelay{"Meter_Req_Delay", 6, 2};
inline constexpr Field kNodeCount{"node_count", 8, 1};
inline constexpr Field kNsErrorCode{"Meter_NS_Error_Code", 9, 1};
inline constexpr Field kGroup1Count{"group1_count", 10, 4};
// Sixteen bytes at 14 to 29 separate group1_count from the other three counts, which sit back to
// back at 30 to 41.
inline constexpr Field kReserved{"reserved", 14, 16, FieldKind::Bytes};
inline constexpr Field kGroup2Count{"group2_count", 30, 4};
inline constexpr Field kGroup3Count{"group3_count", 34, 4};
inline constexpr Field kGroup4Count{"group4_count", 38, 4};
// Sixteen bytes, 42 to 57.
inline constexpr Field kStationName{"station_name", 42, 16, FieldKind::Text};
inline constexpr Field kMstpMac32{"mstp_mac_address_32", 58, 4};
inline constexpr Field kObjectCount{"object_count", 62, 4};

// Same order as the tiling, from offset 0 to 62.
inline constexpr Field kFields[] = {
    kNewHardware, kMstpBaudIndex, kMstpParity,  kMstpMac,     kMeterBaud,   kMeterPar,
    kMeterReqDelay, kNodeCount,   kNsErrorCode, kGroup1Count, kReserved,    kGroup2Count,
    kGroup3Count, kGroup4Count,   kStationName, kMstpMac32,   kObjectCount,
};
} // namespace mstp_tail

} // namespace tessaril::compiler
