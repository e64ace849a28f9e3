#include "formats/pc/PcdReader.h"

#include "../PcTestSupport.h"
#include "core/EVelkarError.h"

#include <gtest/gtest.h>

#include <cstring>

namespace velkar {
namespace {

constexpr std::size_t kBase = 0x30000;
constexpr std::size_t kPairSize = 768 * 3;

// An image pack whose every row pair has the given luma and chroma, except pair 1, whose left
// pixel pair is pure blue chroma.
std::vector<std::uint8_t> MakePcd(std::uint8_t y, std::uint8_t c1, std::uint8_t c2)
{
    std::vector<std::uint8_t> out(kBase + 256 * kPairSize, 0);
    std::memcpy(out.data() + 0x800, "PCD_IPI", 7);
    for (std::size_t pair = 0; pair < 256; ++pair) {
        const std::size_t at = kBase + pair * kPairSize;
        std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(at), 2 * 768, y);
        std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(at + 2 * 768), 384, c1);
        std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(at + 2 * 768 + 384), 384, c2);
    }
    out[kBase + kPairSize] = 0;                // pair 1, row 2, pixel 0: no luma
    out[kBase + kPairSize + 2 * 768] = 255;    // its C1: full blue
    return out;
}

TEST(PcdReaderTest, DecodesTheBasePictureFromPhotoYcc)
{
    const TPcImage image = DecodePcd(MakePcd(100, 156, 137));
    ASSERT_EQ(image.picture.Width(), 768);
    ASSERT_EQ(image.picture.Height(), 512);
    EXPECT_FALSE(image.truncated);
    EXPECT_EQ(image.picture.Pixel(0, 0), Colour32(136, 136, 136));  // neutral chroma: L = 1.3584 Y
    EXPECT_EQ(image.picture.Pixel(767, 511), Colour32(136, 136, 136));
    // Y 0, C1 255: B = 2.2179 * 99, G = -0.194 * B below zero.
    EXPECT_EQ(image.picture.Pixel(0, 2), Colour32(0, 0, 220));
    EXPECT_EQ(image.picture.Pixel(1, 3), Colour32(136, 93, 255));  // shares the chroma, has luma
    EXPECT_EQ(DecodePcd(MakePcd(255, 156, 137)).picture.Pixel(5, 5), test::colours::kWhite);  // 1.3584 * 255 clamps
}

TEST(PcdReaderTest, TruncatedAndCorruptFiles)
{
    auto bytes = MakePcd(100, 156, 137);
    bytes.resize(kBase + 10 * kPairSize + 100);
    const TPcImage cut = DecodePcd(bytes);
    EXPECT_TRUE(cut.truncated);
    EXPECT_EQ(cut.picture.Pixel(0, 19), Colour32(136, 136, 136));
    EXPECT_EQ(cut.picture.Pixel(0, 20), test::colours::kBlack);
    bytes.resize(kBase);
    EXPECT_EQ(test::DecodeError(DecodePcd, bytes), "PCD: the file ends before the Base picture");
    bytes[0x800] = 'X';
    EXPECT_EQ(test::DecodeError(DecodePcd, bytes), "PCD: no PCD_IPI signature at 0x800");
}

}  // namespace
}  // namespace velkar
