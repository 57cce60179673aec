#pragma once
// Loading and saving the configuration's XML files. Loading never fetches or
// expands anything outside the file; saving goes through the safe writer.

#include <expected>
#include <filesystem>
#include <string>

#include <pugixml.hpp>

namespace tessaril {

// Loads `file` into `doc`. False, with `doc` left empty, when the file is missing,
// unreadable or not well-formed.
[[nodiscard]] bool load_xml_file(pugi::xml_document& doc, const std::filesystem::path& file);

// The first top-level element of `doc`: the root the configuration readers use.
pugi::xml_node first_element(const pugi::xml_document& doc);

// The comment the configuration dialogs write after the root element.
inline constexpr char kVersionComment[] = "SW_VERSION = 1.614";

// Pugixml format flags of the configuration files: no declaration, no indentation.
inline constexpr unsigned kPlainXml = pugi::format_raw | pugi::format_no_declaration;

// The text of `doc` as written to disk (UTF-8).
std::string xml_text(const pugi::xml_document& doc, unsigned format = kPlainXml);

// Writes `doc` to `file` safely; the error names the file and the reason.
[[nodiscard]] std::expected<void, std::string> save_xml_file(const pugi::xml_document& doc,
                                                             const std::filesystem::path& file,
                                                             unsigned format = kPlainXml);

} // namespace tessaril
