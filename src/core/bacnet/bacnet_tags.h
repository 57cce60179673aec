#pragma once
// The tagged encoding of BACnet application data: tag headers (application and
// context, opening and closing), and the writer and bounds-checked reader of
// tagged values that every BACnet message of the device check is made of.

#include "core/common/byte_reader.h"

#include <compare>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessaril::bacnet {

using Bytes = std::vector<std::uint8_t>;
using ByteSpan = std::span<const std::uint8_t>;

// A reason why received bytes are not the BACnet message they claim to be.
using Malformed = std::string;

// Application tag numbers.
enum class AppTag : std::uint8_t {
    Null = 0,
    Boolean = 1,
    Unsigned = 2,
    Signed = 3,
    Real = 4,
    Double = 5,
    OctetString = 6,
    CharacterString = 7,
    BitString = 8,
    Enumerated = 9,
    Date = 10,
    Time = 11,
    ObjectIdentifier = 12,
};

// An object identifier: a 10-bit object type and a 22-bit instance.
struct ObjectId {
    std::uint16_t type = 0;
    std::uint32_t instance = 0;

    auto operator<=>(const ObjectId&) const = default;
};

inline constexpr std::uint32_t kMaxInstance = 0x3FFFFF; // 4194303, also "any device"

// The 32-bit form of `id` (type in the top 10 bits).
std::uint32_t object_id_word(ObjectId id);
// The identifier of a 32-bit form.
ObjectId object_id_of(std::uint32_t word);

// A tag header as read.
struct Tag {
    enum class Kind : std::uint8_t { Value, Opening, Closing };
    std::uint8_t number = 0;
    bool context = false;
    Kind kind = Kind::Value;
    // Content length in bytes; an application Boolean carries its value here.
    std::uint32_t length = 0;
};

// Appends tagged data to a byte buffer.
class Encoder {
public:
    explicit Encoder(Bytes& out) : out_(out) {}

    void tag(std::uint8_t number, bool context, std::uint32_t length);
    void opening(std::uint8_t number);
    void closing(std::uint8_t number);
    void raw(ByteSpan bytes);
    void byte(std::uint8_t value) { out_.push_back(value); }

    void context_unsigned(std::uint8_t number, std::uint64_t value);
    void context_enumerated(std::uint8_t number, std::uint32_t value) { context_unsigned(number, value); }
    void context_object_id(std::uint8_t number, ObjectId id);

    void app_null();
    void app_boolean(bool value);
    void app_unsigned(std::uint64_t value);
    void app_signed(std::int64_t value);
    void app_real(float value);
    void app_double(double value);
    void app_octets(ByteSpan value);
    void app_character_string(std::uint8_t charset, std::string_view bytes);
    void app_bit_string(const std::vector<bool>& bits);
    void app_enumerated(std::uint32_t value);
    void app_date(std::uint8_t year_since_1900, std::uint8_t month, std::uint8_t day, std::uint8_t weekday);
    void app_time(std::uint8_t hour, std::uint8_t minute, std::uint8_t second, std::uint8_t hundredths);
    void app_object_id(ObjectId id);

private:
    void unsigned_content(std::uint64_t value, std::size_t width);

    Bytes& out_;
};

// The smallest number of bytes that hold `value` (at least one).
std::size_t unsigned_width(std::uint64_t value);

// Reads tagged data through a bounds-checked cursor; every read returns the
// reason when the bytes are not what it expects.
class Decoder {
public:
    explicit Decoder(ByteSpan bytes) : reader_(bytes) {}

    bool at_end() const { return reader_.at_end(); }
    std::size_t remaining() const { return reader_.remaining(); }

    // The next tag header without moving past it.
    [[nodiscard]] std::expected<Tag, Malformed> peek_tag() const;
    // The next tag header; a value tag's content then follows.
    [[nodiscard]] std::expected<Tag, Malformed> read_tag();
    // Whether the next tag is the context opening (or closing) tag `number`.
    [[nodiscard]] bool next_is_opening(std::uint8_t number) const;
    [[nodiscard]] bool next_is_closing(std::uint8_t number) const;
    // Whether the next tag is context value tag `number`.
    [[nodiscard]] bool next_is_context(std::uint8_t number) const;

    [[nodiscard]] std::expected<void, Malformed> expect_opening(std::uint8_t number);
    [[nodiscard]] std::expected<void, Malformed> expect_closing(std::uint8_t number);
    [[nodiscard]] std::expected<std::uint64_t, Malformed> context_unsigned(std::uint8_t number);
    [[nodiscard]] std::expected<ObjectId, Malformed> context_object_id(std::uint8_t number);
    [[nodiscard]] std::expected<std::uint64_t, Malformed> app_unsigned();
    [[nodiscard]] std::expected<std::uint32_t, Malformed> app_enumerated();
    [[nodiscard]] std::expected<ObjectId, Malformed> app_object_id();

    // The `length` content bytes of the tag just read.
    [[nodiscard]] std::expected<ByteSpan, Malformed> content(std::uint32_t length);
    // Content bytes read as an unsigned number of 1 to 8 bytes.
    [[nodiscard]] std::expected<std::uint64_t, Malformed> unsigned_content(std::uint32_t length);

private:
    [[nodiscard]] std::expected<std::uint64_t, Malformed> unsigned_of(const Tag& tag, std::string_view what);

    ByteReader reader_;
};

} // namespace tessaril::bacnet
