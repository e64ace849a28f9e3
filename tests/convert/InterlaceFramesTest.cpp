#include "TestSupport.h"
#include "convert/InterlaceFrames.h"
#include "formats/interlace/InterlaceHelpers.h"

#include <gtest/gtest.h>

namespace velkar {
namespace {

// A document showing a 320 x 200 interlaced picture: rank x % 16 in the first frame, y % 16 in
// the second, as an interlaced file opens.
void ShowRankStripes(TImageDocument& document)
{
    TByteMap map(kC64Width, kC64Height);
    for (int y = 0; y < kC64Height; ++y)
        for (int x = 0; x < kC64Width; ++x)
            map.SetValue(x, y, MixedIndex(static_cast<std::uint8_t>(x % 16), static_cast<std::uint8_t>(y % 16)));
    document.SetPaletteMapped(false);
    document.SetColourCount(136);
    document.SetPictureMode(TPictureMode::MulticolourInterlace);
    document.ShowIndexMap(map, true);
}

class InterlaceFramesTest : public ::testing::Test {
protected:
    test::TScopedSettingsFile m_settings{test::ReadTextFile(test::ShippedSettingsFile())};
    TImageDocument m_document;
};

TEST_F(InterlaceFramesTest, EachFrameShowsItsOwnRanksInThePalette)
{
    ShowRankStripes(m_document);
    ASSERT_TRUE(HoldsInterlacedFrames(m_document));
    const TBitmap32 first = InterlaceFramePicture(m_document, TInterlaceFrame::First);
    const TBitmap32 second = InterlaceFramePicture(m_document, TInterlaceFrame::Second);
    ASSERT_EQ(first.Width(), kC64Width);
    ASSERT_EQ(second.Height(), kC64Height);
    const auto& colours = m_document.C64Colors32();
    for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {17, 3}, {319, 199}, {100, 15}}) {
        EXPECT_EQ(first.Pixel(x, y), colours[LumaToC64[x % 16]]) << x << "," << y;
        EXPECT_EQ(second.Pixel(x, y), colours[LumaToC64[y % 16]]) << x << "," << y;
    }
    // Neither frame is the mix the document shows.
    EXPECT_NE(first, m_document.Picture());
    EXPECT_NE(second, m_document.Picture());
}

TEST_F(InterlaceFramesTest, OnlyMixedColourMapsOfThePicturesSizeHoldFrames)
{
    EXPECT_FALSE(HoldsInterlacedFrames(m_document));  // nothing shown yet

    ShowRankStripes(m_document);
    EXPECT_TRUE(HoldsInterlacedFrames(m_document));

    // A true-colour picture (an effect's result) has no frames, whatever its map still holds.
    TBitmap32 photo(kC64Width, kC64Height);
    m_document.TakeTrueColourResult(photo);
    EXPECT_FALSE(HoldsInterlacedFrames(m_document));

    // A 16-colour picture of C64 colour indices.
    TByteMap colours(kC64Width, kC64Height);
    colours.Clear(6);
    m_document.SetPaletteMapped(true);
    m_document.SetColourCount(16);
    m_document.ShowIndexMap(colours, false);
    EXPECT_FALSE(HoldsInterlacedFrames(m_document));

    // A mixed-colour count over a picture the map does not describe.
    m_document.SetPaletteMapped(false);
    m_document.SetColourCount(136);
    m_document.SetPicture(TBitmap32(160, 100));
    EXPECT_FALSE(HoldsInterlacedFrames(m_document));
}

}  // namespace
}  // namespace velkar
