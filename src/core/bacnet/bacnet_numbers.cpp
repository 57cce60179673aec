/*
 * Turns Reject and Abort reason codes and object type numbers into their standard names, and tells
 * which object types have units. The reason tables are indexed directly by code. Type names and
 * unit-bearing types are found by linear search. Unknown values fall back to "reason N" or the
 * bare decimal number.
 */
#include "core/bacnet/bacnet_numbers.h"

#include <algorithm>
#include <array>
#include <span>

namespace tessaril::bacnet {
namespace {

// Indexed by reason code, so the order must match the codes: reject_reason::kInvalidTag (4) is
// "invalid-tag" and kUnrecognizedService (9) is "unrecognized-service".
constexpr std::array<std::string_view, 10> kRejectReasons = {
    "other",
    "buffer-overflow",
    "inconsistent-parameters",
    "invalid-parameter-data-type",
    "invalid-tag",
    "missing-required-parameter",
    "parameter-out-of-range",
    "too-many-arguments",
    "undefined-enumeration",
    "unrecognized-service",
};

// Indexed by reason code as well: kSegmentationNotSupported (4) and kApduTooLong (11) land on
// their names.
constexpr std::array<std::string_view, 12> kAbortReasons = {
    "other",
    "buffer-overflow",
    "invalid-apdu-in-this-state",
    "preempted-by-higher-priority-task",
    "segmentation-not-supported",
    "security-error",
    "insufficient-security",
    "window-size-out-of-range",
    "application-exceeded-reply-time",
    "out-of-resources",
    "tsm-timeout",
    "apdu-too-long",
};

struct TypeName {
    std::uint16_t type;
    std::string_view name;
};
// Only these types get a name; any other type prints as its number.
constexpr TypeName kTypeNames[] = {
    {object_type::kAnalogInput, "analog-input"},
    {object_type::kDevice, "device"},
    {object_type::kMultiStateOutput, "multi-state-output"},
    {object_type::kCharacterStringValue, "characterstring-value"},
    {object_type::kDateTimeValue, "datetime-value"},
    {object_type::kPositiveIntegerValue, "positive-integer-value"},
};

// Object types whose objects carry units.
constexpr std::uint16_t kTypesWithUnits[] = {object_type::kAnalogInput, object_type::kPositiveIntegerValue};

// Codes past the table fall back to text. For example, abort reason 12 in the 12-entry table gives
// "reason 12".
std::string reason_name(std::span<const std::string_view> names, std::uint32_t reason)
{
    if (reason < names.size())
        return std::string(names[reason]);
    return "reason " + std::to_string(reason);
}

} // namespace

std::string reject_reason_name(std::uint32_t reason)
{
    return reason_name(kRejectReasons, reason);
}

std::string abort_reason_name(std::uint32_t reason)
{
    return reason_name(kAbortReasons, reason);
}

std::string object_type_name(std::uint16_t type)
{
    // Searches by the projected type field, so the first entry with a matching number wins.
    const auto found = std::ranges::find(kTypeNames, type, &TypeName::type);
    return found == std::end(kTypeNames) ? std::to_string(type) : std::string(found->name);
}

bool has_units(std::uint16_t type)
{
    return std::ranges::find(kTypesWithUnits, type) != std::end(kTypesWithUnits);
}

} // namespace tessaril::bacnet
