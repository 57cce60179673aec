/*
 * Turns real steady-clock time into 32-bit ticks and back: now() divides the real milliseconds
 * since construction by the scale and adds them to the starting tick. until() and real() turn tick
 * distances back into real, rounded-up durations for timers.
 */
#include "io/scan/scan_clock.h"

#include <cmath>

namespace tessaril {
namespace {

using std::chrono::duration;
using std::chrono::steady_clock;

// Real milliseconds, as a fraction, since `origin`.
double elapsed_ms(steady_clock::time_point origin)
{
    return duration<double, std::milli>(steady_clock::now() - origin).count();
}

} // namespace

ScanClock::ScanClock(double scale)
    : origin_(steady_clock::now()),
      // Ticks start where the system's millisecond count is, wrapping like it.
      origin_tick_(static_cast<std::uint32_t>(
          std::chrono::duration_cast<std::chrono::milliseconds>(origin_.time_since_epoch())
              .count())),
      scale_(scale > 0 ? scale : 1.0)
{
}

std::uint32_t ScanClock::now() const
{
    const auto ticks = static_cast<std::uint64_t>(elapsed_ms(origin_) / scale_);
    return origin_tick_ + static_cast<std::uint32_t>(ticks);
}

std::chrono::milliseconds ScanClock::until(std::uint32_t tick) const
{
    // Reading the wrapped difference as signed keeps it right across roll-over. For example, now
    // 0xFFFFFFF0 and tick 0x10 give 32, while a tick already passed gives a negative value and so
    // zero.
    const auto ahead = static_cast<std::int32_t>(tick - now());
    return ahead > 0 ? real(static_cast<std::uint32_t>(ahead)) : std::chrono::milliseconds(0);
}

std::chrono::milliseconds ScanClock::real(std::uint32_t ticks) const
{
    return std::chrono::milliseconds(static_cast<std::int64_t>(std::ceil(ticks * scale_)));
}

} // namespace tessaril
