/*
 * Computes and checks the 32-bit byte sum that closes a settings block. seal_settings_block writes
 * the sum of the bytes before kByteSumOffset into the kByteSum field. settings_block_sealed
 * recomputes that sum and compares it with the stored one. Both throw std::invalid_argument for
 * any block whose length is not kSettingsBlockLength.
 */
#include "core/bank_image/byte_sum.h"

#include "core/bank_image/bank_layout.h"
#include "core/bank_image/settings_layout.h"

#include <numeric>
#include <stdexcept>

namespace tessaril::compiler {
namespace {

void require_settings_block(std::span<const std::uint8_t> block)
{
    if (block.size() != kSettingsBlockLength)
        throw std::invalid_argument("a settings block is 2048 bytes");
}

} // namespace

std::uint32_t byte_sum(std::span<const std::uint8_t> bytes)
{
    // Accumulating into a uint32_t makes the sum wrap modulo 2^32, and an empty span gives 0.
    return std::accumulate(bytes.begin(), bytes.end(), std::uint32_t{0});
}

void seal_settings_block(std::span<std::uint8_t> block)
{
    require_settings_block(block);
    put(block, settings::kByteSum, byte_sum(block.first(kByteSumOffset)));
}

bool settings_block_sealed(std::span<const std::uint8_t> block)
{
    require_settings_block(block);
    std::uint32_t stored = 0;
    // Rebuilds the stored sum least significant byte first, one byte per step of 8 bits.
    for (std::size_t i = 0; i < settings::kByteSum.width; ++i)
        stored |= std::uint32_t{block[kByteSumOffset + i]} << (8 * i);
    return stored == byte_sum(block.first(kByteSumOffset));
}

} // namespace tessaril::compiler
