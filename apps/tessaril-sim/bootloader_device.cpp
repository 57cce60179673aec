/*
 * Simulates a serial boot loader that holds two byte memories, program and external, both starting
 * erased to 0xFF. Bytes passed to receive collect in a line buffer until a carriage return
 * arrives. Then answer parses the frame: two hex digits of memory type, six of address, two of
 * command and four of length, followed for a write by 256 data digits and two check digits. Reads
 * reply with 128 bytes in hex plus an XOR check byte, writes verify that check before storing, and
 * erase refills external memory. The buffer persists between receive calls, so a frame may arrive
 * in pieces.
 */
#include "bootloader_device.h"

#include <algorithm>
#include <optional>

namespace tessaril::sim {
namespace {

constexpr std::size_t kBlock = 128;
constexpr std::size_t kHeader = 14;
// 14 header digits + 128 bytes at two digits each (256) + 2 check digits = 272 characters.
constexpr std::size_t kWriteBody = kHeader + 2 * kBlock + 2;
constexpr std::string_view kWriteOk = "WR O.K.\r\n";
constexpr std::string_view kWriteRefused = "WR ERR.\r\n";
constexpr std::string_view kEraseOk = "ER O.K.\r\n";
constexpr std::string_view kEraseRefused = "ER ERR.\r\n";
// A line longer than any frame is noise; it is dropped.
constexpr std::size_t kLongestLine = 1024;

// Accepts only uppercase hex digits; a lowercase letter or any other character gives nullopt. For
// example, "1A" gives 1*16 + 10 = 26. Callers pass at most six digits, so the value never
// overflows.
std::optional<std::uint32_t> hex_number(std::string_view digits)
{
    std::uint32_t value = 0;
    for (const char c : digits) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    return value;
}

void append_hex(std::string& out, std::uint8_t byte)
{
    // Two uppercase digits, high nibble first (0xA5 gives "A5"), in the same form hex_number
    // reads.
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0xF];
}

} // namespace

BootLoaderDevice::BootLoaderDevice(std::uint32_t kind_code)
    : program_(kProgramSize, 0xFF), external_(kExternalSize, 0xFF)
{
    // Stores the code big-endian: 0x12345678 puts 12 34 56 78 at kKindCodeAddress through +3.
    for (int i = 0; i < 4; ++i)
        program_[kKindCodeAddress + i] = static_cast<std::uint8_t>(kind_code >> (24 - 8 * i));
}

bool BootLoaderDevice::load(std::uint32_t address, std::string_view bytes)
{
    // The bytes must end at or before kKindCodeAddress. The size is compared with a subtraction so
    // address + size cannot overflow. For example, address 0x3EF00 allows at most 0x100 bytes.
    if (address > kKindCodeAddress || bytes.size() > kKindCodeAddress - address)
        return false;
    std::copy(bytes.begin(), bytes.end(), program_.begin() + address);
    return true;
}

std::string BootLoaderDevice::receive(std::string_view bytes)
{
    std::string replies;
    for (const char c : bytes) {
        // Every byte except CR joins the line, including LF. Past 1024 characters the extra is
        // dropped, and the truncated line then fails the length check in answer.
        if (c != '\r') {
            if (line_.size() < kLongestLine)
                line_ += c;
            continue;
        }
        // Each CR ends a frame, even an empty one; frames of the wrong size give an empty reply,
        // so nothing is sent back.
        replies += answer(line_);
        line_.clear();
    }
    return replies;
}

std::string BootLoaderDevice::answer(std::string_view frame)
{
    if (frame.size() != kHeader && frame.size() != kWriteBody)
        return {};
    const auto memory_type = hex_number(frame.substr(0, 2));
    const auto address = hex_number(frame.substr(2, 6));
    const auto command = hex_number(frame.substr(8, 2));
    const auto length = hex_number(frame.substr(10, 4));
    // Memory type 0 selects program memory and 1 selects external memory; any other value, or a
    // bad digit, is ignored without a reply.
    if (!memory_type || !address || !command || !length || *memory_type > 1)
        return {};
    auto& memory = *memory_type == 0 ? program_ : external_;
    // Counts every well-formed header, including frames that are then refused or carry an unknown
    // command.
    ++frames_;
    switch (*command) {
    case 0x03:
        // A malformed read gets no reply at all, whereas a malformed write or erase gets an ERR
        // line.
        if (frame.size() != kHeader || *length != kBlock || *address + kBlock > memory.size())
            return {};
        return read_reply(memory, *address);
    case 0x02:
        if (frame.size() != kWriteBody || *length != kBlock || *address + kBlock > memory.size())
            return std::string(kWriteRefused);
        return write_block(memory, *address, frame.substr(kHeader));
    case 0x04:
        // Only external memory can be erased; an erase aimed at program memory is refused.
        if (frame.size() != kHeader || *memory_type != 1)
            return std::string(kEraseRefused);
        std::fill(external_.begin(), external_.end(), 0xFF);
        return std::string(kEraseOk);
    default:
        return {};
    }
}

std::string BootLoaderDevice::read_reply(const std::vector<std::uint8_t>& memory, std::uint32_t address) const
{
    std::string reply;
    std::uint8_t check = 0;
    for (std::size_t i = 0; i < kBlock; ++i) {
        append_hex(reply, memory[address + i]);
        check ^= memory[address + i];
    }
    append_hex(reply, check);
    return reply; // no terminator: the last two characters are the check digits
}

std::string BootLoaderDevice::write_block(std::vector<std::uint8_t>& memory, std::uint32_t address,
                                          std::string_view digits)
{
    // Decodes into a local block first, so a bad digit or a wrong check leaves memory untouched.
    std::uint8_t block[kBlock];
    std::uint8_t check = 0;
    for (std::size_t i = 0; i < kBlock; ++i) {
        const auto byte = hex_number(digits.substr(2 * i, 2));
        if (!byte)
            return std::string(kWriteRefused);
        block[i] = static_cast<std::uint8_t>(*byte);
        check ^= block[i];
    }
    const auto expected = hex_number(digits.substr(2 * kBlock, 2));
    if (!expected || *expected != check)
        return std::string(kWriteRefused);
    std::copy(std::begin(block), std::end(block), memory.begin() + address);
    return std::string(kWriteOk);
}

} // namespace tessaril::sim
