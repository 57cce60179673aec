#pragma once
// Rules for the texts that leave the configuration as published names and EDE
// fields: what would break a field of the semicolon-separated EDE file, and how
// a name differs between the device and the EDE file when it holds a character
// outside ISO 8859-1.

#include <optional>
#include <string>
#include <string_view>

namespace tessaril {

// The catalogue message that refuses such a character: "Error! ... breaks the
// columns of the EDE file: " + the character's name.
inline constexpr int kMsgFieldBreakingCharacter = 2540;

// The first character of `utf8` that would shift a column or split a row of a
// semicolon-separated line: the separator ';' or a control character (U+0000 to
// U+001F, U+007F to U+009F). Nothing when the text is safe in one field.
[[nodiscard]] std::optional<char32_t> field_breaking_character(std::string_view utf8);

// A character as a message names it: "';'" for the separator, "U+000D" for others.
std::string character_name(char32_t character);

// A published name as the two sides see it.
struct PublishedForms {
    std::string device; // what the device publishes: the low byte of each UTF-16 unit, read as ISO 8859-1
    std::string ede;    // what the EDE file carries: Windows-1252, '?' for what it lacks
};

// The two forms of `name` when it holds a character outside ISO 8859-1 (both in
// UTF-8, control characters shown as their pictures); nothing when both forms
// equal the name.
[[nodiscard]] std::optional<PublishedForms> differing_published_forms(std::string_view name);

} // namespace tessaril
