/*
 * Checks the conversion to C64 colours and the multicolour rule of at most four colours per 8 x 8
 * cell, one of them a background common to the picture. C16Convert matches a picture to the
 * palette and fills an index map; MultiConvert then works on such a map in place, either choosing
 * and returning the background or using one it is given. SharedBackground finds the background of
 * a map that may already keep the rule. Since maps change in place, the tests compare with copies
 * taken beforehand.
 */
#include "convert/MulticolourConvert.h"

#include "ConvertTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>

namespace velkar {
namespace {

TEST(C16Convert, CutsToWholeCellsAndMatchesEveryPixel)
{
    const TColourMatcher matcher = test::ShippedMatcher();
    // Neither side is a whole number of cells: 325 is 40 * 8 + 5 and 203 is 25 * 8 + 3, so 320 x
    // 200 remains.
    TBitmap32 picture(325, 203);
    std::mt19937 random(1);
    for (int i = 0; i < picture.Width() * picture.Height(); ++i)
        picture.Bits()[i] = 0xFF000000u | (random() & 0xFFFFFF);
    const TBitmap32 original = picture;
    TByteMap map;
    C16Convert(matcher, picture, false, map);
    ASSERT_EQ(map.Width(), 320);
    ASSERT_EQ(map.Height(), 200);
    ASSERT_EQ(picture.Width(), 320);
    ASSERT_EQ(picture.Height(), 200);
    // Steps of 7 and 3 share no factor with 8, so the sample reaches each position inside a cell
    // without visiting each pixel. The same coordinates serve for the original because only the
    // right and bottom edges are cut.
    for (int y = 0; y < 200; y += 7)
        for (int x = 0; x < 320; x += 3) {
            const std::uint8_t index = matcher.TFColorToC64(original.Pixel(x, y));
            EXPECT_EQ(map.Value(x, y), index);
            EXPECT_EQ(picture.Pixel(x, y), ColourOfIndex(matcher.RankPalette(), index));
        }
}

TEST(C16Convert, HalvingKeepsTheLeftPixelOfEachPair)
{
    const TColourMatcher matcher = test::ShippedMatcher();
    const TColourList colours = C64ColourList(matcher.RankPalette());
    const TByteMap source =
        test::MapOfRows({"0123456789ABCDEF", "FEDCBA9876543210", "0123456789ABCDEF", "FEDCBA9876543210",
                         "0123456789ABCDEF", "FEDCBA9876543210", "0123456789ABCDEF", "FEDCBA9876543210"});
    TBitmap32 picture = test::PictureOf(source, colours);
    TByteMap map;
    C16Convert(matcher, picture, true, map);
    // x & ~1 clears the lowest bit: columns 4 and 5 both read column 4, so the right pixel of a
    // pair is lost.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) EXPECT_EQ(map.Value(x, y), source.Value(x & ~1, y)) << x << "," << y;
}

// Four cells: two vote black for the background; a cell of four colours holding black stays; a
// cell where two colours share the top count keeps only the higher; a cell of three colours stays.
TEST(MultiConvert, BackgroundVoteAndCellReduction)
{
    const TColourMatcher matcher = test::ShippedMatcher();
    std::vector<std::string> rows;
    // This cell holds four colours, with black on 40 of its 64 pixels. Used twice, it gives black
    // two votes against whatever the tied cell prefers.
    for (int y = 0; y < 8; ++y) {
        const std::string blackCell = y < 5 ? "00000000" : y == 5 ? "11111111" : y == 6 ? "22222222" : "33333333";
        // 20 x 5 and 20 x 6 (tied), 14 x 4, 10 x 7.
        const std::string tiedCell = y < 2    ? "55555555"
                                     : y == 2 ? "55556666"
                                     : y < 5  ? "66666666"
                                     : y == 5 ? "44444444"
                                     : y == 6 ? "44444477"
                                              : "77777777";
        // Three colours leave a place free for the background, so this cell fits although it holds
        // no black.
        const std::string threeCell = y < 4 ? "99999999" : y < 6 ? "AAAAAAAA" : "BBBBBBBB";
        rows.push_back(blackCell + blackCell + tiedCell + threeCell);
    }
    TByteMap map = test::MapOfRows(rows);
    // Make the tied cell's counts exact: 20 fives, 20 sixes, 14 fours, 10 sevens.
    const auto count = [&map](int cell, std::uint8_t colour) {
        int n = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = cell * 8; x < cell * 8 + 8; ++x) n += map.Value(x, y) == colour;
        return n;
    };
    ASSERT_EQ(count(2, 5), 20);
    ASSERT_EQ(count(2, 6), 20);
    ASSERT_EQ(count(2, 4), 14);
    ASSERT_EQ(count(2, 7), 10);
    const TByteMap before = map;

    // Black wins the vote. The tied cell has four colours without black, one too many beside the
    // background; 5 and 6 both count 20, and the lower one has to go.
    EXPECT_EQ(MultiConvert(matcher, map), 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(map.Value(x, y), before.Value(x, y)) << "cells holding the background stay";
    for (int y = 0; y < 8; ++y)
        for (int x = 24; x < 32; ++x) EXPECT_EQ(map.Value(x, y), before.Value(x, y)) << "three colours stay";
    EXPECT_EQ(count(2, 5), 0) << "the lower of the tied colours is not kept";
    for (int y = 0; y < 8; ++y)
        for (int x = 16; x < 24; ++x) {
            const std::uint8_t v = map.Value(x, y);
            // Pixels that were 5 may take any colour still allowed in the cell, so only membership
            // is checked for them; the others must not move.
            EXPECT_TRUE(v == 6 || v == 4 || v == 7 || v == 0) << int(v);
            if (before.Value(x & ~1, y) != 5) {
                EXPECT_EQ(v, before.Value(x & ~1, y)) << "kept colours stay in place";
            }
        }
    EXPECT_TRUE(test::MulticolourLegal(map, 0));
}

TEST(MultiConvert, RandomMapsComeOutLegal)
{
    const TColourMatcher matcher = test::ShippedMatcher();
    std::mt19937 random(3);
    for (int round = 0; round < 20; ++round) {
        // Widths run from 40 to 59 and heights from 24 to 43, so most maps need cutting. The
        // number of colours grows from 2 to 16 over the first fifteen rounds.
        TByteMap map(40 + round, 24 + round);
        for (int i = 0; i < map.Width() * map.Height(); ++i)
            map.Bits()[i] = static_cast<std::uint8_t>(random() % (2 + round % 15));
        const std::uint8_t background = MultiConvert(matcher, map);
        EXPECT_EQ(map.Width() % 8, 0);
        EXPECT_EQ(map.Height() % 8, 0);
        EXPECT_TRUE(test::MulticolourLegal(map, background));
    }
}

TEST(MultiConvert, NoCellShortOfColoursGivesBackground15)
{
    const TColourMatcher matcher = test::ShippedMatcher();
    // Each cell has just 0, 1 and 2, so none votes and the default of 15 comes back, although no
    // pixel has that colour.
    TByteMap map = test::MapOfRows(std::vector<std::string>(8, "01200120"));
    EXPECT_EQ(MultiConvert(matcher, map), 15);
}

TEST(MultiConvert, PictureWithoutAWholeCell)
{
    const TColourMatcher matcher = test::ShippedMatcher();
    // Two cells would fit in the height, but a width of 7 holds none; one short side is enough to
    // empty the map.
    TByteMap map(7, 20);
    MultiConvert(matcher, map);
    EXPECT_TRUE(map.Empty());
}

// Two cells side by side; each row of a cell holds the listed colours as pixel pairs.
TByteMap TwoCells(std::array<std::uint8_t, 4> left, std::array<std::uint8_t, 4> right)
{
    TByteMap map(16, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // x / 2 turns columns 0..7 into entries 0..3, so {6, 1, 2, 3} gives rows of 66112233.
            // A colour listed twice lowers the number of colours in the cell.
            map.SetValue(x, y, left[static_cast<std::size_t>(x / 2)]);
            map.SetValue(8 + x, y, right[static_cast<std::size_t>(x / 2)]);
        }
    return map;
}

TEST(SharedBackground, IsTheColourEveryFourColourCellHas)
{
    // The last argument is the background known so far. It is returned if the four-colour cells
    // share it or if there are none; here they share only 6, so the known 0 gives way.
    EXPECT_EQ(SharedBackground(TwoCells({6, 1, 2, 3}, {6, 4, 5, 7}), 0), 6);
    EXPECT_EQ(SharedBackground(TwoCells({6, 1, 2, 3}, {6, 1, 5, 7}), 1), 1) << "the known one of two shared";
    EXPECT_EQ(SharedBackground(TwoCells({6, 1, 2, 2}, {4, 4, 5, 7}), 9), 9) << "no cell has four";
    EXPECT_EQ(SharedBackground(TwoCells({6, 1, 2, 3}, {8, 4, 5, 7}), 0), std::nullopt) << "none shared";
    TByteMap five = TwoCells({6, 1, 2, 3}, {6, 4, 5, 7});
    // One pixel makes the right cell five colours. That rules out a background even though both
    // cells contain the known 6.
    five.SetValue(9, 3, 10);
    EXPECT_EQ(SharedBackground(five, 6), std::nullopt) << "a cell of five colours";
}

TEST(MultiConvert, WithItsBackgroundLeavesKeptCellsAndHoldsOnToTheKeptColour)
{
    const TColourMatcher matcher = test::ShippedMatcher();
    // The right cell breaks the rules with a fifth colour, 10, in one pair.
    TByteMap map = TwoCells({6, 1, 2, 3}, {6, 4, 5, 7});
    // The new pair replaces two pixels of 6, leaving 14 of them, and 4, 5 and 7 have 16 each. With
    // just two pixels, 10 would be the first to go by frequency.
    map.SetValue(8, 0, 10);
    map.SetValue(9, 0, 10);
    const TByteMap before = map;
    // Background 6 and kept colour 10 take two of the four places in the right cell, so 4, 5 and 7
    // compete for the other two. The left cell has four colours including 6 and must come through
    // unchanged.
    MultiConvert(matcher, map, 6, 10);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(map.Value(x, y), before.Value(x, y)) << "left cell kept";
    EXPECT_EQ(map.Value(8, 0), 10) << "the kept colour stays";
    std::array<bool, 16> used{};
    for (int y = 0; y < 8; ++y)
        for (int x = 8; x < 16; ++x) used[map.Value(x, y)] = true;
    EXPECT_LE(std::count(used.begin(), used.end(), true), 4);
    EXPECT_TRUE(used[6]) << "with the background";
}

}  // namespace
}  // namespace velkar
