#pragma once
// The clock the scan worker gives the wired-scan engine: 32-bit millisecond ticks
// that run 1 / scale times as fast as real time. The product runs at scale 1; a
// test that shrinks the scale shrinks every pause and time-out of the scan alike.

#include <chrono>
#include <cstdint>

namespace tessaril {

class ScanClock {
public:
    // A clock whose ticks each last `scale` real milliseconds (scale > 0).
    explicit ScanClock(double scale = 1.0);

    // The current tick.
    [[nodiscard]] std::uint32_t now() const;

    // The real time until the clock reaches `tick`, rounded up (zero once it has).
    [[nodiscard]] std::chrono::milliseconds until(std::uint32_t tick) const;

    // The real time `ticks` last, rounded up.
    [[nodiscard]] std::chrono::milliseconds real(std::uint32_t ticks) const;

private:
    std::chrono::steady_clock::time_point origin_;
    std::uint32_t origin_tick_;
    double scale_;
};

} // namespace tessaril
