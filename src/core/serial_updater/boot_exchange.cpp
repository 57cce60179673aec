/*
 * Sends one frame and judges its reply one look at a time. send_frame clears stale input and
 * queues the frame. Then an AcknowledgementWait or a ReadReplyWait is polled once per interval
 * until it returns a verdict. Each wait keeps its own counters, so each frame needs a fresh one.
 */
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
    }
    // Reached only for a value outside the three named failures.
    return "failure";
}

Exchange send_frame(BytePort& port, std::string_view frame)
{
    // Purging first means the wait that follows sees only bytes that answer this frame.
    port.purge();
    if (!port.send(frame))
        return std::unexpected(ExchangeFailure::NotSent);
    return {};
}

std::optional<Exchange> AcknowledgementWait::poll(BytePort& port)
{
    const auto waiting = port.waiting();
    // An empty input counts toward the 1100-poll silence limit, and arriving bytes do not reset
    // that count. previous_ starts at 0, so a reply is judged no earlier than the second look that
    // finds it the same size, or once 4096 characters wait.
    if (waiting == 0) {
        if (++silent_polls_ >= kAcknowledgementSilentPolls)
            return std::unexpected(ExchangeFailure::Silent);
    } else if (waiting == previous_ || waiting >= kLongestReply) {
        if (is_acknowledgement(port.take()))
            return Exchange{};
        return std::unexpected(ExchangeFailure::Refused);
    }
    previous_ = waiting;
    return std::nullopt;
}

std::optional<ReadOutcome> ReadReplyWait::poll(BytePort& port)
{
    if (port.waiting() > kReadReplyThreshold) {
        ReadOutcome outcome{decode_read_reply(port.take()), {}};
        port.take(); // whatever trails the reply is dropped
        if (!outcome.reply.good)
            outcome.status = std::unexpected(ExchangeFailure::Refused);
        return outcome;
    }
    // Only looks that found too little count toward the 50-poll limit.
    if (++polls_ >= kReadReplyPolls)
        return ReadOutcome{ReadReply{}, std::unexpected(ExchangeFailure::Silent)};
    return std::nullopt;
}

} // namespace tessaril::boot
