#pragma once
// The progress bar's value for a transfer in progress.

#include <cstdint>

namespace tessaril::boot {

// Percent of the transfer done: 0 at the start (or when start equals end), then
// (address - start) / (end - start) * 100 truncated, never above 100.
int progress_percent(std::uint32_t address, std::uint32_t start, std::uint32_t end);

} // namespace tessaril::boot
