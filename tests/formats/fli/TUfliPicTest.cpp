#include "../CharacterTestSupport.h"
#include "../FliTestSupport.h"
#include "formats/fli/TUfliPic.h"

namespace velkar {
namespace {

using test::Decoded;
using test::TBytes;

class TUfliPicTest : public test::TPictureTest {};

// The memory image (file offset - 2). Picture column 0 is screen column 3: its cell on line 0 has
// the bitmap byte $80 and bank 0's colours $52; line 2 takes bank 1 ($9A). Sprite 0 has its second
// pixel set (x = 2, 3); sprite 11 (row 1, column 5) its first pixel of its first line (x = 240, y = 21).
TBytes SampleImage(bool ownColours)
{
    TBytes image(16192, 0);
    image[8192 + 8 * 3] = 0x80;
    image[4096 + 3] = 0x52;
    image[4096 + 1024 + 3] = 0x9A;
    image[0] = 0x40;
    image[64 * 11] = 0x80;
    image[4079] = ownColours ? 1 : 0;
    image[4080] = 0x0E;
    image[4082] = 0x03;
    image[4082 + 5] = 0x06;
    return image;
}

// Forward U-RLE from offset 3, escape byte at 2: every byte as a run (escape, count, value).
TBytes PackedFile(const TBytes& image)
{
    constexpr std::uint8_t kEscape = 0x77;
    TBytes file{0x00, 0x40, kEscape};
    for (std::size_t i = 0; i < image.size();) {
        std::size_t end = i;
        while (end < image.size() && image[end] == image[i] && end - i < 255) ++end;
        file.insert(file.end(), {kEscape, static_cast<std::uint8_t>(end - i), image[i]});
        i = end;
    }
    return file;
}

void ExpectPixels(const TGraphic& picture, std::uint8_t column0Colour, std::uint8_t column5Colour)
{
    ASSERT_EQ(picture.GetWidth(), 288);
    ASSERT_EQ(picture.GetHeight(), 200);
    test::ExpectPixelCases(picture, {
        {0, 0, 5, "set bit: high nibble"},
        {1, 0, 2, "clear bit without sprite: low nibble"},
        {2, 0, column0Colour, "sprite pixel, twice as wide"},
        {3, 0, column0Colour, "sprite pixel, twice as wide"},
        {4, 0, 2, "sprite pixel clear"},
        {0, 2, 10, "line 2 takes bank 1"},
        {2, 1, 2, "the sprite's second line is empty"},
        {240, 21, column5Colour, "sprite 11 starts at line 21"},
        {240, 20, 0, "sprite 5's last line is empty"},
        {241, 21, column5Colour, "sprite 11, twice as wide"},
    });
}

TEST_F(TUfliPicTest, ReadsRawAndPackedWithOneOrPerColumnSpriteColours)
{
    for (const bool ownColours : {false, true}) {
        SCOPED_TRACE(ownColours);
        const TBytes image = SampleImage(ownColours);
        const std::uint8_t column0 = ownColours ? 3 : 14;
        const std::uint8_t column5 = ownColours ? 6 : 14;
        const auto raw = Decoded<TUfliPic>(test::WithLoadAddress(0x4000, image));
        EXPECT_EQ(raw.LoadStatus(), TLoadStatus::Ok);
        ExpectPixels(raw, column0, column5);
        const auto packed = Decoded<TUfliPic>(PackedFile(image));
        EXPECT_EQ(packed.LoadStatus(), TLoadStatus::Ok);
        ExpectPixels(packed, column0, column5);
    }
}

TEST_F(TUfliPicTest, ASetBitCoversTheSprite)
{
    TBytes image = SampleImage(false);
    image[64 * 11 + 3 * 15] = 0xFF;  // sprite 11, line 15 of it: y = 36, x = 240..255
    image[8192 + 8 * (40 * 4 + 33) + 4] = 0x80;  // the bit at x = 240, y = 36
    image[4096 + 2 * 1024 + 40 * 4 + 33] = 0x70;  // y = 36 takes bank 2
    const auto picture = Decoded<TUfliPic>(test::WithLoadAddress(0x4000, image));
    EXPECT_EQ(picture.IndexMap().Value(240, 36), 7);
    EXPECT_EQ(picture.IndexMap().Value(241, 36), 14);
}

TEST_F(TUfliPicTest, CutPackedFilesAreTruncated)
{
    TBytes packed = PackedFile(SampleImage(false));
    packed.resize(packed.size() - 30);
    const auto cut = Decoded<TUfliPic>(packed);
    EXPECT_EQ(cut.LoadStatus(), TLoadStatus::Truncated);
    EXPECT_EQ(cut.IndexMap().Value(0, 0), 5);
    const auto empty = Decoded<TUfliPic>(TBytes{0x00, 0x40, 0x77});
    EXPECT_EQ(empty.LoadStatus(), TLoadStatus::Truncated);
    EXPECT_EQ(empty.IndexMap().Value(0, 0), 0);
}

TEST_F(TUfliPicTest, SurvivesEveryTruncationAndFlippedBytes)
{
    TUfliPic picture;
    test::ExpectRobustLoads(picture, PackedFile(SampleImage(true)), 288, 200);
}

TEST_F(TUfliPicTest, RegisteredForUfl)
{
    TPictureRegistry registry;
    RegisterBuiltInFormats(registry);
    EXPECT_EQ(registry.Find("X.UFL")->className, "TUfliPic");
    EXPECT_EQ(registry.Find("x.ufl")->description, "UFLI-editor");
}

}  // namespace
}  // namespace velkar
