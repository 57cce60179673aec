#include "core/shell/version_check.h"

#include "core/common/integer_text.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace tessaril {
namespace {

// Blanks and control characters, the characters the service's answer may be padded with.
bool is_blank(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

int Conv_Version(std::string_view Ver_str)
{
    // The version follows the first blank ("VER. 1.614"); a bare "1.614" is taken whole.
    const auto blank = Ver_str.find(' ');
    const std::string_view version =
        trimmed(blank == std::string_view::npos ? Ver_str : Ver_str.substr(blank + 1));
    if (version.size() < 5)
        return -1;
    // Major digit and the three minor digits, skipping the separating point.
    const std::string digits{version[0], version[2], version[3], version[4]};
    return parse_int32(digits).value_or(-1);
}

bool Check_Version(std::string_view answer, std::string_view own)
{
    const std::string_view reply = trimmed(answer);
    std::string upper(reply);
    std::ranges::transform(upper, upper.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (upper.empty() || upper == kNoVersionKnown)
        return false;
    const int mine = Conv_Version(own);
    const int theirs = Conv_Version(reply);
    return mine != -1 && theirs != -1 && mine < theirs;
}

} // namespace tessaril
