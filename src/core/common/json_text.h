#pragma once
// JSON text for the command-line listings.

#include <string>
#include <string_view>

namespace tessaril {

// `text` as a quoted JSON string: quotes, backslashes and control characters escaped.
std::string json_string(std::string_view text);

} // namespace tessaril
