#include "imaging/PaletteDither.h"
#include "imaging/PaletteReduction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace velkar {
namespace {

constexpr TColour32 kBlack = 0xFF000000u;
constexpr TColour32 kWhite = 0xFFFFFFFFu;

TEST(PaletteReductionTest, ExactPaletteKeepsFirstAppearanceAndGivesUpBeyondTheLimit)
{
    const std::vector<TColour32> pixels{0xFF102030u, 0x00FFFFFFu, 0xFF102030u, 0xFF000001u};
    // Alpha is ignored: 0x00FFFFFF counts as opaque white.
    EXPECT_EQ(ExactPalette(pixels, 3), (std::vector<TColour32>{0xFF102030u, kWhite, 0xFF000001u}));
    EXPECT_TRUE(ExactPalette(pixels, 2).empty());
    const auto palette = ExactPalette(pixels, 3);
    EXPECT_EQ(MapToExactPalette(pixels, palette), (std::vector<std::uint8_t>{0, 1, 0, 2}));
}

TEST(PaletteReductionTest, MedianCutFindsTheClustersOfAPicture)
{
    std::vector<TColour32> pixels;
    for (int i = 0; i < 100; ++i) pixels.push_back(Colour32(200 + i % 8, 10, 10));  // a cluster of reds
    for (int i = 0; i < 50; ++i) pixels.push_back(Colour32(10, 10, 200 + i % 8));   // and of blues
    const auto palette = MedianCutPalette(pixels, 2);
    ASSERT_EQ(palette.size(), 2u);
    std::vector<TColour32> sorted = palette;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_LT(BlueOf(sorted[1]), 20);  // the red cluster's mean
    EXPECT_GE(RedOf(sorted[1]), 200);
    EXPECT_GE(BlueOf(sorted[0]), 200);
    // Never more colours than asked for, never more than the picture has.
    EXPECT_EQ(MedianCutPalette(std::vector<TColour32>(10, kBlack), 16).size(), 1u);
}

TEST(PaletteReductionTest, FloydSteinbergSpreadsTheErrorToKeepTheMeanGrey)
{
    TBitmap32 grey(16, 16);
    grey.Clear(Colour32(128, 128, 128));
    const std::vector<TColour32> blackAndWhite{kBlack, kWhite};
    const auto indices = DitherToPaletteIndices(grey, blackAndWhite);
    const int whites = std::accumulate(indices.begin(), indices.end(), 0);
    EXPECT_NEAR(whites, 128, 8);  // about half the 256 pixels
    // The first pixel (128) is nearer white; its error -127 makes its right neighbour black.
    EXPECT_EQ(indices[0], 1);
    EXPECT_EQ(indices[1], 0);
}

TEST(PaletteReductionTest, ExactColoursStayWhereThePaletteHasThem)
{
    TBitmap32 picture(3, 1);
    picture.SetPixel(0, 0, kWhite);
    picture.SetPixel(1, 0, kBlack);
    picture.SetPixel(2, 0, Colour32(255, 0, 0));
    const std::vector<TColour32> palette{kBlack, Colour32(255, 0, 0), kWhite};
    EXPECT_EQ(DitherToPaletteIndices(picture, palette), (std::vector<std::uint8_t>{2, 0, 1}));
}

}  // namespace
}  // namespace velkar
