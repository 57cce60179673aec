/*
 * Converts between the Value variant and application-tagged bytes, and renders values as text.
 * decode_value reads one tag and dispatches by application tag number to helpers that check the
 * content length. encode_value dispatches on the variant alternative to the matching Encoder
 * method. decode_values_until collects values up to a context closing tag, with a cap. string_utf8
 * and device_string convert character strings according to their character-set byte.
 */
#include "core/bacnet/bacnet_values.h"

#include "core/common/text_codec.h"

#include <algorithm>
#include <bit>
#include <cstdio>

namespace tessaril::bacnet {
namespace {

// Merges several lambdas into one callable so std::visit can pick an overload per alternative.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};

// Requires the exact width, reads the bits big-endian, and reinterprets them: 8 bytes as a double,
// otherwise as a float.
std::expected<Value, Malformed> fixed_width(Decoder& in, const Tag& tag, std::uint32_t width, std::string_view what)
{
    if (tag.length != width)
        return std::unexpected(std::string(what) + " of " + std::to_string(tag.length) + " bytes");
    const auto bits = in.unsigned_content(width);
    if (!bits)
        return std::unexpected(bits.error());
    if (width == 8)
        return std::bit_cast<double>(*bits);
    return std::bit_cast<float>(static_cast<std::uint32_t>(*bits));
}

// A date or time keeps its four bytes as they are, while an object identifier is assembled
// big-endian into its 32-bit word.
std::expected<Value, Malformed> four_bytes(Decoder& in, const Tag& tag, AppTag kind)
{
    if (tag.length != 4)
        return std::unexpected("a date, time or identifier of " + std::to_string(tag.length) + " bytes");
    const auto b = in.content(4);
    if (!b)
        return std::unexpected(b.error());
    const auto& v = *b;
    if (kind == AppTag::Date)
        return Date{v[0], v[1], v[2], v[3]};
    if (kind == AppTag::Time)
        return Time{v[0], v[1], v[2], v[3]};
    return object_id_of(static_cast<std::uint32_t>(v[0] << 24 | v[1] << 16 | v[2] << 8 | v[3]));
}

// Sign-extends by moving the raw bytes to the top of 64 bits and shifting back arithmetically. For
// example, length 1 with raw 0xFF shifts by 56 and gives -1. unsigned_content has already limited
// the length to 1 to 8, so the shift is 0 to 56.
std::expected<Value, Malformed> signed_value(Decoder& in, const Tag& tag)
{
    const auto raw = in.unsigned_content(tag.length);
    if (!raw)
        return std::unexpected(raw.error());
    const unsigned shift = 64 - 8 * tag.length;
    return Signed{static_cast<std::int64_t>(*raw << shift) >> shift};
}

// The first byte counts unused trailing bits (0 to 7), and a string with no bit octets must report
// 0. For example, length 3 with 6 unused gives (3 - 1) * 8 - 6 = 10 bits, read most significant
// first.
std::expected<Value, Malformed> bit_string(Decoder& in, const Tag& tag)
{
    if (tag.length == 0)
        return std::unexpected("a bit string without its unused-bits byte");
    const auto b = in.content(tag.length);
    if (!b)
        return std::unexpected(b.error());
    const std::uint8_t unused = (*b)[0];
    if (unused > 7 || (tag.length == 1 && unused != 0))
        return std::unexpected("a bit string with " + std::to_string(unused) + " unused bits");
    BitString bits;
    const std::size_t count = (tag.length - 1) * 8 - unused;
    for (std::size_t i = 0; i < count; ++i)
        bits.bits.push_back(((*b)[1 + i / 8] & (0x80 >> (i % 8))) != 0);
    return bits;
}

// Tag numbers above 12 match no case and fall through to the error after the switch.
std::expected<Value, Malformed> application_value(Decoder& in, const Tag& tag)
{
    const auto kind = static_cast<AppTag>(tag.number);
    switch (kind) {
    case AppTag::Null: return Null{};
    // A Boolean's value is its length field; any nonzero length is true.
    case AppTag::Boolean: return tag.length != 0;
    case AppTag::Unsigned:
    case AppTag::Enumerated: {
        const auto v = in.unsigned_content(tag.length);
        if (!v)
            return std::unexpected(v.error());
        if (kind == AppTag::Unsigned)
            return Unsigned{*v};
        if (*v > 0xFFFFFFFF)
            return std::unexpected("an enumerated value past 32 bits");
        return Enumerated{static_cast<std::uint32_t>(*v)};
    }
    case AppTag::Signed: return signed_value(in, tag);
    case AppTag::Real: return fixed_width(in, tag, 4, "a real");
    case AppTag::Double: return fixed_width(in, tag, 8, "a double");
    case AppTag::OctetString:
    case AppTag::CharacterString: {
        // A character string needs at least its charset byte; an octet string may be empty.
        if (kind == AppTag::CharacterString && tag.length == 0)
            return std::unexpected("a character string without its character set");
        const auto b = in.content(tag.length);
        if (!b)
            return std::unexpected(b.error());
        if (kind == AppTag::OctetString)
            return OctetString{{b->begin(), b->end()}};
        return CharacterString{(*b)[0], std::string(b->begin() + 1, b->end())};
    }
    case AppTag::BitString: return bit_string(in, tag);
    case AppTag::Date:
    case AppTag::Time:
    case AppTag::ObjectIdentifier: return four_bytes(in, tag, kind);
    }
    return std::unexpected("unknown application tag " + std::to_string(tag.number));
}

std::string two_digits(unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02u", value);
    return text;
}

// Six significant digits: 21.5 prints as "21.5" and 1234567 as "1.23457e+06".
std::string number_text(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

// 255 in a field means any value and prints as asterisks. For example, year 124, month 255 and day
// 3 give "2024-**-03"; the weekday is not shown.
std::string date_text(const Date& d)
{
    const auto part = [](std::uint8_t v, std::string any) { return v == 255 ? any : two_digits(v); };
    const std::string year = d.year_since_1900 == 255 ? "****" : std::to_string(1900 + d.year_since_1900);
    return year + "-" + part(d.month, "**") + "-" + part(d.day, "**");
}

// Hundredths are left out of the text.
std::string time_text(const Time& t)
{
    const auto part = [](std::uint8_t v) { return v == 255 ? std::string("**") : two_digits(v); };
    return part(t.hour) + ":" + part(t.minute) + ":" + part(t.second);
}

// An octet string shows only its size, and a character string that cannot be converted shows "?".
std::string value_text(const Value& value)
{
    return std::visit(
        Overloaded{
            [](const Null&) { return std::string("null"); },
            [](bool b) { return std::string(b ? "true" : "false"); },
            [](const Unsigned& u) { return std::to_string(u.value); },
            [](const Signed& s) { return std::to_string(s.value); },
            [](float f) { return number_text(f); },
            [](double d) { return number_text(d); },
            [](const OctetString& o) { return std::to_string(o.bytes.size()) + " bytes"; },
            [](const CharacterString& c) { return string_utf8(c).value_or("?"); },
            [](const BitString& b) {
                std::string bits;
                for (const bool bit : b.bits)
                    bits += bit ? '1' : '0';
                return bits;
            },
            [](const Enumerated& e) { return std::to_string(e.value); },
            [](const Date& d) { return date_text(d); },
            [](const Time& t) { return time_text(t); },
            [](const ObjectId& id) { return std::to_string(id.type) + ":" + std::to_string(id.instance); },
        },
        value);
}

} // namespace

void encode_value(Encoder& out, const Value& value)
{
    std::visit(Overloaded{
                   [&](const Null&) { out.app_null(); },
                   [&](bool b) { out.app_boolean(b); },
                   [&](const Unsigned& u) { out.app_unsigned(u.value); },
                   [&](const Signed& s) { out.app_signed(s.value); },
                   [&](float f) { out.app_real(f); },
                   [&](double d) { out.app_double(d); },
                   [&](const OctetString& o) { out.app_octets(o.bytes); },
                   [&](const CharacterString& c) { out.app_character_string(c.charset, c.bytes); },
                   [&](const BitString& b) { out.app_bit_string(b.bits); },
                   [&](const Enumerated& e) { out.app_enumerated(e.value); },
                   [&](const Date& d) { out.app_date(d.year_since_1900, d.month, d.day, d.weekday); },
                   [&](const Time& t) { out.app_time(t.hour, t.minute, t.second, t.hundredths); },
                   [&](const ObjectId& id) { out.app_object_id(id); },
               },
               value);
}

// Rejects context tags and opening or closing tags, so only application-tagged values are decoded.
std::expected<Value, Malformed> decode_value(Decoder& in)
{
    const auto tag = in.read_tag();
    if (!tag)
        return std::unexpected(tag.error());
    if (tag->context || tag->kind != Tag::Kind::Value)
        return std::unexpected("an application-tagged value expected");
    return application_value(in, *tag);
}

// Stops at context closing tag `closing` without consuming it, so an empty list returns at once.
// The cap is checked before each read: exactly `limit` values are accepted, and one more fails.
// Running out of bytes before the closing tag fails.
std::expected<std::vector<Value>, Malformed> decode_values_until(Decoder& in, std::uint8_t closing,
                                                                 std::size_t limit)
{
    std::vector<Value> values;
    while (!in.next_is_closing(closing)) {
        if (in.at_end())
            return std::unexpected("closing tag " + std::to_string(closing) + " missing");
        if (values.size() == limit)
            return std::unexpected("more than " + std::to_string(limit) + " values in one property");
        auto value = decode_value(in);
        if (!value)
            return std::unexpected(value.error());
        values.push_back(std::move(*value));
    }
    return values;
}

// UTF-8 text is kept only if a round trip through UTF-16 returns the same bytes; otherwise it is
// converted with low_bytes_to_utf8, as Latin-1 is. UCS-2 is read as big-endian pairs, and an odd
// byte count gives nullopt. Any other charset gives nullopt.
std::optional<std::string> string_utf8(const CharacterString& text)
{
    switch (text.charset) {
    case kCharsetUtf8:
        if (utf16_to_utf8(utf8_to_utf16(text.bytes)) == text.bytes)
            return text.bytes;
        return low_bytes_to_utf8(text.bytes);
    case kCharsetLatin1: return low_bytes_to_utf8(text.bytes);
    case kCharsetUcs2: {
        if (text.bytes.size() % 2 != 0)
            return std::nullopt;
        std::u16string units;
        for (std::size_t i = 0; i < text.bytes.size(); i += 2)
            units += static_cast<char16_t>(static_cast<unsigned char>(text.bytes[i]) << 8
                                           | static_cast<unsigned char>(text.bytes[i + 1]));
        return utf16_to_utf8(units);
    }
    default: return std::nullopt;
    }
}

// Text with every byte below 0x80 is labeled UTF-8, and anything else Latin-1. The bytes
// themselves are copied unchanged.
CharacterString device_string(std::string_view eight_bit)
{
    const bool ascii = std::ranges::all_of(eight_bit, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return {ascii ? kCharsetUtf8 : kCharsetLatin1, std::string(eight_bit)};
}

// Joins the texts with single spaces; an empty list gives an empty string.
std::string values_text(const std::vector<Value>& values)
{
    std::string text;
    for (const auto& value : values) {
        if (!text.empty())
            text += ' ';
        text += value_text(value);
    }
    return text;
}

} // namespace tessaril::bacnet
