/*
 * Checks a dotted address, then splits it into four trimmed octet texts.
 */
#include "core/device_update/valid_ip.h"

#include "core/common/dotted_quad.h"

namespace tessaril {

std::optional<std::array<std::string, 4>> Valid_IP(std::string_view IP)
{
    // The address is parsed first, so a bad one is rejected before any splitting.
    if (!parse_dotted_quad(IP, QuadBlanks::Trimmed))
        return std::nullopt;
    return split_dotted_quad(IP, QuadBlanks::Trimmed);
}

} // namespace tessaril
