#pragma once
// Rules for the texts that leave the configuration as published names and EDE
// fields: what would break a field of the semicolon-separated EDE file, what the
// device would cut, and how a name differs between the device and the EDE file
// when it holds a character outside ISO 8859-1.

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

// `utf8` for a message of one line: each control character shown as its picture
// (U+2400 to U+2421), a C1 control as U+FFFD.
[[nodiscard]] std::string visible_text(std::string_view utf8);

// The first character of `utf8` that the device's 8-bit form keeps as a zero
// byte, where the device ends a name: U+0000, a character U+xx00 (U+0100,
// U+0400, ...), or one beyond U+FFFF with such a surrogate half (U+1F600).
// Nothing when the whole name reaches the device.
[[nodiscard]] std::optional<char32_t> zero_byte_character(std::string_view utf8);

// `name` as the device publishes it (see PublishedForms::device).
[[nodiscard]] std::string device_form(std::string_view name);

// A published name as the two sides see it.
struct PublishedForms {
    std::string device; // what the device publishes: the low byte of each UTF-16 unit, read as ISO 8859-1, up to a zero byte
    std::string ede;    // what the EDE file carries: Windows-1252, '?' for what it lacks
};

// The two forms of `name` when it holds a character outside ISO 8859-1 (both in
// UTF-8, control characters shown as their pictures); nothing when both forms
// equal the name.
[[nodiscard]] std::optional<PublishedForms> differing_published_forms(std::string_view name);

} // namespace tessaril
