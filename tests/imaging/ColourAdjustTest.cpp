/*
 * Checks the colour adjustments through single entries of their lookup tables and through
 * one-pixel pictures. Neutral settings must change nothing at all. For other settings the tests
 * mostly fix the direction of the change and the clamping at 0 and 255, not exact values.
 */
#include "ImagingTestPictures.h"
#include "imaging/ColourAdjust.h"

#include <gtest/gtest.h>

namespace velkar {
namespace {

TEST(ColourAdjust, NeutralValuesAreTheIdentity)
{
    TLookupTable identity{};
    for (int i = 0; i < 256; ++i) identity[i] = static_cast<std::uint8_t>(i);
    EXPECT_EQ(BrightnessTable(0), identity);
    EXPECT_EQ(ContrastTable(0), identity);
    EXPECT_EQ(GammaTable(1.0), identity);
    const TBitmap32 picture = test::GradientPicture(40, 30);
    EXPECT_EQ(AdjustColours(picture, TColourAdjustment{}), picture);
}

TEST(ColourAdjust, TablesMoveValuesTheRightWay)
{
    EXPECT_EQ(BrightnessTable(10)[100], 110);
    EXPECT_EQ(BrightnessTable(10)[250], 255);
    EXPECT_EQ(BrightnessTable(-255)[200], 0);
    // Lowest contrast pulls dark and light values alike to the middle, 128.
    EXPECT_EQ(ContrastTable(-255)[10], 128);
    EXPECT_EQ(ContrastTable(-255)[240], 128);
    EXPECT_GT(ContrastTable(100)[200], 200);
    EXPECT_LT(ContrastTable(100)[50], 50);
    EXPECT_GT(GammaTable(2.0)[64], 64);
    EXPECT_LT(GammaTable(0.5)[64], 64);
    EXPECT_EQ(GammaTable(8.0)[0], 0);
    EXPECT_EQ(GammaTable(0.01)[255], 255);
}

TEST(ColourAdjust, SaturationTowardsGrey)
{
    TBitmap32 picture(1, 1);
    // Red stands well above the other two channels, so more saturation must raise red and lower
    // green.
    picture.SetPixel(0, 0, Colour32(200, 50, 50));
    TBitmap32 grey = picture;
    ApplySaturation(grey, -255);
    const TColour32 g = grey.Pixel(0, 0);
    EXPECT_EQ(RedOf(g), GreenOf(g));
    EXPECT_EQ(GreenOf(g), BlueOf(g));
    TBitmap32 vivid = picture;
    ApplySaturation(vivid, 200);
    EXPECT_GT(RedOf(vivid.Pixel(0, 0)), 200);
    EXPECT_LT(GreenOf(vivid.Pixel(0, 0)), 50);
}

}  // namespace
}  // namespace velkar
