#pragma once
// The three status lines of the serial updater's window: the code each line
// shows, and the text and colour of every code.

#include <cstdint>
#include <string_view>

namespace tessaril::boot {

enum class StatusLine { Init, Firmware, Project };

// Codes of the INIT line.
enum class InitCode : int {
    Waiting = 0,
    Ok = 1,
    DeviceNotFound = 2,
    Protection = 3,
};

// Codes of the FIRMWARE and PROJECT lines.
enum class LineCode : int {
    NotUsed = 0,
    Waiting = 1,
    Ok = 2,
    Writing = 3,
    Reading = 4,
    Error = 5,
    ErrorAfterRead = 6,
    FileNotFound = 7,
    FirmwareProtection = 8, // FIRMWARE line only
    EraseMemory = 8,        // PROJECT line only
    ProjectProtection = 9,  // PROJECT line only
};

// The codes the three lines show.
struct StatusCodes {
    InitCode init = InitCode::Waiting;
    LineCode firmware = LineCode::NotUsed;
    LineCode project = LineCode::NotUsed;

    bool operator==(const StatusCodes&) const = default;
};

struct StatusText {
    std::string_view text;
    std::uint32_t rgb; // 0xRRGGBB
};

// The text and colour of `code` on `line`; a code the line does not know shows a grey "Error".
StatusText status_text(StatusLine line, int code);
StatusText status_text(InitCode code);
StatusText status_text(StatusLine line, LineCode code);

} // namespace tessaril::boot
