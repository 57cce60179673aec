#pragma once
// The BACnet numbers the device check uses: object types, properties, services,
// and the reason codes of Reject and Abort with their names.

#include <cstdint>
#include <string>
#include <string_view>

namespace tessaril::bacnet {

namespace object_type {
inline constexpr std::uint16_t kAnalogInput = 0;
inline constexpr std::uint16_t kDevice = 8;
inline constexpr std::uint16_t kMultiStateOutput = 14;
inline constexpr std::uint16_t kCharacterStringValue = 40;
inline constexpr std::uint16_t kDateTimeValue = 44;
inline constexpr std::uint16_t kPositiveIntegerValue = 48;
} // namespace object_type

namespace property {
inline constexpr std::uint32_t kObjectIdentifier = 75;
inline constexpr std::uint32_t kObjectList = 76;
inline constexpr std::uint32_t kObjectName = 77;
inline constexpr std::uint32_t kObjectType = 79;
inline constexpr std::uint32_t kPresentValue = 85;
inline constexpr std::uint32_t kStatusFlags = 111;
inline constexpr std::uint32_t kUnits = 117;
} // namespace property

namespace service {
inline constexpr std::uint8_t kIAm = 0;       // unconfirmed
inline constexpr std::uint8_t kWhoIs = 8;     // unconfirmed
inline constexpr std::uint8_t kReadProperty = 12;
inline constexpr std::uint8_t kReadPropertyMultiple = 14;
} // namespace service

namespace reject_reason {
inline constexpr std::uint8_t kInvalidTag = 4;
inline constexpr std::uint8_t kUnrecognizedService = 9;
} // namespace reject_reason

namespace abort_reason {
inline constexpr std::uint8_t kBufferOverflow = 1;
inline constexpr std::uint8_t kSegmentationNotSupported = 4;
inline constexpr std::uint8_t kApduTooLong = 11;
} // namespace abort_reason

namespace error_class {
inline constexpr std::uint32_t kObject = 1;
inline constexpr std::uint32_t kProperty = 2;
} // namespace error_class

namespace error_code {
inline constexpr std::uint32_t kInvalidArrayIndex = 42;
inline constexpr std::uint32_t kUnknownObject = 31;
inline constexpr std::uint32_t kUnknownProperty = 32;
inline constexpr std::uint32_t kAbortApduTooLong = 123;
} // namespace error_code

// The segmentation a device supports, as an I-Am says it.
inline constexpr std::uint32_t kNoSegmentation = 3;

// The largest APDU a BACnet/IP device can take.
inline constexpr std::uint32_t kLargestApdu = 1476;

// The standard's name of a Reject reason ("unrecognized-service"), or "reason N".
std::string reject_reason_name(std::uint32_t reason);
// The standard's name of an Abort reason ("segmentation-not-supported"), or "reason N".
std::string abort_reason_name(std::uint32_t reason);
// The standard's name of an object type the converter publishes
// ("analog-input"), or its number.
std::string object_type_name(std::uint16_t type);
// Whether an object of `type` has a units property.
bool has_units(std::uint16_t type);

} // namespace tessaril::bacnet
