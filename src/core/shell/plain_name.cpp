/*
 * Accepts only names that cannot leave their folder. The four-byte set also refuses an embedded
 * NUL.
 */
#include "core/shell/plain_name.h"

namespace tessaril {

bool is_plain_name(std::string_view name)
{
    return !name.empty() && name != "." && name != ".."
           && name.find_first_of(std::string_view("/\\:\0", 4)) == std::string_view::npos;
}

} // namespace tessaril
