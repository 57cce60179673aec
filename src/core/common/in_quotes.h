#pragma once
// A file name or a value between double quotes, as messages show it.

#include <string>
#include <string_view>

namespace tessaril {

// `text` between double quotes. Appended piece by piece: g++ 12's optimiser sees a
// false overlap in a chain of `+` that starts with a short literal.
inline std::string in_quotes(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    out += text;
    out += '"';
    return out;
}

} // namespace tessaril
