#include "core/serial_updater/boot_exchange.h"

namespace tessaril::boot {

std::string_view describe(ExchangeFailure failure)
{
    switch (failure) {
    case ExchangeFailure::NotSent:
        return "the port did not take the frame";
    case ExchangeFailure::Silent:
        return "no reply";
    case ExchangeFailure::Refused:
        return "bad reply";
    case ExchangeFailure::Stopped:
        return "stopped";
    }
    return "failure";
}

std::expected<void, ExchangeFailure> send_frame(BytePort& port, std::string_view frame)
{
    port.purge();
    if (!port.send(frame))
        return std::unexpected(ExchangeFailure::NotSent);
    return {};
}

std::expected<void, ExchangeFailure> await_acknowledgement(BytePort& port)
{
    // The reply is judged once it has stopped growing between two polls.
    int silent_polls = 0;
    std::size_t previous = 0;
    for (;;) {
        if (!port.pause(kPollInterval))
            return std::unexpected(ExchangeFailure::Stopped);
        const auto waiting = port.waiting();
        if (waiting == 0) {
            if (++silent_polls >= kAcknowledgementSilentPolls)
                return std::unexpected(ExchangeFailure::Silent);
        } else if (waiting == previous || waiting >= kLongestReply) {
            if (is_acknowledgement(port.take()))
                return {};
            return std::unexpected(ExchangeFailure::Refused);
        }
        previous = waiting;
    }
}

ReadOutcome await_read_reply(BytePort& port)
{
    ReadOutcome outcome;
    for (int polls = 0;;) {
        if (port.waiting() > kReadReplyThreshold) {
            outcome.reply = decode_read_reply(port.take());
            port.take(); // whatever trails the reply is dropped
            if (!outcome.reply.good)
                outcome.status = std::unexpected(ExchangeFailure::Refused);
            return outcome;
        }
        if (++polls >= kReadReplyPolls) {
            outcome.status = std::unexpected(ExchangeFailure::Silent);
            return outcome;
        }
        if (!port.pause(kPollInterval)) {
            outcome.status = std::unexpected(ExchangeFailure::Stopped);
            return outcome;
        }
    }
}

} // namespace tessaril::boot
