#pragma once
// Blanks as the program's own text files and replies count them: every
// character of code 0 to 32.

#include <string_view>

namespace tessaril {

constexpr bool is_blank(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

// `text` without blanks at either end.
constexpr std::string_view trim_blanks(std::string_view text)
{
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace tessaril
