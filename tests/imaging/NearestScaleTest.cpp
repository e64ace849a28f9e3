#include "imaging/NearestScale.h"

#include <gtest/gtest.h>

namespace velkar {
namespace {

// Every pixel a colour of its own: red = x, green = y.
TBitmap32 NumberedPicture(int width, int height)
{
    TBitmap32 picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.SetPixel(x, y, Colour32(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0));
    return picture;
}

struct TSampleCase {
    int sourceWidth, sourceHeight, width, height;
    int x, y;              // a target pixel
    int sourceX, sourceY;  // the source pixel it must show
};

TEST(NearestScaleTest, EachTargetPixelShowsTheSourcePixelUnderItsCentre)
{
    const TSampleCase cases[] = {
        {4, 2, 2, 1, 0, 0, 1, 1},      // halved: the second of each pair
        {4, 2, 2, 1, 1, 0, 3, 1},
        {2, 1, 4, 2, 1, 1, 0, 0},      // doubled: each source pixel twice
        {2, 1, 4, 2, 2, 0, 1, 0},
        {320, 200, 256, 160, 0, 0, 0, 0},
        {320, 200, 256, 160, 255, 159, 319, 199},  // the last row and column both show
        {320, 200, 256, 160, 128, 80, 160, 100},
        {5, 5, 5, 5, 3, 4, 3, 4},      // same size: the picture itself
    };
    for (const TSampleCase& c : cases) {
        const TBitmap32 scaled = ScaleNearest(NumberedPicture(c.sourceWidth, c.sourceHeight), c.width, c.height);
        ASSERT_EQ(scaled.Width(), c.width);
        ASSERT_EQ(scaled.Height(), c.height);
        EXPECT_EQ(scaled.Pixel(c.x, c.y), Colour32(static_cast<std::uint8_t>(c.sourceX), static_cast<std::uint8_t>(c.sourceY), 0))
            << c.sourceWidth << "x" << c.sourceHeight << " to " << c.width << "x" << c.height << " at " << c.x << "," << c.y;
    }
}

TEST(NearestScaleTest, NothingToScaleGivesAnEmptyPicture)
{
    EXPECT_TRUE(ScaleNearest(TBitmap32(), 10, 10).Empty());
    EXPECT_TRUE(ScaleNearest(NumberedPicture(4, 4), 0, 10).Empty());
    EXPECT_TRUE(ScaleNearest(NumberedPicture(4, 4), 10, -1).Empty());
}

}  // namespace
}  // namespace velkar
