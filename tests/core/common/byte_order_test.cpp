/*
 * Tests the byte-image helpers and ByteReader. The helpers store fixed-width integers little- or
 * big-endian, and text cut to a field, at an offset, and throw for any byte outside the image.
 * ByteReader reads, peeks and seeks over bytes, and answers a read past the end with an empty
 * optional that leaves its position where it was.
 */
#include "core/common/byte_order.h"
#include "core/common/byte_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace tessaril {
namespace {

TEST(ByteOrder, StoresLittleAndBigEndian)
{
    std::array<std::uint8_t, 8> image{};
    store_le32(image, 0, 0x4E61BC00);
    store_be32(image, 4, 0x12345678);
    // 0x4E61BC00 stored low byte first fills offsets 0 to 3 as 00 BC 61 4E, and 0x12345678 stored
    // high byte first fills offsets 4 to 7.
    EXPECT_EQ(image, (std::array<std::uint8_t, 8>{0x00, 0xBC, 0x61, 0x4E, 0x12, 0x34, 0x56, 0x78}));
    store_le16(image, 6, 0x1FFFF); // wider than the field: low bits kept
    EXPECT_EQ(image[6], 0xFF);
    EXPECT_EQ(image[7], 0xFF);
}

TEST(ByteOrder, StoreOutsideTheImageThrows)
{
    std::array<std::uint8_t, 4> image{};
    // Four bytes at offset 1 would end at offset 5, one past the image.
    EXPECT_THROW(store_le32(image, 1, 0), std::out_of_range);
    EXPECT_THROW(store_u8(image, 4, 0), std::out_of_range);
    EXPECT_THROW(store_text(image, 2, "abc", 3), std::out_of_range);
    EXPECT_NO_THROW(store_le32(image, 0, 0));
}

TEST(ByteOrder, TextIsCutToItsField)
{
    std::array<std::uint8_t, 4> image{};
    store_text(image, 0, "ABCDEF", 3);
    EXPECT_EQ(image, (std::array<std::uint8_t, 4>{'A', 'B', 'C', 0}));
}

TEST(ByteReader, NeverReadsPastTheEnd)
{
    const std::vector<std::uint8_t> bytes{0x01, 0x02, 0x03};
    ByteReader reader(bytes);
    // Bytes 01 02 read low first give 0x0201, which leaves one byte, too few for a second two-byte
    // read.
    EXPECT_EQ(reader.le(2), 0x0201u);
    EXPECT_EQ(reader.le(2), std::nullopt);
    EXPECT_EQ(reader.position(), 2u); // a failed read does not move
    EXPECT_EQ(reader.peek(), 0x03);
    EXPECT_EQ(reader.peek(1), std::nullopt);
    EXPECT_EQ(reader.u8(), 0x03);
    EXPECT_TRUE(reader.at_end());
    EXPECT_EQ(reader.u8(), std::nullopt);
    EXPECT_FALSE(reader.seek(4));
    ASSERT_TRUE(reader.seek(0));
    EXPECT_EQ(reader.be(3), 0x010203u);
    ASSERT_TRUE(reader.seek(0));
    EXPECT_EQ(reader.le(9), std::nullopt);
    EXPECT_EQ(reader.position(), 0u);
}

} // namespace
} // namespace tessaril
