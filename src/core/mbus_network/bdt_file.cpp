/*
 * Reads and writes BACnet_BDT.xml with pugixml. One cell table maps each attribute name to a
 * BdtRow member, so reading and writing use the same names in the same order. Parsing yields one
 * optional entry per child of the root, at most ten; writing goes through one helper shared by the
 * text form and the file save, so both give the same document.
 */
#include "core/mbus_network/bdt_file.h"

#include "core/common/xml_file.h"

#include <pugixml.hpp>

#include <algorithm>

namespace tessaril {
namespace {

constexpr const char* kRootName = "BACnet_BDT";
constexpr const char* kRowName = "row";

// The cells of a row with their attribute names, in the order they are written.
struct Cell {
    const char* attribute;
    std::string BdtRow::*text;
};

// Pointers to members let the loops below fill or read each cell by its attribute name; a new
// column needs only a new line here.
constexpr Cell kCells[] = {
    {"Enable", &BdtRow::Enable},
    {"IP_Address", &BdtRow::IP_Address},
    {"SubNet_Mask", &BdtRow::SubNet_Mask},
    {"Port", &BdtRow::Port},
    {"Mnemonic", &BdtRow::Mnemonic},
};

std::optional<BdtRow> row_of(pugi::xml_node node)
{
    // A comment or text node still takes an entry, as an empty optional, so the rows after it keep
    // their positions.
    if (node.type() != pugi::node_element)
        return std::nullopt;
    BdtRow row;
    for (const auto& cell : kCells)
        row.*cell.text = node.attribute(cell.attribute).value();
    return row;
}

void build_document(std::span<const BdtRow> rows, pugi::xml_document& doc)
{
    doc.reset();
    auto root = doc.append_child(kRootName);
    doc.append_child(pugi::node_comment).set_value(kVersionComment);
    for (const auto& row : rows.first(std::min(rows.size(), kBdtRowCount))) {
        // Writing stops at the first blank address, so rows after it are not written even when
        // they hold data.
        if (has_blank_address(row))
            break;
        auto element = root.append_child(kRowName);
        for (const auto& cell : kCells)
            element.append_attribute(cell.attribute).set_value((row.*cell.text).c_str());
    }
}

} // namespace

BdtEntries parse_bdt_entries(std::string_view xml)
{
    pugi::xml_document doc;
    // Comments are kept: like any other node inside the root, one takes a row's place.
    if (!parse_xml_text(doc, xml, pugi::parse_default | pugi::parse_comments))
        return {};
    BdtEntries entries;
    for (const auto child : doc.first_child().children()) {
        // Comments count toward the ten entries, so a comment can push a tenth row out.
        if (entries.size() == kBdtRowCount)
            break;
        entries.push_back(row_of(child));
    }
    return entries;
}

BdtEntries read_bdt_entries(const std::filesystem::path& file)
{
    const auto bytes = read_xml_file(file);
    if (!bytes || !*bytes)
        return {};
    return parse_bdt_entries(**bytes);
}

std::string bdt_text(std::span<const BdtRow> rows)
{
    pugi::xml_document doc;
    build_document(rows, doc);
    return xml_text(doc);
}

std::expected<void, std::string> save_bdt_file(const std::filesystem::path& file,
                                               std::span<const BdtRow> rows)
{
    pugi::xml_document doc;
    build_document(rows, doc);
    return save_xml_file(doc, file);
}

} // namespace tessaril
