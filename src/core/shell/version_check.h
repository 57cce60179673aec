#pragma once
// Deciding whether the maker's version service reports a newer configurator.

#include "core/shell/product.h"

#include <string_view>

namespace tessaril {

// The answer of the version service when it knows no version of the software.
inline constexpr std::string_view kNoVersionKnown = "VER. 0.000";

// A version text as a comparable integer: "1.614" gives 1614, "VER. 1.700" gives
// 1700; -1 when the text holds no readable version.
int Conv_Version(std::string_view Ver_str);

// True when `answer`, the version service's reply, names a version newer than `own`.
bool Check_Version(std::string_view answer, std::string_view own = kSoftwareVersion);

} // namespace tessaril
