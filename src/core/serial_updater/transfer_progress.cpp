#include "core/serial_updater/transfer_progress.h"

#include <algorithm>

namespace tessaril::boot {

int progress_percent(std::uint32_t address, std::uint32_t start, std::uint32_t end)
{
    if (address <= start || end <= start)
        return 0;
    // The address passes the end by up to one block when the last frame is done.
    const auto percent = std::uint64_t{address - start} * 100 / (end - start);
    return static_cast<int>(std::min<std::uint64_t>(percent, 100));
}

} // namespace tessaril::boot
