#pragma once
// Little- and big-endian stores into fixed-size images. A store outside the
// buffer is a programming error and throws std::out_of_range.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>

namespace tessaril {

// Stores the `width` low bytes of `value` at `offset`, least significant first.
inline void store_le(std::span<std::uint8_t> image, std::size_t offset, std::uint64_t value,
                     std::size_t width)
{
    if (offset > image.size() || width > image.size() - offset)
        throw std::out_of_range("store past the end of the image");
    for (std::size_t i = 0; i < width; ++i)
        image[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Stores the `width` low bytes of `value` at `offset`, most significant first.
inline void store_be(std::span<std::uint8_t> image, std::size_t offset, std::uint64_t value,
                     std::size_t width)
{
    if (offset > image.size() || width > image.size() - offset)
        throw std::out_of_range("store past the end of the image");
    for (std::size_t i = 0; i < width; ++i)
        image[offset + i] = static_cast<std::uint8_t>(value >> (8 * (width - 1 - i)));
}

inline void store_u8(std::span<std::uint8_t> image, std::size_t offset, std::uint64_t value)
{
    store_le(image, offset, value, 1);
}
inline void store_le16(std::span<std::uint8_t> image, std::size_t offset, std::uint64_t value)
{
    store_le(image, offset, value, 2);
}
inline void store_le32(std::span<std::uint8_t> image, std::size_t offset, std::uint64_t value)
{
    store_le(image, offset, value, 4);
}
inline void store_be32(std::span<std::uint8_t> image, std::size_t offset, std::uint64_t value)
{
    store_be(image, offset, value, 4);
}

// Copies 8-bit text into a field of `width` bytes, cut to the field; the rest of
// the field is left as it is.
inline void store_text(std::span<std::uint8_t> image, std::size_t offset, std::string_view text,
                       std::size_t width)
{
    if (offset > image.size() || width > image.size() - offset)
        throw std::out_of_range("store past the end of the image");
    for (std::size_t i = 0; i < text.size() && i < width; ++i)
        image[offset + i] = static_cast<std::uint8_t>(text[i]);
}

} // namespace tessaril
