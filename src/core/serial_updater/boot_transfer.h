#pragma once
// The boot-loader engine: one transfer (read, write, erase, kind-code read) moved
// forward one frame per step over a BytePort. The worker owns the loop, the files
// and cancelling; tests drive whole transfers in virtual time.

#include "core/serial_updater/boot_exchange.h"
#include "core/serial_updater/boot_protocol.h"
#include "core/serial_updater/byte_port.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tessaril::boot {

// The worker's `stato`: the operation in progress.
enum class Operation : int {
    Idle = 0,
    Erase = 4,
    Read = 5,
    Write = 6,
    Reset = 7,
    KindRead = 10,
};

// A block that fails this many times in a row ends its transfer with an error.
inline constexpr int kFailuresInARow = 20;

class BootTransfer {
public:
    // Reads the blocks at start, start + 128, ... up to `end` into received().
    static BootTransfer read(MemoryType memory, std::uint32_t start, std::uint32_t end);
    // Writes `data` in blocks from `start` up to `end`; the last block is zero-filled.
    static BootTransfer write(MemoryType memory, std::uint32_t start, std::uint32_t end,
                              std::string data);
    // Erases the external memory.
    static BootTransfer erase();
    // Reads the device kind code.
    static BootTransfer kind_read();

    // Exchanges one frame with the device and moves on or counts the failure.
    void step(BytePort& port);

    Operation operation() const { return operation_; }
    bool finished() const { return finished_; }
    std::uint32_t start() const { return start_; }
    std::uint32_t end() const { return end_; }
    // The next address to transfer.
    std::uint32_t address() const { return address_; }
    // Frames completed.
    int frames() const { return frames_; }
    // Whether any frame of this transfer failed (repeated or not).
    bool frame_failed() const { return frame_failed_; }
    // Why the transfer ended early; nothing while it runs or when it succeeded.
    const std::optional<std::string>& error() const { return error_; }
    // The bytes read so far.
    const std::string& received() const { return received_; }
    // The kind code read: -1 before the reply, 0 when nothing was received.
    std::int32_t kind_code() const { return kind_code_; }

private:
    BootTransfer(Operation operation, MemoryType memory, std::uint32_t start, std::uint32_t end);

    void step_read(BytePort& port);
    void step_write(BytePort& port);
    void step_erase(BytePort& port);
    void step_kind_read(BytePort& port);
    // Moves to the next block; finishes after the last.
    void block_done();
    // Counts a failed frame; gives up after kFailuresInARow.
    void block_failed(ExchangeFailure failure);
    void fail(std::string why);
    // "writing program memory at 0x004080": names the step for error messages.
    std::string step_name() const;

    Operation operation_;
    MemoryType memory_;
    std::uint32_t start_;
    std::uint32_t end_;
    std::uint32_t address_;
    std::string data_;
    std::string received_;
    int frames_ = 0;
    int failures_in_a_row_ = 0;
    bool frame_failed_ = false;
    bool finished_ = false;
    std::optional<std::string> error_;
    std::int32_t kind_code_ = -1;
};

} // namespace tessaril::boot
