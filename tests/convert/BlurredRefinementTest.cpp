#include "convert/BlurredRefinement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace velkar {
namespace {

constexpr int kWidth = 24;
constexpr int kHeight = 16;
constexpr int kColours = 8;

// A fixture of random target colours and a random palette; each 4 x 4 block of work pixels may take
// three of the colours, and the metric doubles every channel but the last, which it halves (the
// metric of each pixel must count).
struct TFixture {
    std::array<TVec3, kColours> palette{};
    std::array<TVec3, kColours> seen{};
    TLabMetric metric{{TVec3{2, 0, 0}, TVec3{0, 2, 0}, TVec3{0, 0, 0.5f}}};
    std::vector<TVec3> target;
    std::vector<std::array<std::uint8_t, 3>> blockSets;
    std::vector<std::uint8_t> outside;
    TVec3 blurWeights = kEvenBlur;  // of each channel's blurred difference

    explicit TFixture(unsigned seed, const TVec3& blurred = kEvenBlur) : blurWeights(blurred)
    {
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> channel(0, 100);
        for (std::size_t c = 0; c < kColours; ++c) {
            palette[c] = {channel(random), channel(random), channel(random)};
            seen[c] = metric.Apply(palette[c]);
        }
        for (int i = 0; i < kWidth * kHeight; ++i) target.push_back({channel(random), channel(random), channel(random)});
        for (int b = 0; b < (kWidth / 4) * (kHeight / 4); ++b)
            blockSets.push_back({static_cast<std::uint8_t>(random() % kColours), static_cast<std::uint8_t>(random() % kColours),
                                 static_cast<std::uint8_t>(random() % kColours)});
        outside.assign(target.size(), 0);
    }

    const std::array<std::uint8_t, 3>& SetOf(int x, int y) const
    {
        // Blocks are stored row by row, six to a row: the pixel at x 9, y 5 lies in block column 2
        // of block row 1, which is entry 1 * 6 + 2 = 8.
        return blockSets[static_cast<std::size_t>((y / 4) * (kWidth / 4) + x / 4)];
    }
    // The value is already in the space of the metric, so it is compared with seen and not with
    // the palette. On a tie the colour listed first in the set wins.
    std::uint8_t Nearest(int x, int y, const TVec3& value) const
    {
        const auto& set = SetOf(x, y);
        return *std::min_element(set.begin(), set.end(), [&](std::uint8_t a, std::uint8_t b) {
            return SquaredLength(seen[a] - value) < SquaredLength(seen[b] - value);
        });
    }
    bool Allows(int x, int y, std::uint8_t colour) const
    {
        const auto& set = SetOf(x, y);
        return std::find(set.begin(), set.end(), colour) != set.end();
    }
    const TLabMetric& Metric(int, int) const { return metric; }
    std::span<const TVec3> Seen(int, int) const { return seen; }

    TRefinementPicture Picture(int pixelWidth) const
    {
        return {kWidth, kHeight, pixelWidth, target, outside, kSharpWeights, blurWeights};
    }

    // A map whose every pixel holds the first colour of its set, each work pixel pixelWidth map pixels wide.
    TByteMap FirstColours(int pixelWidth) const
    {
        TByteMap map;
        map.SetSize(kWidth * pixelWidth, kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth * pixelWidth; ++x) map.SetValue(x, y, SetOf(x / pixelWidth, y)[0]);
        return map;
    }

    // The error the refinement lowers, worked out plainly: the seen differences on the screen
    // pixels, blurred by the cut-off Gaussian over the whole plane, squared and summed (each channel
    // by its blurred weight), and every screen pixel's own difference squared, each channel by its
    // sharp weight.
    double ModelError(const TByteMap& map, int pixelWidth) const
    {
        const int margin = kBlurRadius, width = kWidth * pixelWidth + 2 * margin, height = kHeight + 2 * margin;
        std::vector<TVec3> difference(static_cast<std::size_t>(width) * height);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth * pixelWidth; ++x) {
                const std::size_t work = static_cast<std::size_t>(y) * kWidth + x / pixelWidth;
                if (outside[work]) continue;
                difference[static_cast<std::size_t>(y + margin) * width + x + margin] =
                    seen[map.Value(x, y)] - metric.Apply(target[work]);
            }
        std::vector<float> gauss;
        float sum = 0;
        for (int k = -kBlurRadius; k <= kBlurRadius; ++k) sum += gauss.emplace_back(std::exp(-0.5f * k * k));
        double total = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                TVec3 blurred;
                for (int dy = -kBlurRadius; dy <= kBlurRadius; ++dy)
                    for (int dx = -kBlurRadius; dx <= kBlurRadius; ++dx) {
                        const int tx = x + dx, ty = y + dy;
                        if (tx < 0 || tx >= width || ty < 0 || ty >= height) continue;
                        const float weight = gauss[static_cast<std::size_t>(dx + kBlurRadius)] *
                                             gauss[static_cast<std::size_t>(dy + kBlurRadius)] / (sum * sum);
                        blurred += difference[static_cast<std::size_t>(ty) * width + tx] * weight;
                    }
                total += WeighedSquare(blurred, blurWeights);
                const TVec3& own = difference[static_cast<std::size_t>(y) * width + x];
                total += own.x * own.x * kSharpWeights.x + own.y * own.y * kSharpWeights.y + own.z * own.z * kSharpWeights.z;
            }
        return total;
    }
};

TEST(BlurredRefinementTest, EveryPassLowersTheModelErrorAndKeepsEachPixelInItsSet)
{
    // Lightness counted twice at the blur's scale, one colour channel half: each channel's weight
    // must reach the changes of single pixels, swaps and pairs alike.
    const TVec3 uneven{2.0f, 0.5f, 1.0f};
    for (const TVec3& blurred : {kEvenBlur, uneven})
    for (const bool pairMoves : {false, true})
    for (const int pixelWidth : {1, 2})
        for (const unsigned seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(pairMoves ? "with pair moves" : "without pair moves");
            SCOPED_TRACE(blurred.x == 1 ? "even blur" : "uneven blur");
            const TFixture fixture(seed, blurred);
            TByteMap map = fixture.FirstColours(pixelWidth);
            const double start = fixture.ModelError(map, pixelWidth);
            double before = start;
            for (int pass = 0; pass < 4; ++pass) {
                RefineBlurred(fixture.Picture(pixelWidth), fixture, map, 1, pairMoves);
                const double after = fixture.ModelError(map, pixelWidth);
                EXPECT_LE(after, before * (1 + 1e-5)) << "width " << pixelWidth << " seed " << seed << " pass " << pass;
                before = after;
            }
            EXPECT_LT(before, 0.9 * start) << "width " << pixelWidth << " seed " << seed;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth * pixelWidth; ++x) {
                    ASSERT_TRUE(fixture.Allows(x / pixelWidth, y, map.Value(x, y))) << x << "," << y;
                    ASSERT_EQ(map.Value(x, y), map.Value(x - x % pixelWidth, y)) << "a double pixel split at " << x;
                }
        }
}

// The same choices naming each pixel's colours: the refinement chooses among them itself.
struct TColoursNamed {
    struct TSet {
        std::array<std::uint8_t, 3> colours;
        int count = 3;
    };
    const TFixture& fixture;
    std::vector<TSet> sets;
    explicit TColoursNamed(const TFixture& f) : fixture(f)
    {
        // Only the colours are given, so count keeps its default of three. The sets are copied, so
        // changes to the fixture must be made before this object is built.
        for (const auto& colours : f.blockSets) sets.push_back({colours});
    }
    const TSet& ColoursOf(int x, int y) const { return sets[static_cast<std::size_t>((y / 4) * (kWidth / 4) + x / 4)]; }
    const TLabMetric& Metric(int x, int y) const { return fixture.Metric(x, y); }
    std::span<const TVec3> Seen(int x, int y) const { return fixture.Seen(x, y); }
};
// Makes sure that the two kinds of choices really are told apart; if both counted as the same
// kind, the comparison below would prove nothing.
static_assert(CNamesColours<TColoursNamed> && !CNamesColours<TFixture>);

TEST(BlurredRefinementTest, ChoicesThatNameTheColoursRefineAsThoseAsked)
{
    for (const int pixelWidth : {1, 2})
        for (const unsigned seed : {6u, 7u}) {
            TFixture fixture(seed);
            // A stripe outside the picture and a block whose set holds one colour twice.
            for (int y = 0; y < kHeight; ++y) fixture.outside[static_cast<std::size_t>(y) * kWidth + 5] = 1;
            // A colour named twice must not lead to another choice than asking through Nearest and
            // Allows does.
            fixture.blockSets[3][2] = fixture.blockSets[3][0];
            TByteMap asked = fixture.FirstColours(pixelWidth);
            TByteMap named = asked;
            const TByteMap start = asked;
            RefineBlurred(fixture.Picture(pixelWidth), fixture, asked, 3);
            RefineBlurred(fixture.Picture(pixelWidth), TColoursNamed(fixture), named, 3);
            // Without this the test would also pass if neither call changed anything.
            EXPECT_NE(asked, start) << "width " << pixelWidth << " seed " << seed;
            EXPECT_EQ(named, asked) << "width " << pixelWidth << " seed " << seed;
        }
}

// Every pixel asks for a grey; the picture starts in a colour slightly off it. Two colours of
// opposite hue mix into the grey exactly, but either one alone is further off than the start.
struct TOppositeHues {
    static constexpr int kSide = 8;
    TLabMetric metric{{TVec3{1, 0, 0}, TVec3{0, 1, 0}, TVec3{0, 0, 1}}};
    // Colour 0 is 5 away from the grey in the first channel. Colours 1 and 2 are each 40 away, in
    // opposite directions of the second channel, and their average is exactly the grey (50, 50,
    // 50).
    std::array<TVec3, 3> seen{TVec3{55, 50, 50}, TVec3{50, 90, 50}, TVec3{50, 10, 50}};
    std::vector<TVec3> target = std::vector<TVec3>(kSide * kSide, TVec3{50, 50, 50});

    std::uint8_t Nearest(int, int, const TVec3& value) const
    {
        return static_cast<std::uint8_t>(std::min_element(seen.begin(), seen.end(), [&](const TVec3& a, const TVec3& b) {
                                             return SquaredLength(a - value) < SquaredLength(b - value);
                                         }) -
                                         seen.begin());
    }
    bool Allows(int, int, std::uint8_t colour) const { return colour < seen.size(); }
    const TLabMetric& Metric(int, int) const { return metric; }
    std::span<const TVec3> Seen(int, int) const { return seen; }
    // An eye that only sees the blurred mixture, or one that also sees each pixel sharp.
    TRefinementPicture Picture(const TVec3& sharp = {}) const { return {kSide, kSide, 1, target, {}, sharp}; }
};

TEST(BlurredRefinementTest, PairMovesFindTheMixtureNoSingleChangeReaches)
{
    const TOppositeHues picture;
    TByteMap start;
    start.SetSize(TOppositeHues::kSide, TOppositeHues::kSide);  // every pixel colour 0
    TByteMap single = start, paired = start;
    RefineBlurred(picture.Picture(), picture, single, 4);
    RefineBlurred(picture.Picture(), picture, paired, 4, true);
    // Any single pixel changed from colour 0 would raise the error, so without pair moves the map
    // must stay as it was.
    EXPECT_EQ(single, start);
    int mixed = 0;
    for (int y = 0; y < TOppositeHues::kSide; ++y)
        for (int x = 0; x < TOppositeHues::kSide; ++x) mixed += paired.Value(x, y) != 0;
    // More than 16 of the 64 pixels must have left colour 0, so a few stray pairs are not enough.
    EXPECT_GT(mixed, TOppositeHues::kSide * TOppositeHues::kSide / 4);
}

// Seen sharp, the two far colours sprinkled over the grey cost more than the slight tint of the
// colour near it: the picture stays calm.
TEST(BlurredRefinementTest, ASharpEyeKeepsTheCalmColourTheMixtureWouldSprinkle)
{
    const TOppositeHues picture;
    TByteMap start;
    start.SetSize(TOppositeHues::kSide, TOppositeHues::kSide);
    TByteMap paired = start;
    RefineBlurred(picture.Picture(kSharpWeights), picture, paired, 4, true);
    EXPECT_EQ(paired, start);
}

TEST(BlurredRefinementTest, APictureOfItsOwnColoursStaysAsItIs)
{
    TFixture fixture(4);
    TByteMap map = fixture.FirstColours(1);
    // Every pixel asks for exactly the colour it has.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            fixture.target[static_cast<std::size_t>(y) * kWidth + x] = fixture.palette[map.Value(x, y)];
    const TByteMap exact = map;
    RefineBlurred(fixture.Picture(1), fixture, map, 4);
    EXPECT_EQ(map, exact);
}

TEST(BlurredRefinementTest, PixelsOutsideThePictureKeepTheirColour)
{
    TFixture fixture(5);
    // Marks the eight leftmost columns of work pixels, which at width 2 are the map columns 0 to
    // 15 checked below.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < 8; ++x) fixture.outside[static_cast<std::size_t>(y) * kWidth + x] = 1;
    TByteMap map = fixture.FirstColours(2);
    const TByteMap start = map;
    RefineBlurred(fixture.Picture(2), fixture, map, 4);
    int changedInside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth * 2; ++x) {
            if (x < 16) EXPECT_EQ(map.Value(x, y), start.Value(x, y)) << x << "," << y;
            else changedInside += map.Value(x, y) != start.Value(x, y);
        }
    // Shows that the refinement did work on the rest, so the stripe kept its colours because of
    // the mask.
    EXPECT_GT(changedInside, 0);
}

}  // namespace
}  // namespace velkar
