/*
 * Per-pixel effects that take a constant picture and return another, so a pixel can be computed
 * from its neighbours' original values whatever has been processed already. Each effect first
 * limits its parameters, then gives MapPixels a function from position to colour; effects that
 * treat the three channels alike go through MapChannels. Several return a plain copy when their
 * strength is zero or less. The noise effects alone carry state from pixel to pixel, in their
 * random generator.
 */
#include "imaging/EffectSupport.h"
#include "imaging/Effects.h"
#include "imaging/PixelMath.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace velkar {
namespace {

template <class TChannelMap>
TBitmap32 MapChannels(const TBitmap32& picture, TChannelMap map)
{
    return MapPixels(picture, [&](int x, int y) {
        const TColour32 c = picture.Pixel(x, y);
        return Colour32(map(RedOf(c)), map(GreenOf(c)), map(BlueOf(c)), AlphaOf(c));
    });
}

// The sums are made as int and clamped afterwards, so 250 + 10 becomes 255 rather than wrapping to
// 4.
TColour32 AddToChannels(TColour32 c, int dr, int dg, int db)
{
    return Colour32(ClampToByte(RedOf(c) + dr), ClampToByte(GreenOf(c) + dg), ClampToByte(BlueOf(c) + db), AlphaOf(c));
}

constexpr int kShadowDistance = 4;
constexpr int kShadowLift = 64;  // a shadow is this much brighter than what casts it

}  // namespace

TBitmap32 Posterize(const TBitmap32& picture, int step)
{
    // The lower limit prevents a division by zero. Values round down to a multiple of the step:
    // with 50, 199 becomes 150; with 1 nothing changes.
    const int s = std::clamp(step, 1, 255);
    return MapChannels(picture, [s](std::uint8_t v) { return static_cast<std::uint8_t>(v / s * s); });
}

TBitmap32 Solarize(const TBitmap32& picture, int threshold)
{
    return MapChannels(picture, [threshold](std::uint8_t v) { return v > threshold ? static_cast<std::uint8_t>(255 - v) : v; });
}

TBitmap32 ColourNoise(const TBitmap32& picture, int amount, std::uint32_t seed)
{
    if (amount <= 0) return picture;
    TEffectRandom random(seed);
    return MapPixels(picture, [&](int x, int y) {
        // Red and green are drawn in statements of their own because C++ leaves the evaluation
        // order of arguments open. With just one draw left in the call, a seed assigns its numbers
        // to the channels in a fixed order.
        const int dr = random.Between(amount);
        const int dg = random.Between(amount);
        return AddToChannels(picture.Pixel(x, y), dr, dg, random.Between(amount));
    });
}

TBitmap32 MonoNoise(const TBitmap32& picture, int amount, std::uint32_t seed)
{
    if (amount <= 0) return picture;
    TEffectRandom random(seed);
    return MapPixels(picture, [&](int x, int y) {
        // One draw serves all three channels, so the pixel gets lighter or darker by equal steps
        // until a channel reaches its limit.
        const int d = random.Between(amount);
        return AddToChannels(picture.Pixel(x, y), d, d, d);
    });
}

TBitmap32 ChannelFilter(const TBitmap32& picture, TColourChannel channel, int minimum, int maximum)
{
    // The bounds may come in either order. Sorting them first keeps low <= high, which std::clamp
    // requires.
    const int low = std::clamp(std::min(minimum, maximum), 0, 255);
    const int high = std::clamp(std::max(minimum, maximum), 0, 255);
    return MapPixels(picture, [&](int x, int y) {
        const TColour32 c = picture.Pixel(x, y);
        const auto limit = [&](std::uint8_t v) { return static_cast<std::uint8_t>(std::clamp<int>(v, low, high)); };
        switch (channel) {
        case TColourChannel::Red: return Colour32(limit(RedOf(c)), GreenOf(c), BlueOf(c), AlphaOf(c));
        case TColourChannel::Green: return Colour32(RedOf(c), limit(GreenOf(c)), BlueOf(c), AlphaOf(c));
        // Blue leaves the switch for the return below it, which gives the lambda a result on every
        // path.
        case TColourChannel::Blue: break;
        }
        return Colour32(RedOf(c), GreenOf(c), limit(BlueOf(c)), AlphaOf(c));
    });
}

TBitmap32 SplitLight(const TBitmap32& picture, int bands)
{
    const int folds = std::clamp(bands, 0, 15) + 1;
    // The tone scale is stretched folds times and folded back at every end: 0 bands is the identity.
    return MapChannels(picture, [folds](std::uint8_t v) {
        // With 1 band folds is 2: 100 stretches to 200 in band 0 and stays 200, while 200
        // stretches to 400, band 1, within 145, and folds back to 110. With 0 bands, 255 lands in
        // band 1 with within 0 and so still gives 255.
        const int stretched = v * folds;
        const int band = stretched / 255;
        const int within = stretched % 255;
        return static_cast<std::uint8_t>(band % 2 == 0 ? within : 255 - within);
    });
}

TBitmap32 Buttonize(const TBitmap32& picture, int border, int strength)
{
    if (strength <= 0) return picture;
    const int b = std::max(border, 1);
    const int weight = std::min(strength, 255) / 2;
    const int w = picture.Width();
    const int h = picture.Height();
    return MapPixels(picture, [&](int x, int y) {
        const TColour32 c = picture.Pixel(x, y);
        // Distance to the nearer of the left and top edges, which are lightened; fromDark is the
        // same for the right and bottom edges, which are darkened.
        const int fromLight = std::min(x, y);
        const int fromDark = std::min(w - 1 - x, h - 1 - y);
        // The nearer edge wins where borders meet, and a tie goes to the light side: the top right
        // corner pixel has both distances 0 and is lightened.
        if (fromLight < b && fromLight <= fromDark) return MixColours(c, Colour32(255, 255, 255), weight);
        if (fromDark < b) return MixColours(c, kOpaqueBlack, weight);
        return c;
    });
}

TBitmap32 Seamless(const TBitmap32& picture, int value)
{
    const int v = std::clamp(value, 0, 15);
    // At most 15/32 of the width, so the strip being faded and the strip it is mirrored from never
    // overlap.
    const int bandX = picture.Width() * v / 32;
    const int bandY = picture.Height() * v / 32;
    if (bandX == 0 && bandY == 0) return picture;
    const int w = picture.Width();
    const int h = picture.Height();
    // Near the right (bottom) edge each pixel fades into the pixel just before the left (top) edge's
    // mirror, so the last column meets the first.
    const TBitmap32 across = MapPixels(picture, [&](int x, int y) {
        // For width 320 and value 8 the band is 80. Column 240 has into 0 and mixes with column 79
        // at weight 1; column 319 has into 79 and mixes with column 0 at weight 127. If bandX is
        // 0, into is negative for every column, so the division by it is never reached.
        const int into = x - (w - bandX);
        if (into < 0) return picture.Pixel(x, y);
        return MixColours(picture.Pixel(x, y), picture.Pixel(bandX - 1 - into, y), (into + 1) * 255 / (2 * bandX));
    });
    // Reads the result of the horizontal pass, so the bottom right corner is faded in both
    // directions.
    return MapPixels(across, [&](int x, int y) {
        const int into = y - (h - bandY);
        if (into < 0) return across.Pixel(x, y);
        return MixColours(across.Pixel(x, y), across.Pixel(x, bandY - 1 - into), (into + 1) * 255 / (2 * bandY));
    });
}

TBitmap32 TexturizeTile(const TBitmap32& picture, int tileSize)
{
    const int size = std::clamp(tileSize, 1, 255);
    // A canvas weave: threads across and along, each darkening towards its edges.
    std::vector<double> thread(static_cast<std::size_t>(size));
    // Sampling at half positions keeps the thread symmetric and above 0. Size 1 gives a thread of
    // 1 and a darkening of 0; size 2 gives 0.707 twice, which darkens every pixel by 19.
    for (int i = 0; i < size; ++i) thread[i] = std::sin((i + 0.5) / size * std::numbers::pi);
    return MapPixels(picture, [&](int x, int y) {
        const double weave = 0.5 * (thread[x % size] + thread[y % size]);
        const int darken = static_cast<int>(std::lround((1 - weave) * 64));
        return MixColours(picture.Pixel(x, y), kOpaqueBlack, darken);
    });
}

TBitmap32 TexturizeOverlap(const TBitmap32& picture, int amount)
{
    if (amount <= 0 || picture.Empty()) return picture;
    const int weight = std::min(amount, 255) / 2;
    return MapPixels(picture, [&](int x, int y) {
        // The partner lies half a picture away in both directions. Both colours come from the
        // original picture, so pixels already mixed are not mixed again.
        return MixColours(picture.Pixel(x, y), PixelWrapped(picture, x + picture.Width() / 2, y + picture.Height() / 2),
                          weight);
    });
}

TBitmap32 Shadow(const TBitmap32& picture, TShadowDirection direction)
{
    const bool left = direction == TShadowDirection::UpLeft || direction == TShadowDirection::DownLeft;
    const bool up = direction == TShadowDirection::UpLeft || direction == TShadowDirection::UpRight;
    const int dx = left ? -kShadowDistance : kShadowDistance;
    const int dy = up ? -kShadowDistance : kShadowDistance;
    return MapPixels(picture, [&](int x, int y) {
        const TColour32 c = picture.Pixel(x, y);
        // Looks back against the shadow's direction: for UpLeft the caster is 4 pixels right and 4
        // below, so a dark pixel at (10, 10) falls on (6, 6).
        const TColour32 caster = PixelClamped(picture, x - dx, y - dy);
        // Taking the minimum means a shadow can only darken: over a caster of 50 the limit is 114,
        // so 200 drops to 114 while 100 stays.
        const auto channel = [](int own, int cast) { return ClampToByte(std::min(own, cast + kShadowLift)); };
        return Colour32(channel(RedOf(c), RedOf(caster)), channel(GreenOf(c), GreenOf(caster)),
                        channel(BlueOf(c), BlueOf(caster)), AlphaOf(c));
    });
}

}  // namespace velkar
