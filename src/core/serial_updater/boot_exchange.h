#pragma once
// One frame and its reply over a BytePort: sending, then looking at the input once
// per poll interval until the reply is judged.

#include "core/serial_updater/boot_protocol.h"
#include "core/serial_updater/byte_port.h"

#include <expected>
#include <optional>
#include <string_view>

namespace tessaril::boot {

enum class ExchangeFailure {
    NotSent, // the port refused the frame
    Silent,  // no (whole) reply in time
    Refused, // a reply came, but not the one expected
};

// A short text for `failure`, as used in error messages.
std::string_view describe(ExchangeFailure failure);

using Exchange = std::expected<void, ExchangeFailure>;

// Empties both queues of the port and sends `frame`.
[[nodiscard]] Exchange send_frame(BytePort& port, std::string_view frame);

// The wait for the reply to a write or erase frame. The reply is judged once it
// has stopped growing between two looks; silence gives up after 11 s.
class AcknowledgementWait {
public:
    // Looks at the input once, a poll interval after the previous look (or the
    // sending); nothing while the reply is still to come.
    [[nodiscard]] std::optional<Exchange> poll(BytePort& port);

private:
    int silent_polls_ = 0;
    std::size_t previous_ = 0;
};

// A read reply decoded, with how the exchange went. The decoded bytes travel with
// a failure too, since the kind-code read keeps them.
struct ReadOutcome {
    ReadReply reply;
    Exchange status;
};

// The wait for a read reply: taken as soon as more than 257 characters are waiting,
// given up after 50 looks (about 500 ms).
class ReadReplyWait {
public:
    // Looks at the input once: right after the sending, then once per poll
    // interval; nothing while the reply is still to come.
    [[nodiscard]] std::optional<ReadOutcome> poll(BytePort& port);

private:
    int polls_ = 0;
};

} // namespace tessaril::boot
