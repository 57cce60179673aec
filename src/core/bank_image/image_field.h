#pragma once
// A named field of a bank image layout: where it sits, how wide it is and how
// its bytes read. The layout tables are lists of these, so the compiler that
// writes a field and the inspector that lists it use the same row.

#include "core/common/byte_order.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tessaril::compiler {

enum class FieldKind : std::uint8_t {
    Number,    // unsigned, least significant byte first
    BigEndian, // unsigned, most significant byte first
    Address,   // a device address or file offset (a Number shown in hexadecimal)
    Octets,    // four bytes shown as a dotted quad, first byte first
    Text,      // 8-bit characters up to the first zero byte
    Bytes,     // raw bytes, shown in hexadecimal
};

struct Field {
    std::string_view name;
    std::size_t offset;
    std::size_t width;
    FieldKind kind = FieldKind::Number;

    constexpr std::size_t end() const { return offset + width; }
};

// The same field placed `base` bytes further on (a record inside a table).
constexpr Field at(const Field& field, std::size_t base)
{
    return {field.name, field.offset + base, field.width, field.kind};
}

// Stores `value` into a numeric field (its low bytes when it is wider than the field).
inline void put(std::span<std::uint8_t> image, const Field& field, std::uint64_t value)
{
    if (field.kind == FieldKind::BigEndian)
        store_be(image, field.offset, value, field.width);
    else
        store_le(image, field.offset, value, field.width);
}

// Stores four octets, first octet first.
inline void put(std::span<std::uint8_t> image, const Field& field,
                const std::array<std::uint8_t, 4>& octets)
{
    for (std::size_t i = 0; i < octets.size(); ++i)
        store_u8(image, field.offset + i, octets[i]);
}

// Stores 8-bit text cut to the field; the rest of the field is left as it is.
inline void put_text(std::span<std::uint8_t> image, const Field& field, std::string_view text)
{
    store_text(image, field.offset, text, field.width);
}

// Fills every byte of the field with `value`.
inline void fill(std::span<std::uint8_t> image, const Field& field, std::uint8_t value)
{
    for (std::size_t i = 0; i < field.width; ++i)
        store_u8(image, field.offset + i, value);
}

} // namespace tessaril::compiler
