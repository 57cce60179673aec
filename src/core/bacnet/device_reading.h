#pragma once
// What the device check reads from a converter over BACnet/IP, and why a check
// could not be completed.

#include "core/bacnet/bacnet_tags.h"
#include "core/bacnet/bacnet_values.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tessaril::bacnet {

// One object of the device's object list with the properties read from it; a
// property the device would not give stays empty.
struct ObjectReading {
    ObjectId id;
    std::optional<std::string> name; // UTF-8
    std::optional<std::uint32_t> type;
    std::optional<std::uint32_t> units;
    std::vector<Value> present_value;
    std::optional<std::vector<bool>> status_flags;

    bool operator==(const ObjectReading&) const = default;
};

struct DeviceReading {
    std::uint32_t instance = 0;
    std::string name;
    std::vector<ObjectReading> objects; // in object-list order, without the device object
};

// Why a check ended without a reading.
enum class CheckFailureKind {
    NoDevice,       // no I-Am after every Who-Is
    OtherDevice,    // the address answers as another device instance (`number`)
    NoReply,        // a request went unanswered after every attempt
    Rejected,       // Reject, reason `number`
    Aborted,        // Abort, reason `number`
    DeviceError,    // Error, class `number`, code `code`
    Malformed,      // an answer that is not what was asked for (`detail`)
    TooManyObjects, // an object list of `number` entries, past the limit
    Stopped,        // the user stopped the check
    SendFailed,     // a request could not be sent (`detail`)
};

struct CheckFailure {
    CheckFailureKind kind = CheckFailureKind::NoDevice;
    std::uint32_t number = 0;
    std::uint32_t code = 0;
    std::string detail;

    bool operator==(const CheckFailure&) const = default;
};

// How a check ended: the reading, or why there is none.
struct CheckOutcome {
    std::optional<CheckFailure> failure;
    DeviceReading reading;
    std::size_t requests = 0; // datagrams sent, repeats included
};

} // namespace tessaril::bacnet
