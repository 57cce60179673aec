#pragma once
// The byte sum that closes every 2048-byte settings block.

#include <cstdint>
#include <span>

namespace tessaril::compiler {

// The 32-bit sum (modulo 2^32) of `bytes`, each taken as an unsigned byte.
std::uint32_t byte_sum(std::span<const std::uint8_t> bytes);

// Stores the byte sum of the first 2044 bytes of a 2048-byte settings block in
// its last four bytes.
void seal_settings_block(std::span<std::uint8_t> block);

// Whether the last four bytes of a 2048-byte settings block hold its byte sum.
bool settings_block_sealed(std::span<const std::uint8_t> block);

} // namespace tessaril::compiler
