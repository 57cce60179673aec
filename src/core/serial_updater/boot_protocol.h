#pragma once
// The boot loader's wire format: every frame is printable ASCII with numbers as
// upper-case hexadecimal digits, ended by a carriage return.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tessaril::boot {

// Bytes carried by one write frame or one read reply.
inline constexpr std::size_t kBlockSize = 128;
inline constexpr char kFrameEnd = '\r';

// Length of a command frame, its carriage return included.
inline constexpr std::size_t kCommandFrameLength = 15;
// Length of a write frame: 14 header characters, 256 data digits, 2 check digits, carriage return.
inline constexpr std::size_t kWriteFrameLength = 14 + 2 * kBlockSize + 2 + 1;

// An acknowledgement carries this text at its 4th to 7th characters.
inline constexpr std::string_view kAcknowledgement = "O.K.";
inline constexpr std::size_t kAcknowledgementOffset = 3;

// A read reply is taken as soon as more than this many characters are waiting.
inline constexpr std::size_t kReadReplyThreshold = 2 * kBlockSize + 1;

// Waiting for replies: the input is looked at every poll interval.
inline constexpr std::chrono::milliseconds kPollInterval{10};
// An acknowledgement is given up after this many polls that found nothing (11 s of silence).
inline constexpr int kAcknowledgementSilentPolls = 1100;
// A reply that keeps growing past this many characters is judged as it stands.
inline constexpr std::size_t kLongestReply = 4096;
// A read reply is given up after this many polls without a whole reply (about 500 ms).
inline constexpr int kReadReplyPolls = 50;
// Pause before asking again for a block whose read failed.
inline constexpr std::chrono::milliseconds kReadRetryPause{10};
// Pause after an erase, before the next operation.
inline constexpr std::chrono::milliseconds kEraseSettle{30};

enum class MemoryType : std::uint8_t {
    Program = 0,  // the processor's flash
    External = 1, // the external memory
};

enum class Command : std::uint8_t {
    Write = 0x02,
    Read = 0x03,
    Erase = 0x04,
};

using Block = std::array<std::uint8_t, kBlockSize>;

// The 15-character command frame: memory type, address, command, length, carriage return.
std::string command_frame(MemoryType memory, std::uint32_t address, Command command,
                          std::uint16_t length);

// The 273-character write frame of one block at `address`.
std::string write_frame(MemoryType memory, std::uint32_t address, std::span<const std::uint8_t, kBlockSize> data);

// The exclusive-or of `data`, the check value of write frames and read replies.
std::uint8_t block_check(std::span<const std::uint8_t> data);

// Whether `reply` acknowledges a write or erase frame.
[[nodiscard]] bool is_acknowledgement(std::string_view reply);

// A read reply decoded.
struct ReadReply {
    Block data{};          // the bytes decoded, zero beyond `count`
    std::size_t count = 0; // bytes decoded
    bool good = false;     // a whole block whose check value matches
};

// Decodes a read reply: data digit pairs (other characters skipped), then two check digits.
[[nodiscard]] ReadReply decode_read_reply(std::string_view reply);

} // namespace tessaril::boot
