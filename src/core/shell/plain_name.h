#pragma once
// Names that stand for one file or folder inside a known folder, never a path.

#include <string_view>

namespace tessaril {

// True when `name` names one entry of a folder: not empty, not "." or "..", and
// without a path separator (/ or \) or a drive colon.
bool is_plain_name(std::string_view name);

} // namespace tessaril
