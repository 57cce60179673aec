#pragma once
// One frame and its reply over a BytePort: sending, waiting for an
// acknowledgement, waiting for a read reply.

#include "core/serial_updater/boot_protocol.h"
#include "core/serial_updater/byte_port.h"

#include <expected>
#include <string>
#include <string_view>

namespace tessaril::boot {

enum class ExchangeFailure {
    NotSent,  // the port refused the frame
    Silent,   // no (whole) reply in time
    Refused,  // a reply came, but not the one expected
    Stopped,  // the operation is being stopped
};

// A short text for `failure`, as used in error messages.
std::string_view describe(ExchangeFailure failure);

// Empties both queues of the port and sends `frame`.
std::expected<void, ExchangeFailure> send_frame(BytePort& port, std::string_view frame);

// Waits for the reply to a write or erase frame and checks it is an acknowledgement.
std::expected<void, ExchangeFailure> await_acknowledgement(BytePort& port);

// Waits for a read reply and decodes it; Refused when it does not hold a good block.
// The decoded bytes travel with the failure too, since the kind-code read keeps them.
struct ReadOutcome {
    ReadReply reply;
    std::expected<void, ExchangeFailure> status;
};
ReadOutcome await_read_reply(BytePort& port);

} // namespace tessaril::boot
