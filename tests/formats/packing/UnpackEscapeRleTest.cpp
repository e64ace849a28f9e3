#include "formats/packing/UnpackEscapeRle.h"

#include <gtest/gtest.h>

namespace velkar {
namespace {

using TBytes = std::vector<std::uint8_t>;

TEST(UnpackEscapeRle, LiteralsAndRuns)
{
    const TBytes source{0x00, 0x3C, 0x11, 0xFF, 0x03, 0x07, 0x22, 0xFF, 0x00, 0x09, 0x33};
    const TBytes image = UnpackEscapeRle(source, 2, 0xFF, 10);
    ASSERT_EQ(image.size(), 10 + kEscapeRleOverrun);
    EXPECT_EQ(TBytes(image.begin(), image.begin() + 7), (TBytes{0x11, 0x07, 0x07, 0x07, 0x22, 0x33, 0x00}));
}

TEST(UnpackEscapeRle, LimitIsTestedBeforeEachTokenOnly)
{
    // The run starts below the limit of 2 and writes all 255 bytes: 254 past the limit.
    const TBytes source{0x01, 0xFF, 0xFF, 0x05, 0x99};
    const TBytes image = UnpackEscapeRle(source, 0, 0xFF, 2);
    EXPECT_EQ(image[0], 0x01);
    EXPECT_EQ(image[255], 0x05);
    EXPECT_EQ(image[256], 0x00);  // the 0x99 after the run is not written: the limit was reached
}

TEST(UnpackEscapeRle, CountAndValuePastTheEndReadAsZero)
{
    EXPECT_EQ(UnpackEscapeRle(TBytes{0x04, 0xFF}, 0, 0xFF, 4)[0], 0x04);           // count 0: nothing
    const TBytes image = UnpackEscapeRle(TBytes{0xFF, 0x03}, 0, 0xFF, 8);           // value 0, three times
    EXPECT_EQ(TBytes(image.begin(), image.begin() + 4), (TBytes{0, 0, 0, 0}));
    EXPECT_EQ(UnpackEscapeRle(TBytes{0x01}, 5, 0xFF, 4)[0], 0x00);                  // start beyond the end
}

TEST(UnpackEscapeRle, SectionsGoOnWhereThePreviousEnded)
{
    // Section 1 (escape $FF) runs over its limit of 2 to 4; section 2 (escape $00) starts there, takes
    // $FF as itself and stops at its limit before the $33.
    const TBytes source{0xFF, 0x04, 0x11, 0xFF, 0x00, 0x02, 0x22, 0x33};
    TBytes image(6 + kEscapeRleOverrun, 0);
    TByteReader reader(source);
    const std::size_t first = UnpackEscapeRleInto(reader, 0xFF, image, 0, 2);
    EXPECT_EQ(first, 4u);
    EXPECT_EQ(UnpackEscapeRleInto(reader, 0x00, image, first, 6), 7u);
    EXPECT_EQ(TBytes(image.begin(), image.begin() + 7), (TBytes{0x11, 0x11, 0x11, 0x11, 0xFF, 0x22, 0x22}));
}

}  // namespace
}  // namespace velkar
