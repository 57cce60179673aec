#pragma once
// ParGen.xml: the file of the communication settings. The root element Par_Gen
// holds one child element per setting with its value as text.

#include "core/comm_settings/comm_settings.h"

#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tessaril {

// Element texts under the root, by element name. Only the first element of each
// name counts; one whose content is not a single text is left out, as unreadable.
using ParGenValues = std::map<std::string, std::string, std::less<>>;

// The element texts of a ParGen.xml document; nothing when it is not well-formed XML.
[[nodiscard]] std::optional<ParGenValues> parse_pargen_values(std::string_view xml);

// The element texts of a ParGen.xml file; nothing when it is missing, unreadable or
// not well-formed. For readers that apply their own defaults.
[[nodiscard]] std::optional<ParGenValues> read_pargen_values(const std::filesystem::path& file);

// Fills `settings` from element texts, as the Set Communication dialog loads: a missing
// or unreadable value takes its default; the Eth2_ fields change only for BACnet_Type 2.
void apply_pargen_values(const ParGenValues& values, CommSettings& settings);

// Loads ParGen.xml into `settings` (the dialog's working copy); a missing or
// malformed file gives every default.
void load_comm_settings(const std::filesystem::path& file, CommSettings& settings);

// The same from the document text (the fuzz target's entry point).
void load_comm_settings_text(std::string_view xml, CommSettings& settings);

// The ParGen.xml document of `settings`, exactly as it is written to disk.
std::string pargen_text(const CommSettings& settings);

// Writes `settings` to `file` safely; the error names the file and the reason.
[[nodiscard]] std::expected<void, std::string> save_comm_settings(const std::filesystem::path& file,
                                                                  const CommSettings& settings);

} // namespace tessaril
