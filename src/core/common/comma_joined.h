#pragma once
// A list of names or values as messages show it: "a, b, c".

#include <span>
#include <string>

namespace tessaril {

// `parts` one after the other, separated by ", ".
inline std::string comma_joined(std::span<const std::string> parts)
{
    std::string out;
    for (const auto& part : parts) {
        if (!out.empty())
            out += ", ";
        out += part;
    }
    return out;
}

} // namespace tessaril
