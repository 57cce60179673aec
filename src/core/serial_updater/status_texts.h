#pragma once
// The three status lines of the serial updater's window: the code each line
// shows, and the text and colour of every code.

#include <cstdint>
#include <string_view>

namespace tessaril::boot {

enum class StatusLine { Init, Firmware, Project };

// Codes of the INIT line.
namespace init_code {
inline constexpr int kWaiting = 0;
inline constexpr int kOk = 1;
inline constexpr int kDeviceNotFound = 2;
inline constexpr int kProtection = 3;
} // namespace init_code

// Codes of the FIRMWARE and PROJECT lines.
namespace line_code {
inline constexpr int kNotUsed = 0;
inline constexpr int kWaiting = 1;
inline constexpr int kOk = 2;
inline constexpr int kWriting = 3;
inline constexpr int kReading = 4;
inline constexpr int kError = 5;
inline constexpr int kErrorAfterRead = 6;
inline constexpr int kFileNotFound = 7;
inline constexpr int kFirmwareProtection = 8; // FIRMWARE line only
inline constexpr int kEraseMemory = 8;        // PROJECT line only
inline constexpr int kProjectProtection = 9;  // PROJECT line only
} // namespace line_code

struct StatusText {
    std::string_view text;
    std::uint32_t rgb; // 0xRRGGBB
};

// The text and colour of `code` on `line`; a code the line does not know shows a grey "Error".
StatusText status_text(StatusLine line, int code);

} // namespace tessaril::boot
