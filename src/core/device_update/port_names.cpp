/*
 * Orders port names by splitting each into a letter prefix and trailing digits, and comparing
 * those parts before the full name.
 */
#include "core/device_update/port_names.h"

#include <tuple>

namespace tessaril {
namespace {

struct SplitName {
    std::string_view letters;
    std::string_view digits; // trailing digits, leading zeros removed
};

SplitName split(std::string_view name)
{
    auto end = name.size();
    while (end > 0 && name[end - 1] >= '0' && name[end - 1] <= '9')
        --end;
    auto digits = name.substr(end);
    // One zero is kept, so "COM00" gives digits "0"; a name without digits gives empty digits.
    while (digits.size() > 1 && digits.front() == '0')
        digits.remove_prefix(1);
    return {name.substr(0, end), digits};
}

} // namespace

bool port_name_less(std::string_view a, std::string_view b)
{
    const auto x = split(a);
    const auto y = split(b);
    // Comparing digit count before digits orders numbers without converting them: "2" precedes
    // "10". The full name breaks ties such as "COM01" and "COM1".
    return std::tuple(x.letters, x.digits.size(), x.digits, a) < std::tuple(y.letters, y.digits.size(), y.digits, b);
}

} // namespace tessaril
