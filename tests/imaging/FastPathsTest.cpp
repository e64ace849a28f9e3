// The fast forms of the slow operations (separable neighbourhoods, shared rows of noise, one turn
// for four mirror pixels, bands of rows on several threads) against the operations' plain
// per-pixel definitions: they must give exactly the same pictures.
#include "RandomPicture.h"
#include "core/WorkProgress.h"
#include "imaging/ColourAdjust.h"
#include "imaging/EffectSupport.h"
#include "imaging/Effects.h"
#include "imaging/Geometry.h"
#include "imaging/ParallelRows.h"
#include "imaging/PixelMath.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace velkar {
namespace {

using test::RandomPicture;

// Small and odd sizes, and heights that are shared out in several bands.
const std::vector<std::pair<int, int>> kSizes{{1, 1}, {2, 3}, {7, 1}, {1, 9}, {33, 21}, {40, 129}, {23, 600}};

// `picture` gives the size alone; `reference` reads whatever it captured. Results go into a new
// bitmap, so a neighbourhood never sees pixels already filtered.
template <class TReference>
TBitmap32 ByPixel(const TBitmap32& picture, TReference reference)
{
    TBitmap32 result(picture.Width(), picture.Height());
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) result.SetPixel(x, y, reference(x, y));
    return result;
}

// The 3 x 3 neighbourhood's mean or maximum per channel, edges repeating outward.
TColour32 NeighbourhoodOf(const TBitmap32& p, int x, int y, bool maximum)
{
    int r = 0, g = 0, b = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const TColour32 c = PixelClamped(p, x + dx, y + dy);
            r = maximum ? std::max<int>(r, RedOf(c)) : r + RedOf(c);
            g = maximum ? std::max<int>(g, GreenOf(c)) : g + GreenOf(c);
            b = maximum ? std::max<int>(b, BlueOf(c)) : b + BlueOf(c);
        }
    // Adding 4 before dividing by 9 rounds to the nearest value: a sum of 13 gives 17 / 9 = 1, a
    // sum of 14 gives 18 / 9 = 2. A fast form that truncates would differ.
    if (!maximum) r = (r + 4) / 9, g = (g + 4) / 9, b = (b + 4) / 9;
    // Alpha comes from the centre pixel and takes no part in the mean or maximum.
    return Colour32(ClampToByte(r), ClampToByte(g), ClampToByte(b), AlphaOf(p.Pixel(x, y)));
}

TEST(FastPaths, NeighbourhoodFiltersMatchTheirDefinition)
{
    for (const auto& [w, h] : kSizes) {
        const TBitmap32 p = RandomPicture(w, h, static_cast<unsigned>(w * 31 + h));
        // At full strength the filtered picture replaces the original.
        EXPECT_EQ(BlurEdges(p, 255), ByPixel(p, [&](int x, int y) { return NeighbourhoodOf(p, x, y, false); })) << w << "x" << h;
        EXPECT_EQ(BleedEdges(p, 255), ByPixel(p, [&](int x, int y) { return NeighbourhoodOf(p, x, y, true); })) << w << "x" << h;
        // At partial strength the neighbourhood is rounded to bytes first and mixed with the
        // original afterwards, so a fast form has to round twice as well.
        EXPECT_EQ(BlurEdges(p, 100), ByPixel(p, [&](int x, int y) {
                      return MixColours(p.Pixel(x, y), NeighbourhoodOf(p, x, y, false), 100);
                  }));
        const auto grey = [](int value) { return Colour32(ClampToByte(value), ClampToByte(value), ClampToByte(value)); };
        const auto luma = [&](int x, int y) { return LumaOf(PixelClamped(p, x, y)); };
        // Equal lumas on the diagonal give the middle grey 128. With 200 at the lower right and 40
        // at the upper left the sum is 288, which the clamp in `grey` brings to 255.
        EXPECT_EQ(EmbossEdges(p, 255), ByPixel(p, [&](int x, int y) { return grey(128 + luma(x + 1, y + 1) - luma(x - 1, y - 1)); }));
        // Flat areas come out white. A luma step of 50 across and 30 down gives 255 - 50 - 30 =
        // 175; two strong steps can go below 0 and are clamped to black.
        EXPECT_EQ(Trace(p, 255), ByPixel(p, [&](int x, int y) {
                      return grey(255 - std::abs(luma(x + 1, y) - luma(x - 1, y)) - std::abs(luma(x, y + 1) - luma(x, y - 1)));
                  }));
    }
}

TEST(FastPaths, RotationMatchesItsDefinition)
{
    // Target pixel (x, y) samples the source at its centre plus (dx, dy) turned by the angle.
    const auto reference = [](const TBitmap32& p, double degrees, int tw, int th) {
        const double a = degrees * std::numbers::pi / 180.0;
        TBitmap32 result(tw, th);
        for (int y = 0; y < th; ++y)
            for (int x = 0; x < tw; ++x) {
                // Offsets are measured between pixel centres: a target 4 wide has dx = -1.5, -0.5,
                // 0.5, 1.5, so an even size turns about the point between its middle pixels.
                const double dx = x - (tw - 1) / 2.0;
                const double dy = y - (th - 1) / 2.0;
                const double sx = (p.Width() - 1) / 2.0 + dx * std::cos(a) - dy * std::sin(a);
                const double sy = (p.Height() - 1) / 2.0 + dx * std::sin(a) + dy * std::cos(a);
                // The computed cosine of 90 degrees is not quite 0, so a coordinate meant to be 3
                // may come out a hair below. Without this allowance floor would pick 2, and border
                // pixels would count as outside.
                constexpr double kEdge = 1e-9;
                // Targets whose source point lies outside are skipped and keep what the bitmap's
                // constructor put there, so the fast form must leave the same value in them.
                if (sx < -kEdge || sy < -kEdge || sx > p.Width() - 1 + kEdge || sy > p.Height() - 1 + kEdge) continue;
                const int x0 = std::clamp(static_cast<int>(std::floor(sx + kEdge)), 0, p.Width() - 1);
                const int y0 = std::clamp(static_cast<int>(std::floor(sy + kEdge)), 0, p.Height() - 1);
                // The allowance can put x0 slightly above sx; the clamp turns that tiny negative
                // fraction into 0.
                const double fx = std::clamp(sx - x0, 0.0, 1.0);
                const double fy = std::clamp(sy - y0, 0.0, 1.0);
                const TColour32 q[4] = {p.Pixel(x0, y0), PixelClamped(p, x0 + 1, y0), PixelClamped(p, x0, y0 + 1),
                                        PixelClamped(p, x0 + 1, y0 + 1)};
                std::uint8_t out[3];
                for (int shift = 16, i = 0; i < 3; shift -= 8, ++i) {
                    const auto v = [&](int k) { return static_cast<int>((q[k] >> shift) & 0xFF); };
                    // Blend across on both rows, then down. With corners 0, 100 above and 100, 200
                    // below, fx = 0.5 and fy = 0.25: upper 50, lower 150, result 75.
                    const double upper = v(0) + (v(1) - v(0)) * fx;
                    const double lower = v(2) + (v(3) - v(2)) * fx;
                    out[i] = ClampToByte(upper + (lower - upper) * fy);
                }
                result.SetPixel(x, y, Colour32(out[0], out[1], out[2]));
            }
        return result;
    };
    for (const auto& [w, h] : kSizes) {
        const TBitmap32 p = RandomPicture(w, h, 5);
        // 30 and -17 degrees exercise the blending; 90 and 180 land on source pixels or midway
        // between them, where rounding at the borders matters.
        for (const double degrees : {30.0, -17.0, 90.0, 180.0}) {
            const TSize bounds = RotatedBoundingSize(w, h, degrees);
            EXPECT_EQ(RotateBilinear(p, degrees, bounds.width, bounds.height), reference(p, degrees, bounds.width, bounds.height))
                << w << "x" << h << " by " << degrees;
            // Keeping the source's size makes some targets miss the picture: 40x129 turned by 90
            // degrees leaves the rows more than 19.5 from the centre unsampled.
            EXPECT_EQ(RotateBilinear(p, degrees, w, h), reference(p, degrees, w, h));
        }
    }
}

TEST(FastPaths, TwistMatchesItsDefinition)
{
    for (const auto& [w, h] : kSizes) {
        const TBitmap32 p = RandomPicture(w, h, 9);
        for (const int amount : {100, 255, -40}) {
            const double cx = (w - 1) / 2.0;
            const double cy = (h - 1) / 2.0;
            // The extra 1 keeps the radius above zero for a 1x1 picture, where the division below
            // would otherwise be 0 / 0.
            const double radius = std::hypot(cx, cy) + 1;
            const TBitmap32 expected = ByPixel(p, [&](int x, int y) {
                const double dx = x - cx;
                const double dy = y - cy;
                // The turn is strongest at the centre and fades linearly outwards. For amount 255
                // it is half a turn at the centre; in 33x21 the corners, 18.87 from the centre
                // with radius 19.87, still turn by about 9 degrees.
                const double angle = amount / 255.0 * std::numbers::pi * (1 - std::hypot(dx, dy) / radius);
                const double sx = cx + dx * std::cos(angle) - dy * std::sin(angle);
                const double sy = cy + dx * std::sin(angle) + dy * std::cos(angle);
                return PixelClamped(p, static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)));
            });
            EXPECT_EQ(Twist(p, amount), expected) << w << "x" << h << " by " << amount;
        }
    }
}

TEST(FastPaths, NoiseRowsMatchTheNoise)
{
    for (const int cell : {1, 3, 20, 100}) {
        const TValueNoise noise(cell, 0xABCDu);
        // One row object serves all the y values below, which jump and do not follow on, so a
        // row's result must not depend on the row filled before it.
        const TValueNoiseRows rows(noise, 257);
        std::vector<double> values(257);
        for (const int y : {0, 1, 19, 20, 399}) {
            rows.Fill(y, values);
            // Equality is exact because Marble rounds scaled noise to whole pixels: a tiny
            // difference near a half would fetch another pixel.
            for (int x = 0; x < 257; ++x) ASSERT_EQ(values[x], noise.At(x, y)) << cell << ": " << x << "," << y;
        }
    }
}

TEST(FastPaths, MarbleMatchesItsDefinition)
{
    for (const auto& [w, h] : kSizes) {
        const TBitmap32 p = RandomPicture(w, h, 11);
        // The seed 3 passed to `Marble` is spread into two different noise seeds, so the shifts
        // across and down are unrelated. The unsigned products wrap around, which is well defined.
        const TValueNoise noiseX(7, 3u * 2654435761u);
        const TValueNoise noiseY(7, 3u * 2246822519u + 1);
        const TBitmap32 expected = ByPixel(p, [&](int x, int y) {
            return PixelClamped(p, x + static_cast<int>(std::lround(9.5 * noiseX.At(x, y))),
                                y + static_cast<int>(std::lround(9.5 * noiseY.At(x, y))));
        });
        EXPECT_EQ(Marble(p, 7, 9.5, 3), expected) << w << "x" << h;
    }
}

TEST(FastPaths, ColourAdjustmentIsTheTablesInTurn)
{
    const TBitmap32 p = RandomPicture(64, 80, 13);
    for (const TColourAdjustment a : {TColourAdjustment{20, 30, 1.5, 40}, TColourAdjustment{-200, -100, 0.3, -255},
                                      TColourAdjustment{255, 255, 8.0, 255}}) {
        // The order counts, and each step stores bytes before the next reads them. A combined form
        // has to reproduce that rounding and clipping in between.
        TBitmap32 expected = p;
        ApplyLookupTable(expected, BrightnessTable(a.brightness));
        ApplyLookupTable(expected, ContrastTable(a.contrast));
        ApplyLookupTable(expected, GammaTable(a.gamma));
        ApplySaturation(expected, a.saturation);
        EXPECT_EQ(AdjustColours(p, a), expected);
    }
}

TEST(ForEachRowBand, EveryRowOnceAndFailuresReachTheCaller)
{
    // Covers no rows at all, both sides of 64, and heights that do not divide evenly.
    for (const int height : {0, 1, 63, 64, 129, 1000, 1081}) {
        // Bands may run on several threads, so the counters are atomic: a row handed out twice
        // must show as 2 and not be lost in a race.
        std::vector<std::atomic<int>> visits(static_cast<std::size_t>(height));
        ForEachRowBand(height, [&](int first, int last) {
            for (int y = first; y < last; ++y) ++visits[static_cast<std::size_t>(y)];
        });
        for (int y = 0; y < height; ++y) ASSERT_EQ(visits[y].load(), 1) << height << ": " << y;
    }
    EXPECT_THROW(ForEachRowBand(1000,
                                [](int first, int) {
                                    // Sparing the band that starts at row 0 makes the failure come
                                    // from a later one. An exception escaping a plain std::thread
                                    // would end the program, so it has to be carried back to the
                                    // caller.
                                    if (first > 0) throw std::runtime_error("band failed");
                                }),
                 std::runtime_error);
}

// Watched work: the bands tell how far they got and stop soon once cancelled.
TEST(ForEachRowBand, ReportsProgressAndStopsWhenCancelled)
{
    TWorkProgress progress;
    // ForEachRowBand takes no progress argument; it finds the one to report to through this scope.
    const TWorkScope scope(&progress);
    ForEachRowBand(1000, [](int, int) {});
    EXPECT_DOUBLE_EQ(progress.Fraction(), 1.0);

    TWorkProgress cancelled;
    // This scope nests inside the first and lasts to the end of the test, so the small run at the
    // bottom meets the same cancelled progress.
    const TWorkScope cancelledScope(&cancelled);
    std::atomic<int> rows{0};
    EXPECT_THROW(ForEachRowBand(4000,
                                [&](int first, int last) {
                                    rows += last - first;
                                    if (first >= 160) cancelled.Cancel();
                                }),
                 EWorkCancelled);
    // The bound is loose because bands already under way on other threads may still finish and add
    // their rows after the cancel.
    EXPECT_LT(rows.load(), 4000);
    // A small height runs on the caller alone and is cancelled as well.
    EXPECT_THROW(ForEachRowBand(10, [](int, int) {}), EWorkCancelled);
}

}  // namespace
}  // namespace velkar
