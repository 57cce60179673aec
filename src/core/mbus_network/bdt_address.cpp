/*
 * Converts broadcast table addresses between dotted text and the packed 32-bit number the device
 * stores, first octet in the high byte.
 */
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

std::string ip_address_text(std::uint32_t number)
{
    return dotted_quad_text({static_cast<std::uint8_t>(number >> 24), static_cast<std::uint8_t>(number >> 16),
                             static_cast<std::uint8_t>(number >> 8), static_cast<std::uint8_t>(number)});
}

} // namespace tessaril
