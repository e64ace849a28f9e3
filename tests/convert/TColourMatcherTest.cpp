#include "convert/TColourMatcher.h"

#include "ConvertTestSupport.h"
#include "core/ColourDistance.h"

#include <gtest/gtest.h>

#include <random>

namespace velkar {
namespace {

constexpr TColour32 kFarAway = 0xFFFFFFFFu;

// A palette where every colour is white except the ones given (by C64 colour index).
TColourMatcher MatcherWith(std::initializer_list<std::pair<std::uint8_t, TColour32>> colours)
{
    std::array<TColour32, 16> byIndex;
    byIndex.fill(kFarAway);
    for (const auto& [index, colour] : colours) byIndex[index] = colour;
    return TColourMatcher(test::PaletteByIndex(byIndex), BuildMixTable());
}

TEST(TColourMatcher, EveryPaletteColourMatchesItsOwnIndex)
{
    // The greys and blue included: their own distance is 0 whatever the scaling.
    const TColourMatcher matcher = test::ShippedMatcher();
    for (std::uint8_t c = 0; c < 16; ++c) {
        TColour32 matched = 0x12000000u;
        std::uint8_t index = 99;
        EXPECT_EQ(matcher.TFColorToC64(ColourOfIndex(matcher.RankPalette(), c), matched, index), c);
        EXPECT_EQ(index, c);
        EXPECT_EQ(matched, 0x12000000u | (ColourOfIndex(matcher.RankPalette(), c) & 0xFFFFFFu)) << "alpha kept";
    }
}

TEST(TColourMatcher, TiesOfTheNearestColour)
{
    const TColour32 shared = Colour32(90, 40, 30);
    struct TCase {
        const char* name;
        TColourMatcher matcher;
        TColour32 pixel;
        std::uint8_t expected;
    };
    const TCase cases[] = {
        // Red (rank 4) and orange (rank 6) alike: the lower rank wins.
        {"same colour, lower rank", MatcherWith({{2, shared}, {8, shared}}), shared, 2},
        // Black and blue at the same distance: blue's distance counts 1/1.3.
        {"blue favoured", MatcherWith({{0, Colour32(0, 0, 0)}, {6, Colour32(0, 0, 100)}}), Colour32(0, 0, 50), 6},
        // Black and grey at the same distance: grey's counts 1/0.6.
        {"grey held back", MatcherWith({{0, Colour32(0, 0, 0)}, {12, Colour32(100, 100, 100)}}), Colour32(50, 50, 50),
         0},
        // A grey that another colour shares exactly loses to it: 0 / 0.6 is no improvement on 0.
        {"grey shared with purple", MatcherWith({{4, shared}, {12, shared}}), shared, 4},
        // Equal scaled distances among the held-back colours: the last of blue, dark grey, grey,
        // light grey wins.
        {"blue and dark grey alike", MatcherWith({{6, shared}, {11, shared}}), shared, 11},
        {"grey and light grey alike", MatcherWith({{12, shared}, {15, shared}}), shared, 15},
    };
    for (const TCase& c : cases) EXPECT_EQ(c.matcher.TFColorToC64(c.pixel), c.expected) << c.name;
    EXPECT_EQ(ColourDistance(Colour32(0, 0, 50), Colour32(0, 0, 0)),
              ColourDistance(Colour32(0, 0, 50), Colour32(0, 0, 100)))
        << "the blue case must be a true tie before the scaling";
}

TEST(TColourMatcher, MixedColourLookUpTakesTheHighestIndex)
{
    const TColourMatcher matcher = test::ShippedMatcher();
    struct TCase {
        TColour32 pixel;
        std::uint8_t expected;
    };
    const TCase cases[] = {
        {0x333333, 7 * 16 + 0},   // (0,7), (7,0) and (3,3) share it
        {0xBB7733, 13 * 16 + 4},  // red with yellow: 77 and 212
        {0x0000AA, 1 * 16 + 1},   // the plain blue of the table
        {0xFFFFFF, 255},         {0x000000, 0},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(matcher.TFColorToIFLI(c.pixel | 0xFF000000u), c.expected) << std::hex << c.pixel;

    TColour32 matched = 0x40FFFFFFu;
    std::uint8_t index = 7;
    matcher.TFColorToIFLI(0xFF123456u, matched, index);
    EXPECT_EQ(index, 0) << "a colour not in the table";
    EXPECT_EQ(matched, 0x40000000u) << "entry 0's colour, alpha kept";
}

TEST(TColourMatcher, NearestOfFourCandidates)
{
    const TColour32 colour = Colour32(0, 100, 0);
    // Only green differs, so the distances are exactly 2 x the green difference: 10 and 12.
    const TColourMatcher matcher =
        MatcherWith({{0, colour}, {3, Colour32(0, 105, 0)}, {4, Colour32(0, 106, 0)}, {5, colour}});
    EXPECT_EQ(matcher.ColNumToC64(0, {1, 2, 3, 4}, false), 3);
    EXPECT_EQ(matcher.ColNumToC64(0, {1, 2, 3, 4}, true), 4) << "10 x 5 = 50 loses to 12 x 1.2 = 14.4";
    EXPECT_EQ(matcher.ColNumToC64(0, {0, 5, 3, 4}, false), 0) << "the colour itself, first of equal ones";
    EXPECT_EQ(matcher.ColNumToC64(0, {5, 0, 3, 4}, false), 5) << "the first candidate of the same colour";
}

TEST(TColourMatcher, NearFliLeavesALineThatFitsUnchanged)
{
    const TColourMatcher matcher = test::ShippedMatcher();
    const std::uint8_t cram = 5;
    const std::array<std::uint8_t, 4> lines[] = {
        {0, 2, 2, 7}, {2, 7, cram, 0}, {3, 3, 3, 3}, {2, 7, 2, 7}, {cram, 0, cram, 9}, {0, 0, 0, 0},
    };
    for (const auto& original : lines) {
        auto line = original;
        matcher.NearFLI(line, 0, cram);
        EXPECT_EQ(line, original);
    }
}

TEST(TColourMatcher, NearFliTakesTheLastOfEqualCandidates)
{
    // Green and yellow look alike. A line of yellow fits every way at cost 0; the last way keeps
    // the second and fourth pixel, and its targets take the last candidate at distance 0: the
    // colour RAM, green.
    const TColour32 shared = Colour32(200, 200, 60);
    const TColourMatcher matcher = MatcherWith({{0, Colour32(0, 0, 0)}, {5, shared}, {7, shared}});
    std::array<std::uint8_t, 4> line{7, 7, 7, 7};
    matcher.NearFLI(line, 0, 5);
    EXPECT_EQ(line, (std::array<std::uint8_t, 4>{5, 7, 5, 7}));
}

TEST(TColourMatcher, NearFliMergesTheClosestPair)
{
    // Blue, blue, yellow, light green with black background and red colour RAM: yellow and light
    // green are each other's nearest colours, and four ways tie at that distance. The last of them
    // (keep the second and fourth pixel) decides, so one of the pair survives.
    const TColourMatcher matcher = test::ShippedMatcher();
    std::array<std::uint8_t, 4> line{6, 6, 7, 13};
    matcher.NearFLI(line, 0, 2);
    EXPECT_EQ(line, (std::array<std::uint8_t, 4>{6, 6, 13, 13}));
}

// Any line after NearFLI shows at most two colours besides background and colour RAM, all of them
// colours the line had.
TEST(TColourMatcher, NearFliAlwaysFits)
{
    const TColourMatcher matcher = test::ShippedMatcher();
    std::mt19937 random(8);
    for (int i = 0; i < 5000; ++i) {
        std::array<std::uint8_t, 4> line{};
        for (auto& v : line) v = static_cast<std::uint8_t>(random() % 16);
        const auto before = test::ValuesOf(line);
        const std::uint8_t cram = static_cast<std::uint8_t>(random() % 16);
        matcher.NearFLI(line, 0, cram);
        const auto own = test::OwnColours(test::ValuesOf(line), {0, cram});
        EXPECT_LE(own.size(), 2u);
        for (const std::uint8_t c : own) EXPECT_TRUE(before.contains(c));
    }
}

TEST(TColourMatcher, NearIfliKeepsEachFrameToItsColours)
{
    const TColourMatcher matcher = test::ShippedMatcher();
    std::mt19937 random(9);
    for (int i = 0; i < 3000; ++i) {
        std::array<std::uint8_t, 4> line{};
        for (auto& v : line) v = static_cast<std::uint8_t>(random());
        const std::uint8_t bg = static_cast<std::uint8_t>(random() % 16);
        const std::uint8_t cram = static_cast<std::uint8_t>(random() % 16);
        const auto original = line;
        matcher.NearIFLI(line, bg, cram);
        std::set<std::uint8_t> first, second;
        for (const std::uint8_t v : line) {
            first.insert(v >> 4);
            second.insert(v & 15);
        }
        EXPECT_LE(test::OwnColours(first, {bg, cram}).size(), 2u);
        EXPECT_LE(test::OwnColours(second, {bg, cram}).size(), 2u);
        // A line already made of two of its colours keeps its colours (the index may become the
        // other pair of the same colour: the table is symmetric).
        std::array<std::uint8_t, 4> fitting{original[0], original[1], original[0], original[1]};
        const auto fittingBefore = fitting;
        matcher.NearIFLI(fitting, bg, cram);
        for (int j = 0; j < 4; ++j) EXPECT_EQ(matcher.MixRGB()[fitting[j]], matcher.MixRGB()[fittingBefore[j]]);
    }
}

TEST(TColourMatcher, NearMciTakesTheLastCandidateOfTheColour)
{
    const TColourMatcher matcher = test::ShippedMatcher();
    // Mixed colour 7 is (0,7): candidate (v0,v2) with v0 = 0, v2 = 7. (3,3), the colour RAM with
    // itself, shows the same grey and comes later among the candidates.
    EXPECT_EQ(matcher.NearMCI(7, {0, 1, 7, 8}, 3, 15), 3 * 16 + 3);
    EXPECT_EQ(matcher.NearMCI(7, {0, 1, 7, 8}, 4, 15), 7) << "alone with its colour";
    // (cram, v2) is no candidate: a pixel of exactly that colour goes elsewhere.
    EXPECT_NE(matcher.NearMCI(4 * 16 + 9, {0, 1, 9, 8}, 4, 15), 4 * 16 + 9);
}

}  // namespace
}  // namespace velkar
