/*
 * Turns a failed check into a catalogue message number plus a detail string holding what only the
 * failure knows: its number, the standard's name of a reject or abort reason, and the request it
 * ended.
 */
#include "core/bacnet/check_messages.h"

#include "core/bacnet/bacnet_numbers.h"

namespace tessaril::bacnet {
namespace {

// " (during WHAT)" when the failure names the request it ended.
std::string during(const CheckFailure& failure)
{
    // An empty detail gives an empty suffix; a detail of "ReadPropertyMultiple" gives "
    // (ReadPropertyMultiple)".
    return failure.detail.empty() ? std::string() : " (" + failure.detail + ")";
}

} // namespace

FailureMessage failure_message(const CheckFailure& failure)
{
    const auto n = std::to_string(failure.number);
    switch (failure.kind) {
    case CheckFailureKind::NoDevice: return {kMsgNoDevice, n};
    case CheckFailureKind::OtherDevice: return {kMsgOtherDevice, n};
    case CheckFailureKind::NoReply: return {kMsgNoReply, failure.detail + ", " + n + " attempts"};
    case CheckFailureKind::Rejected:
        return {kMsgRejected, n + " " + reject_reason_name(failure.number) + during(failure)};
    case CheckFailureKind::Aborted:
        return {kMsgAborted, n + " " + abort_reason_name(failure.number) + during(failure)};
    case CheckFailureKind::DeviceError:
        // For a device error the failure's number is the error class and its code the error code,
        // so class 2 and code 31 show as "2/31".
        return {kMsgDeviceError, n + "/" + std::to_string(failure.code) + during(failure)};
    case CheckFailureKind::Malformed: return {kMsgMalformed, failure.detail};
    case CheckFailureKind::TooManyObjects: return {kMsgTooManyObjects, n};
    case CheckFailureKind::Stopped: return {kMsgStopped, {}};
    case CheckFailureKind::SendFailed: return {kMsgSendFailed, failure.detail};
    }
    // Reached only when the kind holds a value outside the enumerators; it falls back to the
    // malformed message with whatever detail there is.
    return {kMsgMalformed, failure.detail};
}

} // namespace tessaril::bacnet
