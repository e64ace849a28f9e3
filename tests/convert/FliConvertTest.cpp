#include "convert/FliConvert.h"

#include "ConvertTestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace velkar {
namespace {

class FliConvertTest : public ::testing::Test {
protected:
    TByteMap Convert(const TByteMap& source)
    {
        TBitmap32 picture = test::PictureOf(source, m_colours);
        TByteMap map;
        m_colourRam = FLIConvert(m_matcher, picture, map, m_colours);
        EXPECT_EQ(picture, test::PictureOf(map, m_colours)) << "the picture shows the map";
        return map;
    }

    const TColourMatcher m_matcher = test::ShippedMatcher();
    const TColourList m_colours = C64ColourList(m_matcher.RankPalette());
    std::vector<std::uint8_t> m_colourRam;
};

TEST_F(FliConvertTest, LinesThatFitKeepTheirColours)
{
    // Left cell: background, A, A, B in every line, light blue odd pixels. Nothing is counted for
    // the colour RAM (light grey, 15); the three pixels of their own make NearFLI run, which keeps
    // the colours and writes double pixels. Right cell: two pixels of their own per line, not
    // touched at all, odd pixels included.
    const TByteMap source = test::MapOfRows(std::vector<std::string>(8, "0E2E2E7E0E2E0E2E"));
    const TByteMap map = Convert(source);
    EXPECT_EQ(m_colourRam, (std::vector<std::uint8_t>{15, 15}));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) EXPECT_EQ(map.Value(x, y), source.Value(x & ~1, y));
        for (int x = 8; x < 16; ++x) EXPECT_EQ(map.Value(x, y), source.Value(x, y));
    }
}

TEST_F(FliConvertTest, ALineOfFourOwnColoursIsReduced)
{
    // Lines 1..7 need three colours of their own (red, cyan, purple, black): the colour RAM goes to
    // the highest colour of the most frequent ones, purple. Line 0 (blue, blue, yellow, light green)
    // has four own colours and is reduced; lines 1..7 then fit and stay.
    std::vector<std::string> rows{"66667DD1"};
    for (int y = 1; y < 8; ++y) rows.push_back("22334400");
    const TByteMap source = test::MapOfRows(rows);
    const TByteMap map = Convert(source);
    EXPECT_EQ(m_colourRam, std::vector<std::uint8_t>{4});
    for (int y = 1; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(map.Value(x, y), source.Value(x, y));
    std::set<std::uint8_t> line0;
    for (int x = 0; x < 8; x += 2) {
        EXPECT_EQ(map.Value(x, 0), map.Value(x + 1, 0)) << "a reduced line becomes double pixels";
        line0.insert(map.Value(x, 0));
    }
    const auto own = test::OwnColours(line0, {0, 4});
    EXPECT_LE(own.size(), 2u);
    for (const std::uint8_t c : own) EXPECT_TRUE(c == 6 || c == 7 || c == 13) << int(c);
    EXPECT_TRUE(test::FliLegal(map, m_colourRam));
}

TEST_F(FliConvertTest, RandomPicturesComeOutLegal)
{
    std::mt19937 random(5);
    for (int round = 0; round < 10; ++round) {
        TByteMap source(48, 32);
        for (int i = 0; i < source.Width() * source.Height(); ++i)
            source.Bits()[i] = static_cast<std::uint8_t>(random() % 16);
        const TByteMap map = Convert(source);
        EXPECT_TRUE(test::FliLegal(map, m_colourRam));
    }
}

TEST_F(FliConvertTest, PictureWithoutAWholeCell)
{
    const TByteMap map = Convert(TByteMap(12, 5));
    EXPECT_TRUE(map.Empty());
    EXPECT_TRUE(m_colourRam.empty());
}

}  // namespace
}  // namespace velkar
