#pragma once
// A path as the UTF-8 text that files and command lines carry.

#include <filesystem>
#include <string>

namespace tessaril {

// `path` in UTF-8, whatever the system's own encoding of paths.
inline std::string utf8_path(const std::filesystem::path& path)
{
    const auto text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace tessaril
