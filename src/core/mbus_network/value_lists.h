#pragma once
// The fixed lists that the index fields of TNodo and TVariabile point into,
// with the texts the network editor shows (never translated). Files and
// images carry list positions, not M-Bus codes.

#include <cstdint>
#include <span>
#include <string_view>

namespace tessaril {

// Type-of-data positions with a meaning of their own.
inline constexpr std::int32_t kTypeInVife = 19;     // "Type of  Data in VIFE": the VIFE gives the quantity
inline constexpr std::int32_t kTypeTimePoint = 20;  // "Time Point"
inline constexpr std::int32_t kTypeVifAscii = 21;   // "VIF is in ASCII": the unit is VIF_ASCII
inline constexpr std::int32_t kDimensionVariableLength = 7;

// BACnet data-type positions ("By Position" variables).
inline constexpr std::uint8_t kDataTypeAnalogInput = 0;
inline constexpr std::uint8_t kDataTypeDateTime = 1;
inline constexpr std::uint8_t kDataTypePositiveInteger = 2;
inline constexpr std::uint8_t kDataTypeString = 3;

inline constexpr std::uint8_t kPostOperationNone = 0;

// Cut_After holds the number of response frames read, minus one: 1 to 250 frames.
inline constexpr int kMaxCutAfterFrames = 250;

// "Energy (Wh)" ... "Bus Address": 26 entries.
std::span<const std::string_view> type_of_data_list();
// "Instantaneous Value", "Minimun Value", "Maximum Value", "Value During Error State".
std::span<const std::string_view> function_list();
// "8", "16", "32", "64", "24", "48", "32 Real", "Variable Length".
std::span<const std::string_view> dimension_list();
// "0" to "10".
std::span<const std::string_view> unit_list();
// "Analog Input", "DateTime", "Positive Integer", "String".
std::span<const std::string_view> bacnet_data_type_list();
// "None", then divisions and multiplications by powers of ten: 19 entries.
std::span<const std::string_view> post_operation_list();
// "Not Selected" ... "Premature end of record ": 126 entries.
std::span<const std::string_view> vife_list();

// Node lists: "Positive Integer", "Analog Input" (NS_VarType).
std::span<const std::string_view> node_state_kind_list();
// "None", "Type 1" (Swap_Ident).
std::span<const std::string_view> swap_ident_list();
// "By Type", "By Position" (Var_List_Type).
std::span<const std::string_view> var_list_type_list();

// The M-Bus function-field code of a function position and back: 1 and 2 exchanged.
std::int32_t function_field_code(std::int32_t function_position);

} // namespace tessaril
