/*
 * Reads integer attributes of the network file with a fallback value, either by a plain lookup on
 * the element or through an AttributeCursor. load_network_text turns a parse failure into an
 * optional error message.
 */
#include "core/mbus_network/network_xml.h"

#include "core/common/integer_text.h"
#include "core/common/xml_file.h"

namespace tessaril::network_xml {

std::optional<std::string> load_network_text(pugi::xml_document& doc, std::string_view text)
{
    auto parsed = parse_xml_text(doc, text);
    // Success gives no message; failure moves the parser's message out.
    return parsed ? std::nullopt : std::optional<std::string>(std::move(parsed.error()));
}

std::int32_t int_or(pugi::xml_node element, const char* name, std::int32_t fallback)
{
    return int32_or(text_of(element, name), fallback);
}

// Reads the value as 64 bits and keeps its low 32 bits instead of falling back, so "-1" becomes
// 4294967295 and "4294967296" becomes 0.
std::uint32_t low32_or(pugi::xml_node element, const char* name, std::uint32_t fallback)
{
    const auto value = parse_int64(text_of(element, name));
    return value ? low_bits<std::uint32_t>(*value) : fallback;
}

std::int32_t int_or(AttributeCursor& at, const char* name, std::int32_t fallback)
{
    return int32_or(text_of(at, name), fallback);
}

std::uint32_t low32_or(AttributeCursor& at, const char* name, std::uint32_t fallback)
{
    const auto value = parse_int64(text_of(at, name));
    return value ? low_bits<std::uint32_t>(*value) : fallback;
}

} // namespace tessaril::network_xml
