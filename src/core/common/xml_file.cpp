#include "core/common/xml_file.h"

#include "core/common/safe_file.h"

#include <optional>
#include <sstream>

namespace tessaril {

std::expected<std::optional<std::string>, std::string> read_xml_file(const std::filesystem::path& file)
{
    return read_file_if_present(file, kXmlFileLimit);
}

namespace {

std::string not_well_formed(std::string_view why, std::ptrdiff_t offset)
{
    std::string text = "not a well-formed XML document (";
    text += why;
    text += " at byte ";
    text += std::to_string(offset);
    text += ")";
    return text;
}

bool blank(std::string_view text)
{
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// Why the top level of a parsed text is not one root element alone, or nothing.
// The text was parsed as a fragment, so what pugixml would drop silently there
// (text, a second element) is kept to be seen.
std::optional<std::string> top_level_fault(const pugi::xml_document& doc)
{
    bool root_seen = false;
    for (const auto node : doc.children()) {
        const bool text = node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
        if (text && !blank(node.value()))
            return not_well_formed("text outside the root element", node.offset_debug());
        if (node.type() != pugi::node_element)
            continue;
        if (root_seen)
            return not_well_formed("a second root element", node.offset_debug() - 1); // at its '<'
        root_seen = true;
    }
    if (!root_seen)
        return not_well_formed("No document element found", 0);
    return std::nullopt;
}

} // namespace

std::expected<void, std::string> parse_xml_text(pugi::xml_document& doc, std::string_view text, unsigned options)
{
    // pugixml never resolves external entities or fetches anything.
    const auto result = doc.load_buffer(text.data(), text.size(), options | pugi::parse_fragment);
    auto fault = result ? top_level_fault(doc) : not_well_formed(result.description(), result.offset);
    if (!fault)
        return {};
    doc.reset();
    return std::unexpected(std::move(*fault));
}

std::string not_well_formed_file(const std::filesystem::path& file, const std::string& why)
{
    return "Cannot read \"" + file.string() + "\": it is " + why;
}

std::expected<void, std::string> load_xml_file(pugi::xml_document& doc, const std::filesystem::path& file)
{
    doc.reset();
    const auto text = read_whole_file(file, kXmlFileLimit);
    if (!text)
        return std::unexpected(text.error());
    // Comments are kept, so a file that is loaded, extended and saved again keeps them.
    if (auto parsed = parse_xml_text(doc, *text, pugi::parse_default | pugi::parse_comments); !parsed)
        return std::unexpected(not_well_formed_file(file, parsed.error()));
    return {};
}

pugi::xml_node first_element(const pugi::xml_document& doc)
{
    return doc.find_child([](pugi::xml_node node) { return node.type() == pugi::node_element; });
}

std::string xml_text(const pugi::xml_document& doc, unsigned format)
{
    std::ostringstream out;
    doc.save(out, "", format, pugi::encoding_utf8);
    return out.str();
}

std::expected<void, std::string> save_xml_file(const pugi::xml_document& doc,
                                               const std::filesystem::path& file,
                                               unsigned format)
{
    return write_file_safely(file, xml_text(doc, format));
}

} // namespace tessaril
