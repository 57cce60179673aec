#include "core/shell/version_check.h"

#include "core/common/blank_text.h"
#include "core/common/integer_text.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace tessaril {

int Conv_Version(std::string_view Ver_str)
{
    // The version follows the first blank ("VER. 1.614"); a bare "1.614" is taken whole.
    const auto blank = Ver_str.find(' ');
    const std::string_view version =
        trim_blanks(blank == std::string_view::npos ? Ver_str : Ver_str.substr(blank + 1));
    if (version.size() < 5)
        return -1;
    // Major digit and the three minor digits, skipping the separating point.
    const std::string digits{version[0], version[2], version[3], version[4]};
    return parse_int32(digits).value_or(-1);
}

bool Check_Version(std::string_view answer, std::string_view own)
{
    const std::string_view reply = trim_blanks(answer);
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
