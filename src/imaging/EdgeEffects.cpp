/*
 * Filters a picture by looking at each pixel's direct neighbours, then mixes the filtered colour
 * into the original by an amount. Blur, bleed and sharpen first build a whole filtered copy, while
 * emboss and trace first build a plane of brightness values; the per-pixel lambdas handed to Blend
 * read from these. An amount of 0 or less returns the picture before any of that work is done. The
 * Apply functions chain effects, each stage taking the previous stage's result as its input.
 */
#include "imaging/EffectSupport.h"
#include "imaging/Effects.h"
#include "imaging/ParallelRows.h"
#include "imaging/PixelMath.h"

#include <cstdlib>
#include <vector>

namespace velkar {
namespace {

// The three channels of one pixel, widened for sums.
struct TChannels {
    int r = 0, g = 0, b = 0;
};

// Per channel: the mean (kMaximum false) or the maximum of every pixel's 3 x 3 neighbourhood, edges
// repeating outward. Both are separable, so each row first combines the three rows column by
// column, then three neighbouring columns: this runs behind a slider on big pictures.
template <bool kMaximum>
TBitmap32 Neighbourhood(const TBitmap32& picture)
{
    const int w = picture.Width();
    const int h = picture.Height();
    TBitmap32 result(w, h);
    const auto combine = [](TChannels a, TChannels b) {
        if constexpr (kMaximum) return TChannels{std::max(a.r, b.r), std::max(a.g, b.g), std::max(a.b, b.b)};
        else return TChannels{a.r + b.r, a.g + b.g, a.b + b.b};
    };
    const auto channels = [](TColour32 c) { return TChannels{RedOf(c), GreenOf(c), BlueOf(c)}; };
    ForEachRowBand(h, [&](int first, int last) {
        // Declared inside the lambda so that each band has its own buffer; bands share only the
        // source, which they read, and the result, where each writes its own rows.
        std::vector<TChannels> columns(static_cast<std::size_t>(w));
        for (int y = first; y < last; ++y) {
            // At the top row this is the row itself, which therefore counts twice in the mean.
            // Likewise a corner pixel counts four times, so the divisor stays 9 everywhere.
            const TColour32* above = picture.ScanLine(std::max(y - 1, 0));
            const TColour32* row = picture.ScanLine(y);
            const TColour32* below = picture.ScanLine(std::min(y + 1, h - 1));
            for (int x = 0; x < w; ++x)
                columns[x] = combine(combine(channels(above[x]), channels(row[x])), channels(below[x]));
            TColour32* out = result.ScanLine(y);
            for (int x = 0; x < w; ++x) {
                TChannels n = combine(combine(columns[std::max(x - 1, 0)], columns[x]), columns[std::min(x + 1, w - 1)]);
                // Adding 4 before dividing by 9 rounds to the nearest: a sum of 13 gives 1, a sum
                // of 14 gives 2.
                if constexpr (!kMaximum) n = {(n.r + 4) / 9, (n.g + 4) / 9, (n.b + 4) / 9};
                out[x] = Colour32(ClampToByte(n.r), ClampToByte(n.g), ClampToByte(n.b), AlphaOf(row[x]));
            }
        }
    });
    return result;
}

// The luma of every pixel, row by row, for the filters that look at brightness only.
class TLumaPlane {
public:
    explicit TLumaPlane(const TBitmap32& picture)
        : m_width(picture.Width()), m_height(picture.Height()), m_luma(static_cast<std::size_t>(m_width) * m_height)
    {
        const TColour32* pixels = picture.Bits();
        for (std::size_t i = 0; i < m_luma.size(); ++i) m_luma[i] = LumaOf(pixels[i]);
    }
    // Coordinates clamped into the picture, as PixelClamped does.
    int At(int x, int y) const
    {
        return m_luma[static_cast<std::size_t>(std::clamp(x, 0, m_width - 1)) +
                      static_cast<std::size_t>(std::clamp(y, 0, m_height - 1)) * m_width];
    }

private:
    // Both sizes must stay declared before m_luma, whose length is computed from them during
    // construction.
    int m_width;
    int m_height;
    std::vector<int> m_luma;
};

// original + strength * (original - blurred), per channel.
TColour32 Unsharp(TColour32 c, TColour32 blurred, int strength)
{
    // A value of 100 over a blurred 90 becomes 110 at strength 1 and 120 at strength 2. Next to
    // strong edges the sum can leave 0..255, so it is clamped.
    const auto channel = [&](int value, int soft) { return ClampToByte(value + strength * (value - soft)); };
    return Colour32(channel(RedOf(c), RedOf(blurred)), channel(GreenOf(c), GreenOf(blurred)),
                    channel(BlueOf(c), BlueOf(blurred)), AlphaOf(c));
}

template <class TFilter>
TBitmap32 Blend(const TBitmap32& picture, int amount, TFilter filter)
{
    if (amount <= 0) return picture;
    const int weight = std::min(amount, 255);
    // The filter gets coordinates, not a colour, so it can look at neighbours. It must only read
    // what it captures, since the rows are worked through in bands.
    return MapPixelsInBands(picture, [&](int x, int y) { return MixColours(picture.Pixel(x, y), filter(x, y), weight); });
}

// The unsharp mask at the given strength, blended in by amount.
TBitmap32 SharpenWith(const TBitmap32& picture, int amount, int strength)
{
    // Blend makes the same test, but only after the blurred copy would have been built for
    // nothing.
    if (amount <= 0) return picture;
    const TBitmap32 blurred = Neighbourhood<false>(picture);
    return Blend(picture, amount,
                 [&](int x, int y) { return Unsharp(picture.Pixel(x, y), blurred.Pixel(x, y), strength); });
}

}  // namespace

TBitmap32 BlurEdges(const TBitmap32& picture, int amount)
{
    if (amount <= 0) return picture;
    const TBitmap32 blurred = Neighbourhood<false>(picture);
    return Blend(picture, amount, [&](int x, int y) { return blurred.Pixel(x, y); });
}

TBitmap32 BleedEdges(const TBitmap32& picture, int amount)
{
    if (amount <= 0) return picture;
    const TBitmap32 spread = Neighbourhood<true>(picture);
    return Blend(picture, amount, [&](int x, int y) { return spread.Pixel(x, y); });
}

TBitmap32 EmbossEdges(const TBitmap32& picture, int amount)
{
    if (amount <= 0) return picture;
    const TLumaPlane luma(picture);
    return Blend(picture, amount, [&](int x, int y) {
        // Equal brightness on both sides gives the middle grey 128. With 40 at the lower right and
        // 100 at the upper left the result is 68.
        const int relief = 128 + luma.At(x + 1, y + 1) - luma.At(x - 1, y - 1);
        const std::uint8_t grey = ClampToByte(relief);
        return Colour32(grey, grey, grey);
    });
}

TBitmap32 ApplyEdgeEffects(const TBitmap32& picture, int blur, int bleed, int emboss)
{
    // The order matters. A single 255 pixel on black blurs to a 3 x 3 patch of 28, which bleeding
    // widens to 5 x 5; bled first, it would be a 3 x 3 patch of 255 and keep 255 at its centre
    // after the blur.
    return EmbossEdges(BleedEdges(BlurEdges(picture, blur), bleed), emboss);
}

TBitmap32 Sharpen(const TBitmap32& picture, int amount)
{
    return SharpenWith(picture, amount, 1);
}

TBitmap32 SharpenMore(const TBitmap32& picture, int amount)
{
    return SharpenWith(picture, amount, 2);
}

TBitmap32 ApplySharpenEffects(const TBitmap32& picture, int sharpen, int sharpenMore)
{
    // The second pass blurs the already sharpened picture anew, so the contrast added by the first
    // is amplified again.
    return SharpenMore(Sharpen(picture, sharpen), sharpenMore);
}

TBitmap32 Trace(const TBitmap32& picture, int amount)
{
    if (amount <= 0) return picture;
    const TLumaPlane luma(picture);
    return Blend(picture, amount, [&](int x, int y) {
        const int gx = luma.At(x + 1, y) - luma.At(x - 1, y);
        const int gy = luma.At(x, y + 1) - luma.At(x, y - 1);
        // Flat areas give 255. A vertical step from 50 to 150 gives 155 in both columns beside it,
        // so outlines are two pixels wide; steep edges in both directions can take the value below
        // 0, hence the clamp.
        const std::uint8_t grey = ClampToByte(255 - (std::abs(gx) + std::abs(gy)));
        return Colour32(grey, grey, grey);
    });
}

}  // namespace velkar
