#include "core/common/xml_file.h"

#include "core/common/safe_file.h"

#include <sstream>

namespace tessaril {

std::string not_well_formed(const pugi::xml_parse_result& result)
{
    return std::string("not a well-formed XML document (") + result.description() + " at byte "
           + std::to_string(result.offset) + ")";
}

std::string not_well_formed_file(const std::filesystem::path& file, const std::string& why)
{
    return "Cannot read \"" + file.string() + "\": it is " + why;
}

bool load_xml_file(pugi::xml_document& doc, const std::filesystem::path& file)
{
    // pugixml never resolves external entities. Comments are kept, so a file that is
    // loaded, extended and saved again keeps them.
    const auto result = doc.load_file(file.c_str(), pugi::parse_default | pugi::parse_comments);
    if (!result) {
        doc.reset();
        return false;
    }
    return true;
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
