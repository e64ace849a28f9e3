/*
 * Sets single bits in an otherwise zero bitmap and checks at which pixels HiresBit, BitmapPlane
 * and MulticolourBits find them.
 */
#include "formats/C64Bitmap.h"

#include <gtest/gtest.h>

#include <vector>

namespace velkar {
namespace {

TEST(C64Bitmap, CellOrderAndBitOrder)
{
    std::vector<std::uint8_t> bitmap(kBitmapSize, 0);
    bitmap[8 * 41 + 3] = 0x80;  // cell 41 (row 1, column 1), line 3, leftmost pixel
    bitmap[7999] = 0x01;        // last cell, last line, rightmost pixel
    EXPECT_EQ(HiresBit(bitmap, 8, 11), 1);
    EXPECT_EQ(HiresBit(bitmap, 9, 11), 0);
    EXPECT_EQ(HiresBit(bitmap, 319, 199), 1);
    const TByteMap plane = BitmapPlane(bitmap);
    int set = 0;
    // The sum over the whole plane shows that no pixel besides the two is set.
    for (int i = 0; i < kC64Width * kC64Height; ++i) set += plane.Bits()[i];
    EXPECT_EQ(set, 2);
    EXPECT_EQ(plane.Value(8, 11), 1);
}

TEST(C64Bitmap, MulticolourPairsFromTheLeft)
{
    std::vector<std::uint8_t> bitmap(kBitmapSize, 0);
    // The pairs are 1, 2, 3, 0, each two pixels wide: x = 0 and 1 share the first, x = 4 falls in
    // the third.
    bitmap[0] = 0b01'10'11'00;
    EXPECT_EQ(MulticolourBits(bitmap, 0, 0), 1);
    EXPECT_EQ(MulticolourBits(bitmap, 1, 0), 1);
    EXPECT_EQ(MulticolourBits(bitmap, 2, 0), 2);
    EXPECT_EQ(MulticolourBits(bitmap, 4, 0), 3);
    EXPECT_EQ(MulticolourBits(bitmap, 7, 0), 0);
    EXPECT_EQ(MulticolourBits(std::span<const std::uint8_t>(bitmap).first(4), 0, 7), 0);  // short bitmap reads 0
}

}  // namespace
}  // namespace velkar
