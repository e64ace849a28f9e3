#include "imaging/PaletteDither.h"

#include "TestSupport.h"
#include "core/C64Colours.h"

#include <gtest/gtest.h>

#include <random>

namespace velkar {
namespace {

constexpr TColour32 kBlack = 0xFF000000u;
constexpr TColour32 kWhite = 0xFFFFFFFFu;

TEST(DitherToPalette, PaletteColoursStayExactly)
{
    const TPaletteTable palette = BuildPaletteTable(ReadDefaultPaletteStrings(TIniFile(test::ShippedSettingsFile())));
    std::mt19937 random(2);
    TBitmap32 picture(37, 23);
    for (int i = 0; i < 37 * 23; ++i) picture.Bits()[i] = palette[random() % 16];
    EXPECT_EQ(DitherToPalette(picture, palette), picture);
}

TEST(DitherToPalette, ErrorGoesToTheNextPixel)
{
    // Grey 128 becomes white (error -127); the next pixel gets 7/16 of it, 128 - 56 = 72: black.
    TBitmap32 picture(2, 1);
    picture.Clear(0xFF808080u);
    const std::array<TColour32, 2> palette{kBlack, kWhite};
    const TBitmap32 result = DitherToPalette(picture, palette);
    EXPECT_EQ(result.Pixel(0, 0), kWhite);
    EXPECT_EQ(result.Pixel(1, 0), kBlack);
}

TEST(DitherToPalette, OddRowsRunRightToLeft)
{
    // Row 0 (64, 64, 64) stays black and carries its error down; row 1 (64, 64, 128) starts at
    // its right end: 128 plus the carried 38 becomes white, and its error turns the middle pixel
    // black and the left one white. Scanned left to right it would end black, white, black.
    TBitmap32 picture(3, 2);
    picture.Clear(0xFF404040u);
    picture.SetPixel(2, 1, 0xFF808080u);
    const std::array<TColour32, 2> palette{kBlack, kWhite};
    const TBitmap32 result = DitherToPalette(picture, palette);
    for (int x = 0; x < 3; ++x) EXPECT_EQ(result.Pixel(x, 0), kBlack);
    EXPECT_EQ(result.Pixel(0, 1), kWhite);
    EXPECT_EQ(result.Pixel(1, 1), kBlack);
    EXPECT_EQ(result.Pixel(2, 1), kWhite);
}

TEST(DitherToPalette, TiesGoToTheLowestEntry)
{
    TBitmap32 picture(1, 1);
    picture.Clear(0xFF0A0A0Au);
    const std::array<TColour32, 3> palette{0xFF141414u, 0xFF000000u, 0xFF141414u};
    // 10 is as near to 0 as to 20: the first of the equal entries is entry 0.
    EXPECT_EQ(DitherToPalette(picture, palette).Pixel(0, 0), 0xFF141414u);
}

TEST(DitherToPalette, KeepsTheAverageAndUsesOnlyThePalette)
{
    TBitmap32 picture(64, 64);
    picture.Clear(0xFF404040u);
    const std::array<TColour32, 2> palette{kBlack, kWhite};
    const TBitmap32 result = DitherToPalette(picture, palette);
    int white = 0;
    for (int i = 0; i < 64 * 64; ++i) {
        ASSERT_TRUE(result.Bits()[i] == kBlack || result.Bits()[i] == kWhite);
        white += result.Bits()[i] == kWhite;
    }
    // 0x40 / 0xFF of the pixels, within a row's worth of error.
    EXPECT_NEAR(white, 64 * 64 * 64 / 255, 64);
}

}  // namespace
}  // namespace velkar
