#pragma once
// Catalogue numbers of the findings about published names.

#include "core/common/published_text.h" // kMsgFieldBreakingCharacter

namespace tessaril {

inline constexpr int kMsgNameZeroByte = 2415;           // "Error! The device ends a name at a zero byte, ...: " + character
inline constexpr int kMsgNameDeviceCut = 2416;          // ": the device would publish " + device form
inline constexpr int kMsgNameOutsideLatin1 = 2542;      // "Warning! ... the device publishes " + device form
inline constexpr int kMsgNameEdeForm = 2543;            // " and the EDE file writes " + EDE form
inline constexpr int kMsgNameTaken = 2544;              // "Error! ... already used by " + the other object

} // namespace tessaril
