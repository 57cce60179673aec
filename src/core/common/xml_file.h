#pragma once
// Loading and saving the configuration's XML files. Loading reads regular files
// of a bounded size only and never fetches or expands anything outside the file;
// saving goes through the safe writer.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace tessaril {

// The largest configuration file the readers take.
inline constexpr std::uintmax_t kXmlFileLimit = std::uintmax_t{16} << 20;

// The text of a configuration file that may be absent: nothing when there is no
// such file; an error naming the file and the reason when it cannot be read.
[[nodiscard]] std::expected<std::optional<std::string>, std::string> read_xml_file(
    const std::filesystem::path& file);

// Parses `text` into `doc` with the pugixml `options`. The text must be one
// configuration document: well-formed, with exactly one root element and no text
// beside it. Otherwise `doc` is empty and the error says why the text is "not a
// well-formed XML document" and at which byte.
[[nodiscard]] std::expected<void, std::string> parse_xml_text(pugi::xml_document& doc, std::string_view text,
                                                              unsigned options = pugi::parse_default);

// The error of `file` whose text is not well-formed for the reason `why` (from parse_xml_text).
[[nodiscard]] std::string not_well_formed_file(const std::filesystem::path& file, const std::string& why);

// Loads `file` into `doc`. On failure `doc` is empty and the error names the file
// and the reason: missing, not a readable regular file, or not well-formed.
[[nodiscard]] std::expected<void, std::string> load_xml_file(pugi::xml_document& doc,
                                                             const std::filesystem::path& file);

// The first top-level element of `doc`: the root the configuration readers use.
[[nodiscard]] pugi::xml_node first_element(const pugi::xml_document& doc);

// The comment the configuration dialogs write after the root element.
inline constexpr char kVersionComment[] = "SW_VERSION = 1.614";

// Pugixml format flags of the configuration files: no declaration, no indentation.
inline constexpr unsigned kPlainXml = pugi::format_raw | pugi::format_no_declaration;

// The text of `doc` as written to disk (UTF-8).
[[nodiscard]] std::string xml_text(const pugi::xml_document& doc, unsigned format = kPlainXml);

// Writes `doc` to `file` safely; the error names the file and the reason.
[[nodiscard]] std::expected<void, std::string> save_xml_file(const pugi::xml_document& doc,
                                               const std::filesystem::path& file,
                                               unsigned format = kPlainXml);

} // namespace tessaril
