#pragma once
// Byte layouts of the bank images: regions, records and blocks as tables of
// named offsets. Integers are little-endian unless a field says BigEndian; every
// byte no field covers is zero.

#include "core/bank_image/image_field.h"

#include <cstddef>
#include <cstdint>

namespace tessaril::compiler {

// A region of an image: where it sits in the file and in the converter's memory.
struct Region {
    std::string_view name;
    std::size_t offset;
    std::size_t length;
    std::uint32_t device_address;

    constexpr std::size_t end() const { return offset + length; }
};

// ---- Object region: object records, then the name pool, then zeros ----------

inline constexpr std::size_t kObjectRegionLength = 0x10800;
inline constexpr std::size_t kObjectRecordSize = 16;
inline constexpr std::size_t kObjectSlotsShortNames = 2048; // names of up to 16 characters
inline constexpr std::size_t kObjectSlotsLongNames = 1024;  // names of up to 32 characters
inline constexpr std::size_t kNamePoolLength = 0x8800;
inline constexpr std::size_t kShortNameLimit = 16;
inline constexpr std::size_t kLongNameLimit = 32;
inline constexpr std::size_t kCommandObjectCount = 4;

namespace object_record {
inline constexpr Field kDataOffset{"data_offset", 0, 4};
inline constexpr Field kUnit{"unit", 4, 2};
inline constexpr Field kSize{"size", 6, 1};
inline constexpr Field kCommandFlag{"command_flag", 7, 1};
inline constexpr Field kNameAddress{"name_address", 8, 4, FieldKind::Address};
inline constexpr Field kReserved{"reserved", 12, 4};
} // namespace object_record

// ---- Node blocks: node records, variable records, plain-text VIF bytes -------

namespace node_record {
inline constexpr std::size_t kSize = 23;
inline constexpr Field kIdType{"ID_Type", 0, 1};
inline constexpr Field kId{"ID", 1, 4, FieldKind::BigEndian};
inline constexpr Field kVariableCount{"Var_Count", 5, 2};
inline constexpr Field kFirstVariable{"Add", 7, 4, FieldKind::Address};
inline constexpr Field kSndNke{"SND_NKE", 11, 1};
inline constexpr Field kResetApp{"Reset_App", 12, 1};
inline constexpr Field kNodeState{"Node_State", 13, 1};
inline constexpr Field kNodeStateOffset{"Add_NS", 14, 2};
inline constexpr Field kIdentNum{"Ident_Num", 16, 1};
inline constexpr Field kIdentNumOffset{"Add_IN", 17, 2};
inline constexpr Field kBcdToIntIn{"BCDtoINT_IN", 19, 1};
inline constexpr Field kSwapIn{"Swap_IN", 20, 1};
inline constexpr Field kVarType{"Var_Type", 21, 1};
inline constexpr Field kCutAfter{"Cut_After", 22, 1};
inline constexpr Field kFields[] = {kIdType,    kId,       kVariableCount,   kFirstVariable,
                                    kSndNke,    kResetApp, kNodeState,       kNodeStateOffset,
                                    kIdentNum,  kIdentNumOffset, kBcdToIntIn, kSwapIn,
                                    kVarType,   kCutAfter};
} // namespace node_record

namespace variable_record {
inline constexpr std::size_t kSize = 24;
inline constexpr Field kTypeOfData{"Type_Of_Data", 0, 1};
inline constexpr Field kFunctionField{"Function_Field", 1, 1};
inline constexpr Field kDataField{"Data_Field", 2, 1};
inline constexpr Field kDataOffset{"Data_Offset", 3, 2};
inline constexpr Field kUnita{"Unita", 5, 1};
inline constexpr Field kStorageNum{"Storage_Num", 6, 4};
inline constexpr Field kTarif{"Tarif", 10, 4};
inline constexpr Field kVife{"VIFE", 14, 1};
inline constexpr Field kBcdToInt{"BCDtoINT", 15, 1};
inline constexpr Field kLength{"Length", 16, 1};
inline constexpr Field kLenVifAscii{"Len_VIF_ASCII", 17, 1};
inline constexpr Field kAddressVifAscii{"Address_VIF_ASCII", 18, 4, FieldKind::Address};
inline constexpr Field kPosition{"Position", 22, 1};
inline constexpr Field kPostOpe{"Post_Ope", 23, 1};
inline constexpr Field kFields[] = {kTypeOfData, kFunctionField, kDataField,  kDataOffset,
                                    kUnita,      kStorageNum,    kTarif,      kVife,
                                    kBcdToInt,   kLength,        kLenVifAscii, kAddressVifAscii,
                                    kPosition,   kPostOpe};
} // namespace variable_record

// The M-Bus data-field code stored for each `Dimension` list position; any
// other position gives kDataFieldOther.
inline constexpr std::uint8_t kDataFieldByDimension[] = {1, 2, 4, 7, 3, 6, 5, 13};
inline constexpr std::uint8_t kDataFieldOther = 2;

// Header of the wired node block of the newer images (addresses are base + offset).
namespace wired_header {
inline constexpr std::size_t kSize = 13;
inline constexpr Field kMarker{"marker", 0, 1};
inline constexpr Field kFirstNode{"first_node_address", 1, 4, FieldKind::Address};
inline constexpr Field kTrailer{"trailer_address", 5, 4, FieldKind::Address};
inline constexpr Field kReserved{"reserved", 9, 4};
inline constexpr std::uint8_t kMarkerValue = 0x20;
} // namespace wired_header

// Trailer of the wired node block of the newer images, written only when
// ParGen.xml exists.
namespace wired_trailer {
inline constexpr std::size_t kSize = 10;
inline constexpr Field kMeterBaud{"Meter_Baud", 0, 1};
inline constexpr Field kMeterPar{"Meter_Par", 1, 1};
inline constexpr Field kMeterReqDelay{"Meter_Req_Delay", 2, 2};
inline constexpr Field kNsErrorCode{"Meter_NS_Error_Code", 4, 1};
inline constexpr Field kNodeCount{"node_count", 5, 1};
inline constexpr Field kMeterReqDelay32{"Meter_Req_Delay_32", 6, 4};
inline constexpr Field kFields[] = {kMeterBaud,   kMeterPar,  kMeterReqDelay,
                                    kNsErrorCode, kNodeCount, kMeterReqDelay32};
} // namespace wired_trailer

// The largest node blocks the converter holds.
inline constexpr std::size_t kWiredBlockLimit = 0xF780;    // 63360 bytes
inline constexpr std::size_t kWirelessBlockLimit = 0x7C00; // 31744 bytes

// ---- Wireless meter table (bank3.bin) ----------------------------------------

inline constexpr std::size_t kWirelessMeterLimit = 32;
namespace wireless_entry {
inline constexpr std::size_t kSize = 32;
inline constexpr Field kManId{"wMBus_ManID", 0, 2};
inline constexpr Field kAddress{"wMBus_Add", 2, 4};
inline constexpr Field kVersion{"wMBus_Ver", 6, 1};
inline constexpr Field kDeviceType{"wMBus_DevType", 7, 1};
inline constexpr Field kKey{"wMBus_Key", 8, 16, FieldKind::Bytes};
inline constexpr Field kKeyEnabled{"wMBus_En_Key", 24, 1};
inline constexpr Field kReserved{"reserved", 25, 7, FieldKind::Bytes};
} // namespace wireless_entry

// ---- Broadcast table block ---------------------------------------------------

inline constexpr std::size_t kBroadcastEntryLimit = 10;
namespace broadcast_entry {
inline constexpr std::size_t kSize = 12;
inline constexpr Field kEnable{"Enable", 0, 1};
inline constexpr Field kReserved{"reserved", 1, 1};
inline constexpr Field kPort{"Port", 2, 2};
inline constexpr Field kIpAddress{"IP_Address", 4, 4};
inline constexpr Field kSubnetMask{"SubNet_Mask", 8, 4};
} // namespace broadcast_entry
inline constexpr std::size_t kBroadcastBlockLength = kBroadcastEntryLimit * broadcast_entry::kSize;

// ---- Settings block (bank3.bin and bank1_ESP32.bin) --------------------------

inline constexpr std::size_t kSettingsBlockLength = 0x800;
inline constexpr std::size_t kByteSumOffset = 2044;

// ---- bank3.bin (Q618 device) -------------------------------------------------

namespace bank3 {
inline constexpr Region kObjects{"objects", 0x00000, kObjectRegionLength, 0x4F800};
inline constexpr Region kWirelessBlock{"wireless_nodes", 0x10800, kWirelessBlockLimit, 0x60000};
inline constexpr Region kWirelessTable{"wireless_meters", 0x18400, 0x400, 0x67C00};
inline constexpr Region kSettings{"settings", 0x18800, kSettingsBlockLength, 0x68000};
inline constexpr Region kWiredBlock{"wired_nodes", 0x19000, kWiredBlockLimit, 0x68800};
inline constexpr Region kBroadcast{"broadcast_table", 0x28780, kBroadcastBlockLength, 0x77F80};
inline constexpr std::size_t kLength = 165880;
inline constexpr std::uint32_t kWiredBase = 0x8800; // added to every wired block address
} // namespace bank3

// ---- bank1_ESP32.bin (one settings block, device address 0x09000) and
// ---- bank2_ESP32.bin (ESP32 device) ----------------------------------------

namespace esp32 {
inline constexpr std::size_t kSettingsLength = kSettingsBlockLength;
inline constexpr Region kObjects{"objects", 0x00000, kObjectRegionLength, 0x310000};
inline constexpr Region kWiredBlock{"wired_nodes", 0x10800, kWiredBlockLimit, 0x320800};
inline constexpr Region kBroadcast{"broadcast_table", 0x1FF80, kBroadcastBlockLength, 0x32FF80};
inline constexpr std::size_t kLength = 131064;
inline constexpr std::uint32_t kWiredBase = 0x320800;
} // namespace esp32

// ---- First-generation bank1.bin and bank2.bin --------------------------------

namespace first_generation {
inline constexpr std::size_t kNodeBlockOffset = 2048; // after the legacy settings block
namespace header {
inline constexpr std::size_t kSize = 9;
inline constexpr Field kMarker{"marker", 2048, 1};
inline constexpr Field kFirstNode{"first_node_offset", 2049, 4, FieldKind::Address};
inline constexpr Field kTrailer{"trailer_offset", 2053, 4, FieldKind::Address};
} // namespace header
inline constexpr std::size_t kFirstNodeOffset = 2057;
namespace trailer {
inline constexpr std::size_t kSize = 6;
inline constexpr Field kMeterBaud{"Meter_Baud", 0, 1};
inline constexpr Field kMeterPar{"Meter_Par", 1, 1};
inline constexpr Field kMeterReqDelay{"Meter_Req_Delay", 2, 2};
inline constexpr Field kNsErrorCode{"Meter_NS_Error_Code", 4, 1};
inline constexpr Field kNodeCount{"node_count", 5, 1};
inline constexpr Field kFields[] = {kMeterBaud, kMeterPar, kMeterReqDelay, kNsErrorCode,
                                    kNodeCount};
} // namespace trailer
inline constexpr std::uint32_t kBank2Address = 0x60000;
inline constexpr std::size_t kBank2LengthShortNames = 0x10800;
inline constexpr std::size_t kBank2LengthLongNames = 0xC800;
} // namespace first_generation

// ---- MS/TP serial bank1.bin --------------------------------------------------

namespace mstp {
inline constexpr Field kFirstNode{"first_node_offset", 0, 4, FieldKind::Address};
inline constexpr Field kObjectTable{"object_table_offset", 4, 4, FieldKind::Address};
inline constexpr Field kSettingsTail{"settings_tail_offset", 8, 4, FieldKind::Address};
inline constexpr std::size_t kFirstNodeOffset = 12;
inline constexpr std::size_t kObjectTableAlignment = 4;
inline constexpr std::uint32_t kImageAddress = 0x124000; // name addresses are this + file offset
} // namespace mstp

// ---- Image file names --------------------------------------------------------

inline constexpr std::string_view kBank1File = "bank1.bin";
inline constexpr std::string_view kBank2File = "bank2.bin";
inline constexpr std::string_view kBank3File = "bank3.bin";
inline constexpr std::string_view kBank1Esp32File = "bank1_ESP32.bin";
inline constexpr std::string_view kBank2Esp32File = "bank2_ESP32.bin";

// Every name a bank image goes by, in the order messages list them.
inline constexpr std::string_view kBankFiles[] = {kBank1File, kBank2File, kBank3File, kBank1Esp32File,
                                                  kBank2Esp32File};

} // namespace tessaril::compiler
