/*
 * Builds the boot loader's ASCII frames and judges its replies. Command and write frames share a
 * 14-character hex header, and block data travels as digit pairs with an exclusive-or check. The
 * decoder rebuilds a block from a read reply and marks it good only when it is whole and its check
 * matches.
 */
#include "core/serial_updater/boot_protocol.h"

#include <optional>

namespace tessaril::boot {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void append_hex(std::string& out, std::uint32_t value, int digits)
{
    // Writes the most significant nibble first: 0x4000 with 6 digits gives "004000".
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out += kHexDigits[(value >> shift) & 0xF];
}

std::optional<std::uint8_t> hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<std::uint8_t>(c - '0');
    if (c >= 'A' && c <= 'F')
        return static_cast<std::uint8_t>(c - 'A' + 10);
    return std::nullopt;
}

// The 14 characters before the data or the carriage return.
std::string frame_header(MemoryType memory, std::uint32_t address, Command command,
                         std::uint16_t length)
{
    std::string out;
    // Reserving the write-frame length lets write_frame append its data digits to the header
    // without growing the string.
    out.reserve(kWriteFrameLength);
    append_hex(out, static_cast<std::uint8_t>(memory), 2);
    // Only 24 address bits fit the six digits.
    append_hex(out, address & 0xFFFFFF, 6);
    append_hex(out, static_cast<std::uint8_t>(command), 2);
    append_hex(out, length, 4);
    return out;
}

} // namespace

std::string command_frame(MemoryType memory, std::uint32_t address, Command command,
                          std::uint16_t length)
{
    // Program, 0x4000, Read, 128 gives "00004000030080" plus the carriage return, 15 characters.
    return frame_header(memory, address, command, length) + kFrameEnd;
}

std::uint8_t block_check(std::span<const std::uint8_t> data)
{
    std::uint8_t check = 0;
    for (const auto byte : data)
        check ^= byte;
    return check;
}

std::string write_frame(MemoryType memory, std::uint32_t address, std::span<const std::uint8_t, kBlockSize> data)
{
    auto out = frame_header(memory, address, Command::Write, kBlockSize);
    for (const auto byte : data)
        append_hex(out, byte, 2);
    append_hex(out, block_check(data), 2);
    out += kFrameEnd;
    return out;
}

bool is_acknowledgement(std::string_view reply)
{
    return reply.size() >= kAcknowledgementOffset + kAcknowledgement.size()
        && reply.substr(kAcknowledgementOffset, kAcknowledgement.size()) == kAcknowledgement;
}

ReadReply decode_read_reply(std::string_view reply)
{
    ReadReply result;
    if (reply.size() < 2)
        return result;
    // The last two characters are the check digits, and everything before them is scanned for
    // data; lower-case letters are skipped like any non-digit.
    const auto body = reply.substr(0, reply.size() - 2);
    std::uint8_t check = 0;
    std::optional<std::uint8_t> high;
    bool overflow = false;
    for (const char c : body) {
        const auto digit = hex_value(c);
        if (!digit)
            continue;
        // A digit waits for its partner, so an odd digit left at the end of the body is dropped.
        if (!high) {
            high = digit;
            continue;
        }
        const auto byte = static_cast<std::uint8_t>(*high << 4 | *digit);
        high.reset();
        if (result.count == kBlockSize) {
            overflow = true; // more data than one block: never written past the buffer
            continue;
        }
        result.data[result.count++] = byte;
        check ^= byte;
    }
    const auto check_high = hex_value(reply[reply.size() - 2]);
    const auto check_low = hex_value(reply[reply.size() - 1]);
    // Fewer than 128 bytes, non-hex check characters or a mismatched exclusive-or each leave good
    // false. The decoded bytes are still returned.
    result.good = !overflow && result.count == kBlockSize && check_high && check_low
        && static_cast<std::uint8_t>(*check_high << 4 | *check_low) == check;
    return result;
}

} // namespace tessaril::boot
