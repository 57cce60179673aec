/*
 * Implements BACnet's tagged encoding. The first header byte packs the tag number in the high four
 * bits, a context flag in bit 3, and a length or marker in the low three bits; extended forms add
 * a byte for numbers above 14 and extra bytes for lengths of 5 and up. Encoder appends headers and
 * content to a caller-owned buffer. Decoder reads through a ByteReader, and every typed read goes
 * through read_tag. Lookahead (peek_tag and the next_is_* checks) reads from a copy, so only
 * read_tag and the typed reads advance the position.
 */
#include "core/bacnet/bacnet_tags.h"

#include <bit>
#include <cstring>

namespace tessaril::bacnet {
namespace {

constexpr std::uint8_t kContextBit = 0x08;
constexpr std::uint8_t kExtendedTagNumber = 15;
constexpr std::uint8_t kExtendedLength = 5;
constexpr std::uint8_t kOpeningLvt = 6;
constexpr std::uint8_t kClosingLvt = 7;
constexpr std::uint8_t kTwoByteLength = 254;
constexpr std::uint8_t kFourByteLength = 255;

// Used only in error messages.
std::string tag_name(std::uint8_t number, bool context)
{
    return (context ? "context tag " : "application tag ") + std::to_string(number);
}

} // namespace

// Keeps the low 10 bits of the type and the low 22 bits of the instance. For example, type 8 with
// instance 1 gives 0x02000001.
std::uint32_t object_id_word(ObjectId id)
{
    return static_cast<std::uint32_t>(id.type & 0x3FF) << 22 | (id.instance & kMaxInstance);
}

// The type is the top 10 bits, so it is always below 1024.
ObjectId object_id_of(std::uint32_t word)
{
    return {static_cast<std::uint16_t>(word >> 22), word & kMaxInstance};
}

// Counts bytes until the rest of the value is zero. For example, 255 needs 1, 256 needs 2, and 0
// still takes 1.
std::size_t unsigned_width(std::uint64_t value)
{
    std::size_t width = 1;
    while (width < 8 && (value >> (8 * width)) != 0)
        ++width;
    return width;
}

// A number above 14 is written as 15 in the nibble with the real number in a following byte. A
// length of 5 or more is written as 5 in the low bits, followed by the length itself. For example,
// length 300 gives low bits 5, then 254, then 01 2C.
void Encoder::tag(std::uint8_t number, bool context, std::uint32_t length)
{
    std::uint8_t first = context ? kContextBit : 0;
    first |= static_cast<std::uint8_t>((number <= 14 ? number : kExtendedTagNumber) << 4);
    first |= static_cast<std::uint8_t>(length < kExtendedLength ? length : kExtendedLength);
    out_.push_back(first);
    if (number > 14)
        out_.push_back(number);
    if (length < kExtendedLength)
        return;
    // 254 and 255 act as markers for the two- and four-byte forms, so a one-byte length stops at
    // 253.
    if (length <= 253) {
        out_.push_back(static_cast<std::uint8_t>(length));
    } else if (length <= 0xFFFF) {
        out_.push_back(kTwoByteLength);
        unsigned_content(length, 2);
    } else {
        out_.push_back(kFourByteLength);
        unsigned_content(length, 4);
    }
}

// A context tag of length 0 is written first; the opening marker 6 is then ORed into the last byte
// written.
void Encoder::opening(std::uint8_t number)
{
    tag(number, true, 0);
    out_.back() |= kOpeningLvt;
}

void Encoder::closing(std::uint8_t number)
{
    tag(number, true, 0);
    out_.back() |= kClosingLvt;
}

void Encoder::raw(ByteSpan bytes)
{
    out_.insert(out_.end(), bytes.begin(), bytes.end());
}

// Writes the low `width` bytes of `value` big-endian, most significant first.
void Encoder::unsigned_content(std::uint64_t value, std::size_t width)
{
    for (std::size_t i = width; i-- > 0;)
        out_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void Encoder::context_unsigned(std::uint8_t number, std::uint64_t value)
{
    const auto width = unsigned_width(value);
    tag(number, true, static_cast<std::uint32_t>(width));
    unsigned_content(value, width);
}

void Encoder::context_object_id(std::uint8_t number, ObjectId id)
{
    tag(number, true, 4);
    unsigned_content(object_id_word(id), 4);
}

void Encoder::app_null()
{
    tag(static_cast<std::uint8_t>(AppTag::Null), false, 0);
}

// A Boolean has no content bytes; its value travels in the length field as 0 or 1.
void Encoder::app_boolean(bool value)
{
    tag(static_cast<std::uint8_t>(AppTag::Boolean), false, value ? 1 : 0);
}

void Encoder::app_unsigned(std::uint64_t value)
{
    const auto width = unsigned_width(value);
    tag(static_cast<std::uint8_t>(AppTag::Unsigned), false, static_cast<std::uint32_t>(width));
    unsigned_content(value, width);
}

// Picks the smallest two's-complement width whose range [-2^(8w-1), 2^(8w-1)) holds the value. For
// example, -128 takes 1 byte and 128 takes 2.
void Encoder::app_signed(std::int64_t value)
{
    std::size_t width = 1;
    while (width < 8) {
        const std::int64_t low = -(std::int64_t{1} << (8 * width - 1));
        if (value >= low && value < -low)
            break;
        ++width;
    }
    tag(static_cast<std::uint8_t>(AppTag::Signed), false, static_cast<std::uint32_t>(width));
    // Taking the low `width` bytes of the converted value yields the two's-complement form.
    unsigned_content(static_cast<std::uint64_t>(value), width);
}

void Encoder::app_real(float value)
{
    tag(static_cast<std::uint8_t>(AppTag::Real), false, 4);
    // The float's bit pattern is written big-endian.
    unsigned_content(std::bit_cast<std::uint32_t>(value), 4);
}

void Encoder::app_double(double value)
{
    tag(static_cast<std::uint8_t>(AppTag::Double), false, 8);
    unsigned_content(std::bit_cast<std::uint64_t>(value), 8);
}

void Encoder::app_octets(ByteSpan value)
{
    tag(static_cast<std::uint8_t>(AppTag::OctetString), false, static_cast<std::uint32_t>(value.size()));
    raw(value);
}

// The length counts the leading character-set byte as well as the text bytes.
void Encoder::app_character_string(std::uint8_t charset, std::string_view bytes)
{
    tag(static_cast<std::uint8_t>(AppTag::CharacterString), false, static_cast<std::uint32_t>(bytes.size() + 1));
    out_.push_back(charset);
    for (const char c : bytes)
        out_.push_back(static_cast<std::uint8_t>(c));
}

// The first content byte counts the unused trailing bits of the last octet, and bits are packed
// most significant first. For example, 10 bits need 2 octets with 6 unused, so the length is 3. An
// empty vector gives length 1 with an unused count of 0.
void Encoder::app_bit_string(const std::vector<bool>& bits)
{
    const std::size_t octets = (bits.size() + 7) / 8;
    tag(static_cast<std::uint8_t>(AppTag::BitString), false, static_cast<std::uint32_t>(octets + 1));
    out_.push_back(static_cast<std::uint8_t>(octets * 8 - bits.size()));
    for (std::size_t o = 0; o < octets; ++o) {
        std::uint8_t b = 0;
        for (std::size_t i = 0; i < 8 && o * 8 + i < bits.size(); ++i)
            if (bits[o * 8 + i])
                b |= static_cast<std::uint8_t>(0x80 >> i);
        out_.push_back(b);
    }
}

void Encoder::app_enumerated(std::uint32_t value)
{
    const auto width = unsigned_width(value);
    tag(static_cast<std::uint8_t>(AppTag::Enumerated), false, static_cast<std::uint32_t>(width));
    unsigned_content(value, width);
}

// The four bytes are written as given, with no range checks.
void Encoder::app_date(std::uint8_t year_since_1900, std::uint8_t month, std::uint8_t day, std::uint8_t weekday)
{
    tag(static_cast<std::uint8_t>(AppTag::Date), false, 4);
    out_.insert(out_.end(), {year_since_1900, month, day, weekday});
}

void Encoder::app_time(std::uint8_t hour, std::uint8_t minute, std::uint8_t second, std::uint8_t hundredths)
{
    tag(static_cast<std::uint8_t>(AppTag::Time), false, 4);
    out_.insert(out_.end(), {hour, minute, second, hundredths});
}

void Encoder::app_object_id(ObjectId id)
{
    tag(static_cast<std::uint8_t>(AppTag::ObjectIdentifier), false, 4);
    unsigned_content(object_id_word(id), 4);
}

// Reads from a copy of this decoder, so this object's reader_ is not advanced.
std::expected<Tag, Malformed> Decoder::peek_tag() const
{
    Decoder copy = *this;
    return copy.read_tag();
}

// Reads one header byte, an extended tag number byte if the nibble is 15, and then any extended
// length bytes.
std::expected<Tag, Malformed> Decoder::read_tag()
{
    const auto first = reader_.u8();
    if (!first)
        return std::unexpected("a tag is cut off");
    Tag tag;
    tag.context = (*first & kContextBit) != 0;
    tag.number = static_cast<std::uint8_t>(*first >> 4);
    if (tag.number == kExtendedTagNumber) {
        const auto extended = reader_.u8();
        if (!extended)
            return std::unexpected("an extended tag number is cut off");
        tag.number = *extended;
    }
    const std::uint8_t lvt = *first & 0x07;
    // Low bits 6 and 7 mean opening and closing only on context tags; application tags with these
    // values are rejected below.
    if (tag.context && (lvt == kOpeningLvt || lvt == kClosingLvt)) {
        tag.kind = lvt == kOpeningLvt ? Tag::Kind::Opening : Tag::Kind::Closing;
        return tag;
    }
    // Values 0 to 4 are the length itself, which is also where an application Boolean keeps its
    // value.
    if (lvt < kExtendedLength) {
        tag.length = lvt;
        return tag;
    }
    if (!tag.context && lvt > kExtendedLength)
        return std::unexpected(tag_name(tag.number, false) + " has no valid length");
    // Only low bits 5 reach here. The next byte is the length, or 254/255 announcing a 2- or
    // 4-byte big-endian length. For example, 0x75 0x20 is application tag 7 with length 32.
    const auto extended = reader_.u8();
    if (!extended)
        return std::unexpected("the length of " + tag_name(tag.number, tag.context) + " is cut off");
    std::optional<std::uint64_t> length = *extended;
    if (*extended == kTwoByteLength)
        length = reader_.be(2);
    else if (*extended == kFourByteLength)
        length = reader_.be(4);
    if (!length)
        return std::unexpected("the length of " + tag_name(tag.number, tag.context) + " is cut off");
    // An overlong length is rejected before any content read. Reads that expect content can rely
    // on this check.
    if (*length > reader_.remaining())
        return std::unexpected(tag_name(tag.number, tag.context) + " claims " + std::to_string(*length)
                               + " bytes, more than the message holds");
    tag.length = static_cast<std::uint32_t>(*length);
    return tag;
}

// Returns false on a malformed header as well as on a tag that does not match.
bool Decoder::next_is_opening(std::uint8_t number) const
{
    const auto tag = peek_tag();
    return tag && tag->context && tag->kind == Tag::Kind::Opening && tag->number == number;
}

bool Decoder::next_is_closing(std::uint8_t number) const
{
    const auto tag = peek_tag();
    return tag && tag->context && tag->kind == Tag::Kind::Closing && tag->number == number;
}

bool Decoder::next_is_context(std::uint8_t number) const
{
    const auto tag = peek_tag();
    return tag && tag->context && tag->kind == Tag::Kind::Value && tag->number == number;
}

// The header is checked through peek first and then consumed. The result of read_tag is dropped
// because the peek already decoded the same bytes.
std::expected<void, Malformed> Decoder::expect_opening(std::uint8_t number)
{
    if (!next_is_opening(number))
        return std::unexpected("opening tag " + std::to_string(number) + " expected");
    (void)read_tag();
    return {};
}

std::expected<void, Malformed> Decoder::expect_closing(std::uint8_t number)
{
    if (!next_is_closing(number))
        return std::unexpected("closing tag " + std::to_string(number) + " expected");
    (void)read_tag();
    return {};
}

std::expected<ByteSpan, Malformed> Decoder::content(std::uint32_t length)
{
    const auto bytes = reader_.take(length);
    if (!bytes)
        return std::unexpected("tagged content is cut off");
    return *bytes;
}

// The length must be 1 to 8. Length 0 is rejected, so an empty context or application unsigned
// fails here.
std::expected<std::uint64_t, Malformed> Decoder::unsigned_content(std::uint32_t length)
{
    if (length < 1 || length > 8)
        return std::unexpected("an unsigned value of " + std::to_string(length) + " bytes");
    const auto value = reader_.be(length);
    if (!value)
        return std::unexpected("an unsigned value is cut off");
    return *value;
}

// Rejects opening and closing tags, whose length field holds no content length.
std::expected<std::uint64_t, Malformed> Decoder::unsigned_of(const Tag& tag, std::string_view what)
{
    if (tag.kind != Tag::Kind::Value)
        return std::unexpected(std::string(what) + " expected, found an opening or closing tag");
    return unsigned_content(tag.length);
}

// Fails without consuming anything when the next tag is not context value tag `number`.
std::expected<std::uint64_t, Malformed> Decoder::context_unsigned(std::uint8_t number)
{
    if (!next_is_context(number))
        return std::unexpected("context tag " + std::to_string(number) + " expected");
    const auto tag = read_tag();
    if (!tag)
        return std::unexpected(tag.error());
    return unsigned_of(*tag, "a number");
}

// Goes through context_unsigned, so any width from 1 to 8 bytes is accepted and only the low 32
// bits are kept.
std::expected<ObjectId, Malformed> Decoder::context_object_id(std::uint8_t number)
{
    const auto word = context_unsigned(number);
    if (!word)
        return std::unexpected(word.error());
    return object_id_of(static_cast<std::uint32_t>(*word));
}

namespace {

// Consumes the tag even when it is the wrong kind, so the decoder cannot simply retry after a
// failure.
std::expected<Tag, Malformed> application_tag(Decoder& d, AppTag expected, std::string_view what)
{
    const auto tag = d.read_tag();
    if (!tag)
        return tag;
    if (tag->context || tag->kind != Tag::Kind::Value || tag->number != static_cast<std::uint8_t>(expected))
        return std::unexpected(std::string(what) + " expected");
    return tag;
}

} // namespace

std::expected<std::uint64_t, Malformed> Decoder::app_unsigned()
{
    const auto tag = application_tag(*this, AppTag::Unsigned, "an unsigned value");
    if (!tag)
        return std::unexpected(tag.error());
    return unsigned_of(*tag, "an unsigned value");
}

std::expected<std::uint32_t, Malformed> Decoder::app_enumerated()
{
    const auto tag = application_tag(*this, AppTag::Enumerated, "an enumerated value");
    if (!tag)
        return std::unexpected(tag.error());
    const auto value = unsigned_of(*tag, "an enumerated value");
    if (!value)
        return std::unexpected(value.error());
    // Enumerations are limited to 32 bits even though 8-byte content passes unsigned_content.
    if (*value > 0xFFFFFFFF)
        return std::unexpected("an enumerated value past 32 bits");
    return static_cast<std::uint32_t>(*value);
}

std::expected<ObjectId, Malformed> Decoder::app_object_id()
{
    const auto tag = application_tag(*this, AppTag::ObjectIdentifier, "an object identifier");
    if (!tag)
        return std::unexpected(tag.error());
    // Unlike context_object_id, the application form must be exactly 4 bytes.
    if (tag->length != 4)
        return std::unexpected("an object identifier of " + std::to_string(tag->length) + " bytes");
    const auto word = unsigned_content(4);
    if (!word)
        return std::unexpected(word.error());
    return object_id_of(static_cast<std::uint32_t>(*word));
}

} // namespace tessaril::bacnet
