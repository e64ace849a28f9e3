#pragma once

#include "core/C64Colours.h"
#include "core/TBitmap32.h"

#include <algorithm>
#include <cstdint>

namespace velkar {

constexpr std::uint8_t ClampToByte(int value)
{
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

constexpr std::uint8_t ClampToByte(double value)
{
    return static_cast<std::uint8_t>(std::clamp(value + 0.5, 0.0, 255.0));
}

// The pixel at (x, y) with coordinates clamped into the picture (edges repeat outward).
inline TColour32 PixelClamped(const TBitmap32& picture, int x, int y)
{
    return picture.Pixel(std::clamp(x, 0, picture.Width() - 1), std::clamp(y, 0, picture.Height() - 1));
}

// The pixel at (x, y) with coordinates wrapped around the picture's edges.
inline TColour32 PixelWrapped(const TBitmap32& picture, int x, int y)
{
    const int w = picture.Width();
    const int h = picture.Height();
    return picture.Pixel(((x % w) + w) % w, ((y % h) + h) % h);
}

// a + (b - a) * weight / 255 per channel; weight 0 gives a, 255 gives b. Alpha is a's.
inline TColour32 MixColours(TColour32 a, TColour32 b, int weight)
{
    const auto mix = [weight](int p, int q) { return ClampToByte(p + ((q - p) * weight + (q >= p ? 127 : -127)) / 255); };
    return Colour32(mix(RedOf(a), RedOf(b)), mix(GreenOf(a), GreenOf(b)), mix(BlueOf(a), BlueOf(b)), AlphaOf(a));
}

// Rec. 601 luma, 0..255.
inline int LumaOf(TColour32 c)
{
    return (299 * RedOf(c) + 587 * GreenOf(c) + 114 * BlueOf(c) + 500) / 1000;
}

}  // namespace velkar
