#pragma once
// The lines of a scan's progress list, one per progress notice that adds one.

#include "core/scan/scan_report.h"

#include <optional>
#include <string>
#include <string_view>

namespace tessaril {

// Catalogue texts of the lines that open and close a secondary search.
inline constexpr int kSecondaryStartMessage = 1327;  // "Start Scan By Secondary Address"
inline constexpr int kSecondaryFinishMessage = 1328; // "Finish Scan By Secondary Address"

// Ends the line of a primary address that no meter answered.
inline constexpr std::string_view kNotFoundMark = "[NOT FOUND]";

// The line `notice` adds: "ID = 5" and a tab, then kNotFoundMark when nothing answered,
// for a primary address; "ID = " and eight upper-case hexadecimal digits for a meter
// of the secondary search; `started` and `finished` for the secondary search's start
// and end. Nothing for the start and end of a primary scan.
[[nodiscard]] std::optional<std::string> Progress_Line(const ScanNotice& notice,
                                                       std::string_view started,
                                                       std::string_view finished);

} // namespace tessaril
