/*
 * Drives one transfer as a small state machine. step() sends the block at address_, then polls the
 * matching wait until it gives a verdict, and every verdict returns the phase to Send. block_done
 * advances by 128 and finishes past end_, while block_failed counts repeats and silence. fail
 * records the step and the reason. Each returned duration tells the caller how long to wait before
 * calling step() again.
 */
#include "core/serial_updater/boot_transfer.h"

#include "core/serial_updater/boot_memory_map.h"

#include <algorithm>
#include <cstdio>

namespace tessaril::boot {

using std::chrono::milliseconds;

BootTransfer::BootTransfer(Operation operation, MemoryType memory, std::uint32_t start,
                           std::uint32_t end)
    : operation_(operation), memory_(memory), start_(start), end_(end), address_(start)
{
}

BootTransfer BootTransfer::read(MemoryType memory, std::uint32_t start, std::uint32_t end)
{
    return BootTransfer(Operation::Read, memory, start, end);
}

BootTransfer BootTransfer::write(MemoryType memory, std::uint32_t start, std::uint32_t end,
                                 std::string data)
{
    BootTransfer transfer(Operation::Write, memory, start, end);
    transfer.data_ = std::move(data);
    return transfer;
}

BootTransfer BootTransfer::erase()
{
    // End 0 at address 0 makes the erase a single frame.
    return BootTransfer(Operation::Erase, MemoryType::External, 0, 0);
}

BootTransfer BootTransfer::kind_read()
{
    return BootTransfer(Operation::KindRead, MemoryType::Program, kKindCodeAddress,
                        kKindCodeAddress);
}

milliseconds BootTransfer::step(BytePort& port)
{
    if (finished_)
        return milliseconds(0);
    switch (phase_) {
    case Phase::Send:
        return send(port);
    case Phase::AwaitAcknowledgement:
        return await_acknowledgement(port);
    case Phase::AwaitReadReply:
        return await_read_reply(port);
    case Phase::Settle:
        // Settle is entered only after an acknowledged erase, and its pause was already returned,
        // so this step only finishes.
        finished_ = true;
        break;
    }
    return milliseconds(0);
}

void BootTransfer::stop(std::string reason)
{
    // A finished transfer keeps its result, so a late stop cannot overwrite a success or an
    // earlier error.
    if (!finished_)
        fail(std::move(reason));
}

TransferProgress BootTransfer::progress() const
{
    return {operation_, start_, end_, address_, frames_, frame_failed_};
}

std::string BootTransfer::next_frame() const
{
    if (reads())
        return command_frame(memory_, address_, Command::Read, kBlockSize);
    if (operation_ == Operation::Erase)
        return command_frame(memory_, address_, Command::Erase, 0);
    Block block{};
    // Blocks past the data are sent as zeros: with 300 bytes from 0x24000, the block at 0x24100
    // carries 44 bytes and 84 zeros.
    const std::size_t offset = address_ - start_;
    if (offset < data_.size()) {
        const auto count = std::min(kBlockSize, data_.size() - offset);
        std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(offset), count, block.begin());
    }
    return write_frame(memory_, address_, block);
}

milliseconds BootTransfer::send(BytePort& port)
{
    if (const auto sent = send_frame(port, next_frame()); !sent) {
        block_failed(sent.error());
        // Phase stays Send, so the same frame is sent again after one poll interval.
        return kPollInterval;
    }
    if (reads()) {
        // A fresh wait starts its poll counters at zero for this frame.
        read_reply_ = {};
        phase_ = Phase::AwaitReadReply;
        return await_read_reply(port); // a read reply is first looked for at once
    }
    acknowledgement_ = {};
    phase_ = Phase::AwaitAcknowledgement;
    return kPollInterval;
}

milliseconds BootTransfer::await_acknowledgement(BytePort& port)
{
    const auto verdict = acknowledgement_.poll(port);
    if (!verdict)
        return kPollInterval;
    // After any verdict, good or bad, the next step sends either the following frame or the same
    // one again.
    phase_ = Phase::Send;
    if (!*verdict) {
        block_failed(verdict->error());
        return milliseconds(0);
    }
    if (operation_ == Operation::Erase) {
        ++frames_;
        phase_ = Phase::Settle;
        return kEraseSettle;
    }
    block_done();
    return milliseconds(0);
}

milliseconds BootTransfer::await_read_reply(BytePort& port)
{
    const auto outcome = read_reply_.poll(port);
    if (!outcome)
        return kPollInterval;
    phase_ = Phase::Send;
    const auto& reply = outcome->reply;
    if (operation_ == Operation::KindRead) {
        // Taken from whatever the reply decoded to: 0 when nothing came.
        const auto& d = reply.data;
        // Decoded before the status check, so a kind code survives a failed read; a silent read
        // leaves the block zeroed, giving 0.
        kind_code_ = static_cast<std::int32_t>(std::uint32_t{d[0]} << 24 | std::uint32_t{d[1]} << 16
                                               | std::uint32_t{d[2]} << 8 | d[3]);
    }
    if (!outcome->status) {
        block_failed(outcome->status.error());
        return kReadRetryPause;
    }
    if (operation_ == Operation::Read)
        received_.append(reinterpret_cast<const char*>(reply.data.data()), reply.count);
    block_done();
    return milliseconds(0);
}

void BootTransfer::block_done()
{
    ++frames_;
    failures_in_a_row_ = 0;
    silence_ = milliseconds(0);
    address_ += kBlockSize;
    // For 0x4000 to 0x4100 the blocks are 0x4000, 0x4080 and 0x4100. Then 0x4180 passes end_,
    // finishing after 3 frames.
    if (address_ > end_)
        finished_ = true;
}

void BootTransfer::block_failed(ExchangeFailure failure)
{
    frame_failed_ = true;
    // An erase is never repeated: its first failure ends it.
    if (operation_ == Operation::Erase)
        return fail(std::string(describe(failure)));
    // A silent read adds 50 x 10 ms + 10 ms = 510 ms, and a silent acknowledgement adds 1100 x 10
    // ms = 11 s, which already reaches kSilenceLimit. So one silent write block ends the transfer,
    // while silent reads stop at the 20-in-a-row count, after 10.2 s.
    if (failure != ExchangeFailure::Silent)
        silence_ = milliseconds(0);
    else
        silence_ += reads() ? kReadReplyPolls * kPollInterval + kReadRetryPause
                            : kAcknowledgementSilentPolls * kPollInterval;
    if (silence_ >= kSilenceLimit)
        return fail(std::string(describe(failure)) + " for "
                    + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(silence_).count()) + " s");
    if (++failures_in_a_row_ >= kFailuresInARow)
        fail(std::string(describe(failure)) + ", " + std::to_string(kFailuresInARow) + " times in a row");
}

void BootTransfer::fail(std::string reason)
{
    // step_name() reads address_, which still points at the failed block.
    error_ = TransferError{step_name(), std::move(reason)};
    finished_ = true;
}

std::string BootTransfer::step_name() const
{
    if (operation_ == Operation::KindRead)
        return "reading the device kind code";
    const char* verb = operation_ == Operation::Write   ? "writing"
                       : operation_ == Operation::Erase ? "erasing"
                                                        : "reading";
    const char* memory = memory_ == MemoryType::Program ? "program memory" : "external memory";
    char address[16];
    // Always six digits: 0x4080 gives "0x004080".
    std::snprintf(address, sizeof address, "0x%06X", static_cast<unsigned>(address_));
    return std::string(verb) + " " + memory + " at " + address;
}

} // namespace tessaril::boot
