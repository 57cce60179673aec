#pragma once
// The maker's web name, shown in window captions and the Ethernet job title, and
// used for the maker's pages and the version service. One build constant: a
// release build sets the real domain here.

#include <string_view>

namespace tessaril {

inline constexpr std::string_view kMakerWebDomain = "www.tessaril.example";

} // namespace tessaril
