#pragma once
// BACnet application values: what a property holds, encoded and read back with
// their application tags, and shown as text.

#include "core/bacnet/bacnet_tags.h"

#include <cstdint>
#include <expected>
#include <string>
#include <variant>
#include <vector>

namespace tessaril::bacnet {

// Character sets of a character string.
enum Charset : std::uint8_t {
    kCharsetUtf8 = 0,     // ANSI X3.4 in older revisions, UTF-8 since
    kCharsetUcs2 = 4,
    kCharsetLatin1 = 5,   // ISO 8859-1
};

struct Null {
    bool operator==(const Null&) const = default;
};
struct Unsigned {
    std::uint64_t value = 0;
    bool operator==(const Unsigned&) const = default;
};
struct Signed {
    std::int64_t value = 0;
    bool operator==(const Signed&) const = default;
};
struct Enumerated {
    std::uint32_t value = 0;
    bool operator==(const Enumerated&) const = default;
};
struct OctetString {
    Bytes bytes;
    bool operator==(const OctetString&) const = default;
};
struct CharacterString {
    std::uint8_t charset = kCharsetUtf8;
    std::string bytes; // as sent, in `charset`
    bool operator==(const CharacterString&) const = default;
};
struct BitString {
    std::vector<bool> bits;
    bool operator==(const BitString&) const = default;
};
struct Date {
    std::uint8_t year_since_1900 = 0, month = 0, day = 0, weekday = 0; // 255: any
    bool operator==(const Date&) const = default;
};
struct Time {
    std::uint8_t hour = 0, minute = 0, second = 0, hundredths = 0; // 255: any
    bool operator==(const Time&) const = default;
};

using Value = std::variant<Null, bool, Unsigned, Signed, float, double, OctetString, CharacterString,
                           BitString, Enumerated, Date, Time, ObjectId>;

// Appends `value` with its application tag.
void encode_value(Encoder& out, const Value& value);

// The application-tagged value at the decoder's position.
[[nodiscard]] std::expected<Value, Malformed> decode_value(Decoder& in);

// The application-tagged values up to the context closing tag `closing`, which
// is left unread; at most `limit` of them.
[[nodiscard]] std::expected<std::vector<Value>, Malformed> decode_values_until(Decoder& in, std::uint8_t closing,
                                                                               std::size_t limit);

// A character string as UTF-8: UTF-8 (or, when it is not valid UTF-8, each byte
// as its ISO 8859-1 character), ISO 8859-1 and UCS-2; nothing for other sets.
[[nodiscard]] std::optional<std::string> string_utf8(const CharacterString& text);

// A character string of 8-bit text (the low byte of each character, as the
// images store names) as the converter sends it: plain ASCII as character set 0,
// anything else as ISO 8859-1.
CharacterString device_string(std::string_view eight_bit);

// A readable form of the values of a property: numbers in decimal, texts as
// they are, dates as yyyy-mm-dd, times as hh:mm:ss, bits as 0 and 1.
std::string values_text(const std::vector<Value>& values);

} // namespace tessaril::bacnet
