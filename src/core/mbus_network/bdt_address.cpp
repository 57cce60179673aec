#include "core/mbus_network/bdt_address.h"

#include "core/common/dotted_quad.h"

namespace tessaril {

std::uint32_t ip_address_number(std::string_view dotted)
{
    const auto octets = parse_dotted_quad(dotted);
    if (!octets)
        return 0;
    std::uint32_t number = 0;
    for (const auto octet : *octets)
        number = (number << 8) | octet;
    return number;
}

} // namespace tessaril
