#pragma once
// Conversions between the UTF-8 strings of the core and the 8-bit and UTF-16
// forms that files, images and the device use.

#include <string>
#include <string_view>

namespace tessaril {

// Windows-1252 bytes to UTF-8.
std::string cp1252_to_utf8(std::string_view bytes);

// UTF-8 to Windows-1252; characters the code page lacks become '?'.
std::string utf8_to_cp1252(std::string_view utf8);

// UTF-8 to 8-bit text that keeps the low byte of each UTF-16 code unit, as the
// device images store names.
std::string utf8_to_low_bytes(std::string_view utf8);

// 8-bit text as the device images store it, back to UTF-8: each byte becomes the
// character of the same code, except zero, which becomes U+0100 (low byte zero),
// so that utf8_to_low_bytes gives the same bytes again.
std::string low_bytes_to_utf8(std::string_view bytes);

// UTF-8 to UTF-16 code units; a malformed sequence becomes U+FFFD.
std::u16string utf8_to_utf16(std::string_view utf8);

// UTF-8 to code points; a malformed sequence becomes U+FFFD.
std::u32string utf8_to_code_points(std::string_view utf8);

// Code points to UTF-8; a surrogate or a value past U+10FFFF becomes U+FFFD.
std::string code_points_to_utf8(std::u32string_view points);

// UTF-16 code units to UTF-8; a lone surrogate becomes U+FFFD.
std::string utf16_to_utf8(std::u16string_view utf16);

// `utf8` cut to its first `units` UTF-16 code units: a name cut to a length
// limit as the user counts it.
std::string utf8_prefix(std::string_view utf8, std::size_t units);

// The number of UTF-16 code units of a UTF-8 text: the length a user sees in a
// text box and the device counts.
std::size_t utf16_length(std::string_view utf8);

} // namespace tessaril
