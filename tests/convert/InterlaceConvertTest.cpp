/*
 * Feeds mixed-colour maps, random pictures and photographs through the interlace converters and
 * checks the resulting index map together with the colour registers they return. The converters
 * also rewrite the picture they are given: C136Convert and CMCIConvert leave it showing the final
 * map in the mixed colours, CIFLI16Convert leaves it with the matched colours. Tests that need the
 * input again therefore keep a copy or draw it anew. Fixed seeds make the random cases repeatable.
 */
#include "convert/InterlaceConvert.h"

#include "ConvertTestSupport.h"
#include "imaging/PaletteDither.h"

#include <gtest/gtest.h>

#include <random>

namespace velkar {
namespace {

// Packs two ranks of 0..15 into one byte, the first in the high half: Mixed(2, 3) is 2 * 16 + 3 =
// 35. A larger rank would spill into the other half or be cut off.
constexpr std::uint8_t Mixed(int first, int second) { return static_cast<std::uint8_t>(first * 16 + second); }

class InterlaceConvertTest : public ::testing::Test {
protected:
    TBitmap32 PictureOfMixed(const TByteMap& map) const { return test::PictureOf(map, m_matcher.MixRGB()); }

    TByteMap RandomMixedMap(std::mt19937& random, int width, int height) const
    {
        TByteMap map(width, height);
        // The cast keeps the low eight bits, and each byte value is a usable pair of ranks.
        for (int i = 0; i < width * height; ++i) map.Bits()[i] = static_cast<std::uint8_t>(random());
        return map;
    }

    const TColourMatcher m_matcher = test::ShippedMatcher();
};

TEST_F(InterlaceConvertTest, RowsWithoutABusySegmentGetBackground15)
{
    // Row 0's first segment shows ranks 0..7 (more than four); every other segment two ranks.
    TByteMap source(16, 8);
    source.Clear(Mixed(1, 2));
    // Each value fills a pixel pair, so the eight ranks occur equally often and the tie has to be
    // decided by rank.
    const std::uint8_t busy[] = {Mixed(0, 1), Mixed(2, 3), Mixed(4, 5), Mixed(6, 7)};
    for (int j = 0; j < 4; ++j) source.SetValue(2 * j, 0, busy[j]), source.SetValue(2 * j + 1, 0, busy[j]);
    TBitmap32 picture = PictureOfMixed(source);
    TByteMap map;
    const TIfliColours colours = C136Convert(m_matcher, picture, false, map, m_matcher.MixRGB());
    ASSERT_EQ(colours.lineBackground.size(), 8u);
    EXPECT_EQ(colours.lineBackground[0], 7) << "ranks 0..7 twice each: the highest";
    for (int y = 1; y < 8; ++y) EXPECT_EQ(colours.lineBackground[y], 15);
    EXPECT_TRUE(test::IfliLegal(map, colours));
}

TEST_F(InterlaceConvertTest, Render136ComesOutLegalAndInTheTable)
{
    std::mt19937 random(6);
    for (int round = 0; round < 5; ++round) {
        // 300 is no multiple of 8: 37 whole cells make 296, and the last four columns are cut off.
        // The flag alternates with the round, so both settings are exercised.
        TBitmap32 picture = PictureOfMixed(RandomMixedMap(random, 300, 24));
        TByteMap map;
        const TIfliColours colours = C136Convert(m_matcher, picture, round % 2 == 1, map, m_matcher.MixRGB());
        EXPECT_EQ(map.Width(), 296);
        EXPECT_TRUE(test::IfliLegal(map, colours));
        EXPECT_EQ(picture, PictureOfMixed(map));
    }
}

TEST_F(InterlaceConvertTest, MciBackgroundComesFromTheBottomCellRow)
{
    std::mt19937 random(7);
    // Busy top cell row, plain bottom cell row: 15 whatever the top holds.
    TByteMap source = RandomMixedMap(random, 16, 16);
    // Ranks 2 and 3 alone leave the bottom cells with colours to spare, so they give no vote and
    // the background falls back to 15.
    for (int y = 8; y < 16; ++y)
        for (int x = 0; x < 16; ++x) source.SetValue(x, y, Mixed(2, 3));
    TBitmap32 picture = PictureOfMixed(source);
    TByteMap map;
    EXPECT_EQ(CMCIConvert(m_matcher, picture, false, map, m_matcher.MixRGB()).background, 15);

    // A busy bottom cell whose most frequent rank is 5.
    for (int y = 8; y < 16; ++y)
        for (int x = 0; x < 8; ++x) source.SetValue(x, y, x < 4 ? Mixed(5, 5) : Mixed(x, 9 - y % 4));
    // Drawn again, because the first conversion has overwritten the picture.
    picture = PictureOfMixed(source);
    const TMciColours colours = CMCIConvert(m_matcher, picture, false, map, m_matcher.MixRGB());
    EXPECT_EQ(colours.background, 5);
    EXPECT_TRUE(test::MciLegal(map, colours));
}

TEST_F(InterlaceConvertTest, MciComesOutLegalAndInTheTable)
{
    std::mt19937 random(8);
    for (int round = 0; round < 5; ++round) {
        TBitmap32 picture = PictureOfMixed(RandomMixedMap(random, 300, 24));
        TByteMap map;
        const TMciColours colours = CMCIConvert(m_matcher, picture, true, map, m_matcher.MixRGB());
        EXPECT_EQ(map.Width(), 296);
        EXPECT_TRUE(test::MciLegal(map, colours));
        EXPECT_TRUE(test::DoublePixels(map));
        EXPECT_EQ(picture, PictureOfMixed(map));
    }
}

TEST_F(InterlaceConvertTest, PhotographsComeOutLegal)
{
    for (const char* name : {"kodim01.png", "kodim09.png"}) {
        const TBitmap32 photo = test::SamplePhoto(name);
        // Skipping ends the whole test, not just this pass of the loop.
        if (photo.Empty()) GTEST_SKIP() << "samples absent";
        const TBitmap32 mixed = DitherToPalette(photo, m_matcher.MixRGB());
        // Both converters must start from the same dithered picture, so each gets a fresh copy.
        TBitmap32 picture = mixed;
        TByteMap map;
        EXPECT_TRUE(test::IfliLegal(map, C136Convert(m_matcher, picture, true, map, m_matcher.MixRGB()))) << name;
        picture = mixed;
        EXPECT_TRUE(test::MciLegal(map, CMCIConvert(m_matcher, picture, true, map, m_matcher.MixRGB()))) << name;
        EXPECT_TRUE(test::DoublePixels(map)) << name;
    }
}

TEST_F(InterlaceConvertTest, Render16KeepsPlainColours)
{
    std::mt19937 random(9);
    TBitmap32 picture(64, 16);
    for (int i = 0; i < 64 * 16; ++i) picture.Bits()[i] = 0xFF000000u | (random() & 0xFFFFFF);
    const TBitmap32 original = picture;
    TByteMap map;
    const TIfliColours colours = CIFLI16Convert(m_matcher, picture, map);
    // The two equal sizes have different origins: one background for each of the 16 lines, and one
    // colour RAM entry for each of the 8 * 2 cells.
    EXPECT_EQ(colours.lineBackground.size(), 16u);
    EXPECT_EQ(colours.colourRam.size(), 16u);
    for (int i = 0; i < 64 * 16; ++i) {
        EXPECT_LT(map.Bits()[i], 16);
        // The picture holds the matched colours, before the cells were reduced.
        const std::uint8_t matched = m_matcher.TFColorToC64(original.Bits()[i]);
        EXPECT_EQ(picture.Bits()[i], ColourOfIndex(m_matcher.RankPalette(), matched));
    }
}

TEST_F(InterlaceConvertTest, Render16ReducesEachFrameOfABusyCell)
{
    // Every line holds eight different colours, so each frame must drop to its two most frequent
    // colours, the line background and the colour RAM.
    const TColourList colours = C64ColourList(m_matcher.RankPalette());
    TBitmap32 picture = test::PictureOf(test::MapOfRows(std::vector<std::string>(8, "2345679A")), colours);
    TByteMap map;
    const TIfliColours registers = CIFLI16Convert(m_matcher, picture, map);
    for (int y = 0; y < 8; ++y)
        for (int first = 0; first < 2; ++first) {
            // A frame owns every second column. From "2345679A" the first gets 2, 4, 6, 9 and the
            // second 3, 5, 7, A. After the line background and colour RAM are taken out, at most
            // two colours may remain in each.
            std::set<std::uint8_t> frame;
            for (int x = first; x < 8; x += 2) frame.insert(map.Value(x, y));
            EXPECT_LE(test::OwnColours(frame, {registers.lineBackground[y], registers.colourRam[0]}).size(), 2u);
        }
}

}  // namespace
}  // namespace velkar
