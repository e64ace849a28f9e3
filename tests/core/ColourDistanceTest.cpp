#include "core/ColourDistance.h"

#include <gtest/gtest.h>

namespace velkar {
namespace {

TEST(ColourDistance, RedmeanWithExactConstants)
{
    EXPECT_EQ(ColourDistance(10, 20, 30, 10, 20, 30), 0.0);
    // Pure red against black: m = 127.5, (2 + 127.5/256) * 255^2.
    EXPECT_DOUBLE_EQ(ColourDistance(255, 0, 0, 0, 0, 0), std::sqrt((2 + 127.5 / 256) * 255 * 255));
    // Blue weighs by the complement of the mean red.
    EXPECT_DOUBLE_EQ(ColourDistance(0, 0, 255, 0, 0, 0), std::sqrt((2 + 255.0 / 256) * 255 * 255));
    EXPECT_DOUBLE_EQ(ColourDistance(0, 1, 0, 0, 0, 0), 2.0);
    EXPECT_EQ(ColourDistance(Colour32(1, 2, 3), Colour32(4, 5, 6)), ColourDistance(1, 2, 3, 4, 5, 6));
    EXPECT_EQ(ColourDistance(1, 2, 3, 4, 5, 6), ColourDistance(4, 5, 6, 1, 2, 3));
}

}  // namespace
}  // namespace velkar
