#pragma once
// A cursor over received or stored bytes that never reads past the end: every
// read either yields a value and advances, or yields nothing and stays.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace tessaril {

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t position() const { return position_; }
    std::size_t remaining() const { return bytes_.size() - position_; }
    bool at_end() const { return position_ == bytes_.size(); }

    // The next byte.
    std::optional<std::uint8_t> u8()
    {
        if (at_end())
            return std::nullopt;
        return bytes_[position_++];
    }

    // The byte `ahead` places on, without advancing.
    std::optional<std::uint8_t> peek(std::size_t ahead = 0) const
    {
        if (ahead >= remaining())
            return std::nullopt;
        return bytes_[position_ + ahead];
    }

    // The next `count` bytes as an unsigned number, least significant first (count <= 8).
    std::optional<std::uint64_t> le(std::size_t count)
    {
        if (count > 8)
            return std::nullopt;
        const auto span = take(count);
        if (!span)
            return std::nullopt;
        std::uint64_t value = 0;
        for (std::size_t i = count; i-- > 0;)
            value = (value << 8) | (*span)[i];
        return value;
    }

    // The next `count` bytes as an unsigned number, most significant first (count <= 8).
    std::optional<std::uint64_t> be(std::size_t count)
    {
        if (count > 8)
            return std::nullopt;
        const auto span = take(count);
        if (!span)
            return std::nullopt;
        std::uint64_t value = 0;
        for (const auto b : *span)
            value = (value << 8) | b;
        return value;
    }

    // The next `count` bytes.
    std::optional<std::span<const std::uint8_t>> take(std::size_t count)
    {
        if (count > remaining())
            return std::nullopt;
        const auto span = bytes_.subspan(position_, count);
        position_ += count;
        return span;
    }

    // Moves to an absolute position; false (and no move) when it lies past the end.
    bool seek(std::size_t position)
    {
        if (position > bytes_.size())
            return false;
        position_ = position;
        return true;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

} // namespace tessaril
