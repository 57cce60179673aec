#pragma once
// The catalogue messages of the device check, by name, and the message that
// says why a check failed.

#include "core/bacnet/device_reading.h"

#include <string>

namespace tessaril::bacnet {

inline constexpr int kMsgCheckDevice = 2460;
inline constexpr int kMsgCheckSubtitle = 2461;
inline constexpr int kMsgAddress = 2462;
inline constexpr int kMsgPort = 2463;
inline constexpr int kMsgStart = 2464;
inline constexpr int kMsgStop = 2465;
inline constexpr int kMsgSaveReport = 2466;
inline constexpr int kMsgCannotCheckConfiguration = 2467;
inline constexpr int kMsgMstpRouter = 2468;
inline constexpr int kMsgColumnType = 2469;
inline constexpr int kMsgColumnInstance = 2470;
inline constexpr int kMsgColumnExpectedName = 2471;
inline constexpr int kMsgColumnDeviceName = 2472;
inline constexpr int kMsgColumnUnit = 2473;
inline constexpr int kMsgColumnPresentValue = 2474;
inline constexpr int kMsgColumnStatus = 2475;
inline constexpr int kMsgMatches = 2476;
inline constexpr int kMsgMissing = 2477;
inline constexpr int kMsgExtra = 2478;
inline constexpr int kMsgNameDiffers = 2479;
inline constexpr int kMsgUnitDiffers = 2480;
inline constexpr int kMsgNameAndUnitDiffer = 2481;
inline constexpr int kMsgFindingDevice = 2482;
inline constexpr int kMsgReadingObjectList = 2483;
inline constexpr int kMsgReadingObjects = 2484;
inline constexpr int kMsgAllMatch = 2485;
inline constexpr int kMsgSomeDiffer = 2486;
inline constexpr int kMsgDevice = 2487;
inline constexpr int kMsgDeviceNameDiffers = 2488;
inline constexpr int kMsgNoDevice = 2489;
inline constexpr int kMsgOtherDevice = 2490;
inline constexpr int kMsgNoReply = 2491;
inline constexpr int kMsgRejected = 2492;
inline constexpr int kMsgAborted = 2493;
inline constexpr int kMsgDeviceError = 2494;
inline constexpr int kMsgMalformed = 2495;
inline constexpr int kMsgTooManyObjects = 2496;
inline constexpr int kMsgStopped = 2497;
inline constexpr int kMsgSendFailed = 2498;
inline constexpr int kMsgBadAddress = 2499;

// A message as the catalogue's text followed by what only the failure knows
// (numbers, the standard's names of reasons, the request).
struct FailureMessage {
    int message = 0;
    std::string detail;
};

// Why the check failed, as a catalogue message and its detail.
FailureMessage failure_message(const CheckFailure& failure);

} // namespace tessaril::bacnet
