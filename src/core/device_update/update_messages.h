#pragma once
// Catalogue entries of the update dialogs that are not a control's text.

namespace tessaril {

// An updater that could not be started: %1 the program, %2 the system's reason.
inline constexpr int kMsgCannotStartProgram = 2451;

} // namespace tessaril
