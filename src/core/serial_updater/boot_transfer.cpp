#include "core/serial_updater/boot_transfer.h"

#include "core/serial_updater/boot_memory_map.h"

#include <algorithm>
#include <cstdio>

namespace tessaril::boot {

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
    return BootTransfer(Operation::Erase, MemoryType::External, 0, 0);
}

BootTransfer BootTransfer::kind_read()
{
    return BootTransfer(Operation::KindRead, MemoryType::Program, kKindCodeAddress,
                        kKindCodeAddress);
}

void BootTransfer::step(BytePort& port)
{
    if (finished_)
        return;
    switch (operation_) {
    case Operation::Read:
        step_read(port);
        break;
    case Operation::Write:
        step_write(port);
        break;
    case Operation::Erase:
        step_erase(port);
        break;
    case Operation::KindRead:
        step_kind_read(port);
        break;
    case Operation::Idle:
    case Operation::Reset:
        finished_ = true;
        break;
    }
}

void BootTransfer::step_read(BytePort& port)
{
    auto sent = send_frame(port, command_frame(memory_, address_, Command::Read, kBlockSize));
    if (!sent)
        return block_failed(sent.error());
    const auto outcome = await_read_reply(port);
    if (!outcome.status) {
        block_failed(outcome.status.error());
        if (!finished_ && !port.pause(kReadRetryPause))
            fail(step_name() + ": stopped");
        return;
    }
    received_.append(reinterpret_cast<const char*>(outcome.reply.data.data()), outcome.reply.count);
    block_done();
}

void BootTransfer::step_write(BytePort& port)
{
    Block block{};
    const std::size_t offset = address_ - start_;
    if (offset < data_.size()) {
        const auto count = std::min(kBlockSize, data_.size() - offset);
        std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(offset), count, block.begin());
    }
    auto status = send_frame(port, write_frame(memory_, address_, block));
    if (status)
        status = await_acknowledgement(port);
    if (!status)
        return block_failed(status.error());
    block_done();
}

void BootTransfer::step_erase(BytePort& port)
{
    auto status = send_frame(port, command_frame(memory_, address_, Command::Erase, 0));
    if (status)
        status = await_acknowledgement(port);
    if (!status) {
        frame_failed_ = true;
        return fail(step_name() + ": " + std::string(describe(status.error())));
    }
    ++frames_;
    if (!port.pause(kEraseSettle))
        return fail(step_name() + ": stopped");
    finished_ = true;
}

void BootTransfer::step_kind_read(BytePort& port)
{
    // One attempt. The code is taken from whatever the reply decoded to, so a
    // device that sends nothing reads as 0.
    const auto sent = send_frame(port, command_frame(memory_, address_, Command::Read, kBlockSize));
    ReadOutcome outcome;
    if (sent)
        outcome = await_read_reply(port);
    else
        outcome.status = std::unexpected(sent.error());
    frame_failed_ = !outcome.status;
    const auto& d = outcome.reply.data;
    kind_code_ = static_cast<std::int32_t>(std::uint32_t{d[0]} << 24 | std::uint32_t{d[1]} << 16
                                           | std::uint32_t{d[2]} << 8 | d[3]);
    if (outcome.status)
        ++frames_;
    finished_ = true;
}

void BootTransfer::block_done()
{
    ++frames_;
    failures_in_a_row_ = 0;
    address_ += kBlockSize;
    if (address_ > end_)
        finished_ = true;
}

void BootTransfer::block_failed(ExchangeFailure failure)
{
    frame_failed_ = true;
    if (failure == ExchangeFailure::Stopped)
        return fail(step_name() + ": stopped");
    if (++failures_in_a_row_ >= kFailuresInARow)
        return fail(step_name() + ": " + std::string(describe(failure)) + ", "
                    + std::to_string(kFailuresInARow) + " times in a row");
}

void BootTransfer::fail(std::string why)
{
    error_ = std::move(why);
    finished_ = true;
}

std::string BootTransfer::step_name() const
{
    const char* verb = operation_ == Operation::Write   ? "writing"
                       : operation_ == Operation::Erase ? "erasing"
                                                        : "reading";
    const char* memory = memory_ == MemoryType::Program ? "program memory" : "external memory";
    char address[16];
    std::snprintf(address, sizeof address, "0x%06X", static_cast<unsigned>(address_));
    return std::string(verb) + " " + memory + " at " + address;
}

} // namespace tessaril::boot
