#pragma once
// The texts of a scan's progress: the lines of the progress list, one per
// progress notice that adds one, and the count line of the scanning view.

#include "core/scan/scan_report.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace tessaril {

// Ends the line of a primary address that no meter answered.
inline constexpr std::string_view kNotFoundMark = "[NOT FOUND]";

// The line `notice` adds: "ID = 5" and a tab, then kNotFoundMark when nothing answered,
// for a primary address; "ID = " and eight upper-case hexadecimal digits for a meter
// of the secondary search; `started` and `finished` for the secondary search's start
// and end. Nothing for the start and end of a primary scan.
[[nodiscard]] std::optional<std::string> Progress_Line(const ScanNotice& notice,
                                                       std::string_view started,
                                                       std::string_view finished);

// The time the rest of a scan takes at the pace so far, when `elapsed` has passed
// since its first address was asked; nothing while nothing is done yet.
[[nodiscard]] std::optional<std::chrono::milliseconds> Time_Left(const ScanProgress& progress,
                                                                 std::chrono::milliseconds elapsed);

// A time as the count line shows it: "45 s", "6 min 05 s"; "--" when unknown.
[[nodiscard]] std::string Duration_Text(std::optional<std::chrono::milliseconds> time);

// The catalogue texts that introduce the three parts of the count line.
struct CountTexts {
    std::string asking;    // "Asking: "
    std::string done;      // "Done: "
    std::string time_left; // "Time left: "
};

// "Asking: 17   Done: 17 / 251   Time left: 6 min 05 s": the primary address in
// decimal, or the selection mask of a secondary search as eight hexadecimal
// digits with F for a free digit.
[[nodiscard]] std::string Count_Line(const ScanProgress& progress,
                                     std::optional<std::chrono::milliseconds> time_left,
                                     const CountTexts& texts);

} // namespace tessaril
