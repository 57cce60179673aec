#include "core/mbus_network/network_xml.h"

#include "core/common/integer_text.h"
#include "core/common/safe_file.h"

#include <system_error>

namespace tessaril::network_xml {

std::expected<std::string, std::string> read_network_file(const std::filesystem::path& file)
{
    // Reading a folder or a device as a file fails in the middle of the read; refuse it first.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return std::unexpected("Cannot read \"" + file.string() + "\": not a regular file");
    return read_whole_file(file);
}

std::optional<std::string> load_network_text(pugi::xml_document& doc, std::string_view text)
{
    // pugixml never resolves external entities or fetches anything.
    const auto result = doc.load_buffer(text.data(), text.size(), pugi::parse_default);
    if (result)
        return std::nullopt;
    doc.reset();
    return std::string("not a well-formed XML document (") + result.description() + " at byte "
        + std::to_string(result.offset) + ")";
}

std::int32_t int_or(pugi::xml_node element, const char* name, std::int32_t fallback)
{
    return int32_or(text_of(element, name), fallback);
}

std::uint32_t low32_or(pugi::xml_node element, const char* name, std::uint32_t fallback)
{
    const auto value = parse_int64(text_of(element, name));
    return value ? low_bits<std::uint32_t>(*value) : fallback;
}

} // namespace tessaril::network_xml
