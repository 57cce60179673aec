#pragma once
// What the configurator is: its software code, version and documentation.

#include <string_view>

namespace tessaril {

// The converter's software code, shown in the title panel of the windows.
inline constexpr std::string_view kSoftwareCode = "DU52310";

// The configurator's own version: shown in About, compared by the version check.
inline constexpr std::string_view kSoftwareVersion = "1.614";

// The subtitle under the software code.
inline constexpr std::string_view kSoftwareDescription = "M-Bus / BACnet - Converter";

// The code of the converter's manual.
inline constexpr std::string_view kDocumentCode = "MN52310";

} // namespace tessaril
