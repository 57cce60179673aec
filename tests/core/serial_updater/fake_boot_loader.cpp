/*
 * Implements the fake boot loader. answer decodes each hex text frame, applies a read, an erase or
 * a 128-byte write to the program or external array, and returns reply bursts that arrive after
 * delay. The fault callback is asked about each frame by a running count, so a test can make a
 * chosen frame silent, refused or badly checked.
 */
#include "fake_boot_loader.h"

#include <cstdio>

namespace tessaril::boot::testing {
namespace {

unsigned hex_field(const std::string& frame, std::size_t at, std::size_t digits)
{
    return static_cast<unsigned>(std::stoul(frame.substr(at, digits), nullptr, 16));
}

std::string hex(std::uint8_t byte)
{
    char text[3];
    std::snprintf(text, sizeof text, "%02X", byte);
    return text;
}

} // namespace

void FakeBootLoader::set_kind_code(std::uint32_t code)
{
    // Stores the code big-endian in four program bytes from 0x3F000. For example, 0x00000198 gives
    // the bytes 00 00 01 98.
    for (int i = 0; i < 4; ++i)
        program[0x3F000 + i] = static_cast<std::uint8_t>(code >> (24 - 8 * i));
}

std::vector<Burst> FakeBootLoader::answer(const std::string& frame)
{
    // The counter advances for every frame, including ones dropped below, so fault indices count
    // frames received, not frames answered.
    const auto now_fault = fault(frames_++);
    if (now_fault == Fault::Silent || frame.empty() || frame.back() != '\r')
        return {};
    // Frame layout: two hex digits pick the memory (0 is program, anything else external), six
    // give the address and two give the command. Data starts at offset 14.
    auto& memory = hex_field(frame, 0, 2) == 0 ? program : external;
    const auto address = hex_field(frame, 2, 6);
    const auto command = hex_field(frame, 8, 2);
    if (command == 0x03)
        return read_reply(memory, address, now_fault);
    if (now_fault == Fault::Refuse)
        return {{delay, "WR ERR.\r\n"}};
    // Erase clears the external array whatever memory the frame names.
    if (command == 0x04) {
        std::fill(external.begin(), external.end(), 0xFF);
        return {{delay, "ER O.K.\r\n"}};
    }
    // Any other command is a write of 128 bytes given as 256 hex digits. The bytes are stored
    // before the XOR check is compared, so a bad check still leaves them written.
    std::uint8_t check = 0;
    for (std::size_t i = 0; i < 128; ++i) {
        const auto byte = static_cast<std::uint8_t>(hex_field(frame, 14 + 2 * i, 2));
        memory[address + i] = byte;
        check ^= byte;
    }
    if (check != hex_field(frame, 14 + 256, 2))
        return {{delay, "WR ERR.\r\n"}};
    return {{delay, "WR O.K.\r\n"}};
}

std::vector<Burst> FakeBootLoader::read_reply(const std::vector<std::uint8_t>& memory,
                                              std::uint32_t address, Fault now_fault) const
{
    std::string reply;
    std::uint8_t check = 0;
    for (std::size_t i = 0; i < 128; ++i) {
        reply += hex(memory[address + i]);
        check ^= memory[address + i];
    }
    // Any fault other than None flips the lowest bit of the check, so the reader sees a checksum
    // mismatch.
    reply += hex(static_cast<std::uint8_t>(now_fault == Fault::None ? check : check ^ 0x01));
    if (split_gap.count() == 0)
        return {{delay, reply}};
    // The 258-character reply (256 data digits plus 2 check digits) is cut at 200 so that
    // reassembly of a split reply gets exercised.
    return {{delay, reply.substr(0, 200)}, {delay + split_gap, reply.substr(200)}};
}

std::string pattern_bytes(std::size_t count, unsigned seed)
{
    std::string bytes(count, '\0');
    unsigned state = seed;
    for (auto& byte : bytes) {
        // A linear congruential step. The bytes depend only on the seed, so the same seed
        // reproduces the same data.
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 16);
    }
    return bytes;
}

} // namespace tessaril::boot::testing
