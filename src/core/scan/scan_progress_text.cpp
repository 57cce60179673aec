/*
 * Builds the texts a running scan shows: one progress-list line per notice, a remaining-time
 * estimate, and the count line of the scanning view. Progress_Line handles each notice, while
 * Time_Left, Duration_Text and Count_Line chain together. The estimate from Time_Left goes through
 * Duration_Text, and Count_Line places the result after the asking address and the done count.
 */
#include "core/scan/scan_progress_text.h"

#include <cstdio>

namespace tessaril {
namespace {

constexpr std::string_view kGap = "   ";

std::string hex_digits(std::uint32_t number)
{
    char digits[16];
    // "%08X" pads to eight upper-case digits, and the 16-byte buffer holds them with the
    // terminator. For example, 0x12345 gives "00012345".
    std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(number));
    return digits;
}

} // namespace

std::optional<std::string> Progress_Line(const ScanNotice& notice, std::string_view started,
                                         std::string_view finished)
{
    const bool secondary = notice.scan_kind == ScanKind::Secondary;
    // Start and End notices give a line only in a secondary search, and a Meter notice falls
    // through to the code below.
    switch (notice.kind) {
    case NoticeKind::Start:
        return secondary ? std::optional<std::string>(started) : std::nullopt;
    case NoticeKind::End:
        return secondary ? std::optional<std::string>(finished) : std::nullopt;
    case NoticeKind::Meter:
        break;
    }
    // A secondary meter line ignores `found`, since only meters that answered are reported there.
    if (secondary)
        return "ID = " + hex_digits(notice.number);
    // The tab separates the address from kNotFoundMark, so "ID = 5\t[NOT FOUND]" for a silent
    // address.
    std::string line = "ID = " + std::to_string(notice.number) + '\t';
    if (!notice.found)
        line += kNotFoundMark;
    return line;
}

std::optional<std::chrono::milliseconds> Time_Left(const ScanProgress& progress,
                                                   std::chrono::milliseconds elapsed)
{
    // When done is 0 the division below would be by zero. When done is greater than total, the
    // unsigned subtraction would wrap to a huge count.
    if (progress.done == 0 || progress.done > progress.total)
        return std::nullopt;
    const auto left = progress.total - progress.done;
    // Multiplying before dividing keeps precision. For example, 6800 ms elapsed with 17 of 251
    // done gives 6800 × 234 / 17 = 93600 ms.
    return std::chrono::milliseconds(elapsed.count() * left / progress.done);
}

std::string Duration_Text(std::optional<std::chrono::milliseconds> time)
{
    if (!time)
        return "--";
    // Whole seconds, rounded up, so that a scan about to end does not say 0 s.
    const auto seconds = (time->count() + 999) / 1000;
    // Longer times split into minutes and zero-padded seconds. For example, 93600 ms rounds to 94
    // s and shows as "1 min 34 s".
    if (seconds < 60)
        return std::to_string(seconds) + " s";
    char text[32];
    std::snprintf(text, sizeof text, "%lld min %02lld s", static_cast<long long>(seconds / 60),
                  static_cast<long long>(seconds % 60));
    return text;
}

std::string Count_Line(const ScanProgress& progress,
                       std::optional<std::chrono::milliseconds> time_left, const CountTexts& texts)
{
    std::string line = texts.asking;
    // Only the asking value changes with the scan kind: hexadecimal for a secondary search,
    // decimal for a primary scan.
    line += progress.kind == ScanKind::Secondary ? hex_digits(progress.asking)
                                                 : std::to_string(progress.asking);
    line += kGap;
    line += texts.done;
    line += std::to_string(progress.done);
    line += " / ";
    line += std::to_string(progress.total);
    line += kGap;
    line += texts.time_left;
    line += Duration_Text(time_left);
    return line;
}

} // namespace tessaril
