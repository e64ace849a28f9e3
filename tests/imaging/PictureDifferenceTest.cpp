#include "core/C64Colours.h"
#include "imaging/PictureDifference.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

namespace velkar {
namespace {

// Black, white and a mid red: a saturated green lies far outside every mixture of them.
constexpr std::array<TColour32, 3> kPalette{Colour32(0, 0, 0), Colour32(255, 255, 255), Colour32(160, 60, 50)};

TVec3 Unit(TColour32 c) { return {RedOf(c) / 255.0f, GreenOf(c) / 255.0f, BlueOf(c) / 255.0f}; }

std::array<TVec3, kPalette.size()> Colours()
{
    std::array<TVec3, kPalette.size()> colours{};
    for (std::size_t i = 0; i < kPalette.size(); ++i) colours[i] = Unit(kPalette[i]);
    return colours;
}

// Half green, half grey: a picture no pattern of the palette can match.
TBitmap32 Photo()
{
    TBitmap32 photo(24, 16);
    for (int y = 0; y < photo.Height(); ++y)
        for (int x = 0; x < photo.Width(); ++x) photo.SetPixel(x, y, x < 12 ? Colour32(40, 200, 60) : Colour32(128, 128, 128));
    return photo;
}

TEST(PictureDifferenceTest, APictureOfMixturesHasNoFloor)
{
    TBitmap32 pattern(16, 16);
    for (int y = 0; y < pattern.Height(); ++y)
        for (int x = 0; x < pattern.Width(); ++x) pattern.SetPixel(x, y, kPalette[static_cast<std::size_t>((x + y) % 3)]);
    EXPECT_LT(BlurredDeltaEFloor(pattern, Colours()), 0.05);
    EXPECT_EQ(BlurredDeltaE(pattern, pattern), 0.0);
}

TEST(PictureDifferenceTest, NoPictureOfThePaletteComesCloserThanTheFloor)
{
    const TBitmap32 photo = Photo();
    const double floor = BlurredDeltaEFloor(photo, Colours());
    EXPECT_GT(floor, 10.0);  // the green half stays far off whatever is done
    std::mt19937 random(7);
    for (int trial = 0; trial < 50; ++trial) {
        TBitmap32 guess(photo.Width(), photo.Height());
        for (int y = 0; y < guess.Height(); ++y)
            for (int x = 0; x < guess.Width(); ++x) guess.SetPixel(x, y, kPalette[random() % kPalette.size()]);
        EXPECT_GE(BlurredDeltaE(photo, guess), floor - 0.05);
    }
}

}  // namespace
}  // namespace velkar
