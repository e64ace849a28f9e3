#include "imaging/EffectSupport.h"
#include "imaging/Effects.h"
#include "imaging/PixelMath.h"

#include <cstdlib>

namespace velkar {
namespace {

// Per channel: the mean, or the maximum, of the 3 x 3 neighbourhood (edges repeat outward).
template <bool kMaximum>
TColour32 Neighbourhood(const TBitmap32& picture, int x, int y)
{
    int r = 0, g = 0, b = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const TColour32 c = PixelClamped(picture, x + dx, y + dy);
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
    return Colour32(ClampToByte(r), ClampToByte(g), ClampToByte(b), AlphaOf(picture.Pixel(x, y)));
}

// original + strength * (original - blurred), per channel.
TColour32 Unsharp(const TBitmap32& picture, int x, int y, int strength)
{
    const TColour32 c = picture.Pixel(x, y);
    const TColour32 blurred = Neighbourhood<false>(picture, x, y);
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

}  // namespace

TBitmap32 BlurEdges(const TBitmap32& picture, int amount)
{
    return Blend(picture, amount, [&](int x, int y) { return Neighbourhood<false>(picture, x, y); });
}

TBitmap32 BleedEdges(const TBitmap32& picture, int amount)
{
    return Blend(picture, amount, [&](int x, int y) { return Neighbourhood<true>(picture, x, y); });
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
    return Blend(picture, amount, [&](int x, int y) { return Unsharp(picture, x, y, 1); });
}

TBitmap32 SharpenMore(const TBitmap32& picture, int amount)
{
    return Blend(picture, amount, [&](int x, int y) { return Unsharp(picture, x, y, 2); });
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
