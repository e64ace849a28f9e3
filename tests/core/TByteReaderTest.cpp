/*
 * Checks reading bytes and words in both byte orders, and what happens past the end: reads give
 * zeros and the overrun flag stays set, so a decoder can test it once after a run of reads.
 */
#include "core/TByteReader.h"

#include <gtest/gtest.h>

#include <array>

namespace velkar {
namespace {

TEST(TByteReader, ReadsLittleAndBigEndian)
{
    const std::array<std::uint8_t, 6> bytes{0x00, 0x3C, 0x12, 0x34, 0x56, 0x78};
    TByteReader reader(bytes);
    EXPECT_EQ(reader.U16Le(), 0x3C00);
    EXPECT_EQ(reader.U16Be(), 0x1234);
    EXPECT_EQ(reader.Remaining(), 2u);
    EXPECT_FALSE(reader.Overrun());
    TByteReader words(bytes);
    EXPECT_EQ(words.U32Le(), 0x34123C00u);
    // The second argument is the offset at which reading starts.
    TByteReader big(bytes, 2);
    EXPECT_EQ(big.U32Be(), 0x12345678u);
}

TEST(TByteReader, PastTheEndYieldsZeroAndSticks)
{
    const std::array<std::uint8_t, 3> bytes{7, 8, 9};
    TByteReader reader(bytes, 2);
    // Only the byte 9 is left. The missing high byte counts as zero, giving 9 + 0 * 256 = 9.
    EXPECT_EQ(reader.U16Le(), 9);
    EXPECT_TRUE(reader.Overrun());
    EXPECT_EQ(reader.U8(), 0);
    EXPECT_TRUE(reader.AtEnd());

    TByteReader taker(bytes);
    // Asking for too much returns the bytes there are.
    EXPECT_EQ(taker.Take(5).size(), 3u);
    EXPECT_TRUE(taker.Overrun());

    TByteReader seeker(bytes);
    seeker.Seek(10);
    EXPECT_TRUE(seeker.Overrun());
    EXPECT_EQ(seeker.Remaining(), 0u);
    EXPECT_EQ(ByteAt(bytes, 2), 9);
    EXPECT_EQ(ByteAt(bytes, 3), 0);
}

}  // namespace
}  // namespace velkar
