#include "imaging/EffectSupport.h"
#include "imaging/Effects.h"
#include "imaging/PixelMath.h"

#include <cstdlib>

namespace velkar {
namespace {

// Per channel: the mean (kMaximum false) or the maximum of every pixel's 3 x 3 neighbourhood, edges
// repeating outward. Whole rows at a time: this runs behind a slider on big pictures.
template <bool kMaximum>
TBitmap32 Neighbourhood(const TBitmap32& picture)
{
    const int w = picture.Width();
    const int h = picture.Height();
    TBitmap32 result(w, h);
    for (int y = 0; y < h; ++y) {
        const TColour32* rows[3] = {picture.ScanLine(std::max(y - 1, 0)), picture.ScanLine(y),
                                    picture.ScanLine(std::min(y + 1, h - 1))};
        TColour32* out = result.ScanLine(y);
        for (int x = 0; x < w; ++x) {
            const int columns[3] = {std::max(x - 1, 0), x, std::min(x + 1, w - 1)};
            int r = 0, g = 0, b = 0;
            for (const TColour32* row : rows) {
                for (int column : columns) {
                    const TColour32 c = row[column];
                    if constexpr (kMaximum) {
                        r = std::max<int>(r, RedOf(c));
                        g = std::max<int>(g, GreenOf(c));
                        b = std::max<int>(b, BlueOf(c));
                    } else {
                        r += RedOf(c);
                        g += GreenOf(c);
                        b += BlueOf(c);
                    }
                }
            }
            if constexpr (!kMaximum) {
                r = (r + 4) / 9;
                g = (g + 4) / 9;
                b = (b + 4) / 9;
            }
            out[x] = Colour32(ClampToByte(r), ClampToByte(g), ClampToByte(b), AlphaOf(rows[1][x]));
        }
    }
    return result;
}

// original + strength * (original - blurred), per channel.
TColour32 Unsharp(TColour32 c, TColour32 blurred, int strength)
{
    const auto channel = [&](int value, int soft) { return ClampToByte(value + strength * (value - soft)); };
    return Colour32(channel(RedOf(c), RedOf(blurred)), channel(GreenOf(c), GreenOf(blurred)),
                    channel(BlueOf(c), BlueOf(blurred)), AlphaOf(c));
}

template <class TFilter>
TBitmap32 Blend(const TBitmap32& picture, int amount, TFilter filter)
{
    if (amount <= 0) return picture;
    const int weight = std::min(amount, 255);
    return MapPixels(picture, [&](int x, int y) { return MixColours(picture.Pixel(x, y), filter(x, y), weight); });
}

// The unsharp mask at the given strength, blended in by amount.
TBitmap32 SharpenWith(const TBitmap32& picture, int amount, int strength)
{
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
    return Blend(picture, amount, [&](int x, int y) {
        const int relief = 128 + LumaOf(PixelClamped(picture, x + 1, y + 1)) - LumaOf(PixelClamped(picture, x - 1, y - 1));
        const std::uint8_t grey = ClampToByte(relief);
        return Colour32(grey, grey, grey);
    });
}

TBitmap32 ApplyEdgeEffects(const TBitmap32& picture, int blur, int bleed, int emboss)
{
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
    return SharpenMore(Sharpen(picture, sharpen), sharpenMore);
}

TBitmap32 Trace(const TBitmap32& picture, int amount)
{
    return Blend(picture, amount, [&](int x, int y) {
        const int gx = LumaOf(PixelClamped(picture, x + 1, y)) - LumaOf(PixelClamped(picture, x - 1, y));
        const int gy = LumaOf(PixelClamped(picture, x, y + 1)) - LumaOf(PixelClamped(picture, x, y - 1));
        const std::uint8_t grey = ClampToByte(255 - (std::abs(gx) + std::abs(gy)));
        return Colour32(grey, grey, grey);
    });
}

}  // namespace velkar
