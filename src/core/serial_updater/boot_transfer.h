#pragma once
// The boot-loader engine: one transfer (read, write, erase, kind-code read) moved
// forward a piece at a time over a BytePort. Each step sends a frame or looks at
// the reply once and says how long to let pass before the next step. The worker
// owns the clock, the files and cancelling; tests drive whole transfers in
// virtual time.

#include "core/serial_updater/boot_exchange.h"
#include "core/serial_updater/boot_protocol.h"
#include "core/serial_updater/byte_port.h"

#include <chrono>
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

// A device silent this long in a row ends any transfer: one acknowledgement wait,
// a little longer than a kind-code read takes to give up on a silent device, so
// a write to a device that stopped answering ends as soon as a read would.
inline constexpr std::chrono::milliseconds kSilenceLimit = kAcknowledgementSilentPolls * kPollInterval;

// Why a transfer ended early: the step ("writing program memory at 0x004080") and the reason.
struct TransferError {
    std::string step;
    std::string reason;

    bool operator==(const TransferError&) const = default;
};

// Where a transfer stands, as the progress bar and the diagnostics show it.
struct TransferProgress {
    Operation stato = Operation::Idle;
    std::uint32_t indice_memoria_start = 0;
    std::uint32_t indice_memoria_end = 0;
    std::uint32_t indice_memoria = 0; // the next address to transfer
    int nciclo = 0;                   // frames completed
    bool ErrorLastCommand = false;    // a frame of this transfer failed

    bool operator==(const TransferProgress&) const = default;
};

class BootTransfer {
public:
    // Reads the blocks at start, start + 128, ... up to `end` into received().
    static BootTransfer read(MemoryType memory, std::uint32_t start, std::uint32_t end);
    // Writes `data` in blocks from `start` up to `end`; the last block is zero-filled.
    static BootTransfer write(MemoryType memory, std::uint32_t start, std::uint32_t end,
                              std::string data);
    // Erases the external memory.
    static BootTransfer erase();
    // Reads the device kind code, repeating a failed read up to kFailuresInARow times.
    static BootTransfer kind_read();

    // Sends the next frame or looks at the reply once. Returns how long to let pass
    // before the next step; nothing more is asked once finished().
    [[nodiscard]] std::chrono::milliseconds step(BytePort& port);
    // Ends the transfer at once with `reason` (a stop request, a port that failed).
    void stop(std::string reason);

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
    TransferProgress progress() const;
    // Why the transfer ended early; nothing while it runs or when it succeeded.
    const std::optional<TransferError>& error() const { return error_; }
    // The bytes read so far.
    const std::string& received() const { return received_; }
    // The kind code read: -1 before the reply, 0 when nothing was received.
    std::int32_t kind_code() const { return kind_code_; }
    // What the transfer is doing now, for error messages: "writing program memory at 0x004080".
    std::string step_name() const;

private:
    enum class Phase { Send, AwaitAcknowledgement, AwaitReadReply, Settle };

    BootTransfer(Operation operation, MemoryType memory, std::uint32_t start, std::uint32_t end);

    bool reads() const { return operation_ == Operation::Read || operation_ == Operation::KindRead; }
    std::string next_frame() const;
    std::chrono::milliseconds send(BytePort& port);
    std::chrono::milliseconds await_acknowledgement(BytePort& port);
    std::chrono::milliseconds await_read_reply(BytePort& port);
    // Moves to the next block; finishes after the last.
    void block_done();
    // Counts a failed frame; gives up after kFailuresInARow (an erase at once).
    void block_failed(ExchangeFailure failure);
    void fail(std::string reason);

    Operation operation_;
    MemoryType memory_;
    std::uint32_t start_;
    std::uint32_t end_;
    std::uint32_t address_;
    Phase phase_ = Phase::Send;
    AcknowledgementWait acknowledgement_;
    ReadReplyWait read_reply_;
    std::string data_;
    std::string received_;
    int frames_ = 0;
    int failures_in_a_row_ = 0;
    std::chrono::milliseconds silence_{0}; // how long the device has not answered, in a row
    bool frame_failed_ = false;
    bool finished_ = false;
    std::optional<TransferError> error_;
    std::int32_t kind_code_ = -1;
};

} // namespace tessaril::boot
