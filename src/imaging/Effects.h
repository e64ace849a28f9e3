#pragma once

// The effects of the picture window. Each is a pure function of the picture and its parameters,
// returns a picture of the same size, and leaves the picture unchanged at its neutral value.
// Random effects take a seed, so the same call gives the same picture.

#include "core/TBitmap32.h"

#include <cstdint>

namespace velkar {

constexpr std::uint32_t kDefaultEffectSeed = 0x5EED1u;

// Edges: amounts 0..255, the strength with which the filtered picture replaces the original.
TBitmap32 BlurEdges(const TBitmap32& picture, int amount);    // 3 x 3 box blur
TBitmap32 BleedEdges(const TBitmap32& picture, int amount);   // bright colours spread into their neighbours
TBitmap32 EmbossEdges(const TBitmap32& picture, int amount);  // grey relief lit from the top left
// Blur, then bleed, then emboss, as the "Edges" page applies them together.
TBitmap32 ApplyEdgeEffects(const TBitmap32& picture, int blur, int bleed, int emboss);
TBitmap32 Sharpen(const TBitmap32& picture, int amount);      // unsharp mask, 0..255
TBitmap32 SharpenMore(const TBitmap32& picture, int amount);  // twice as strong
TBitmap32 ApplySharpenEffects(const TBitmap32& picture, int sharpen, int sharpenMore);
TBitmap32 Trace(const TBitmap32& picture, int amount);        // dark outlines of the edges on white

// Geometry of the pixels.
TBitmap32 Mosaic(const TBitmap32& picture, int blockWidth, int blockHeight);  // 0..255; 0 and 1: no blocks
TBitmap32 Shift(const TBitmap32& picture, int dx, int dy);   // moves the picture, wrapping around
// Rows (mode 0), columns (1) or both (2) displaced along a sine of the given wavelength (1..255)
// and amplitude (0..255 pixels).
TBitmap32 Wave(const TBitmap32& picture, int wavelength, int amplitude, int mode);
// Pixels displaced by a smooth noise field: turbulence (1..100) is the size of the noise's cells,
// scale (0.1..255) the displacement in pixels, variant (1..8) picks the noise.
TBitmap32 Marble(const TBitmap32& picture, int turbulence, double scale, int variant);
TBitmap32 Twist(const TBitmap32& picture, int amount);       // swirl around the centre, 0..255
// Rows shifted sideways by up to amount / 8 pixels: at random, as a saw tooth, or as a triangle wave.
TBitmap32 RippleRandom(const TBitmap32& picture, int amount, std::uint32_t seed = kDefaultEffectSeed);
TBitmap32 RippleTooth(const TBitmap32& picture, int amount);
TBitmap32 RippleTriangle(const TBitmap32& picture, int amount);
// Rows (horizontal) or columns shifted at random by up to amount (0..1) tenths of the picture's size.
TBitmap32 Shake(const TBitmap32& picture, double amount, bool horizontal, std::uint32_t seed = kDefaultEffectSeed);
// Each pixel taken from a random neighbour up to amount / 16 pixels away (0..255).
TBitmap32 Spray(const TBitmap32& picture, int amount, std::uint32_t seed = kDefaultEffectSeed);

// Tones and colours.
TBitmap32 Posterize(const TBitmap32& picture, int step);          // channel values cut to multiples of step (1..255)
TBitmap32 Solarize(const TBitmap32& picture, int threshold);      // channel values above threshold inverted
TBitmap32 ColourNoise(const TBitmap32& picture, int amount, std::uint32_t seed = kDefaultEffectSeed);
TBitmap32 MonoNoise(const TBitmap32& picture, int amount, std::uint32_t seed = kDefaultEffectSeed);
enum class TColourChannel { Red, Green, Blue };
TBitmap32 ChannelFilter(const TBitmap32& picture, TColourChannel channel, int minimum, int maximum);
TBitmap32 SplitLight(const TBitmap32& picture, int bands);        // tones folded into bands + 1 light bands (0..15)
// A raised-button frame: a light top and left border, a dark bottom and right one, border (1..30)
// pixels wide, of strength 0..255.
TBitmap32 Buttonize(const TBitmap32& picture, int border, int strength);
// Blends each edge into the opposite one over a band of width value / 32 of the picture (0..15), so
// the picture tiles without seams.
TBitmap32 Seamless(const TBitmap32& picture, int value);
TBitmap32 TexturizeTile(const TBitmap32& picture, int tileSize);  // a canvas tile of 1..255 pixels over the picture
TBitmap32 TexturizeOverlap(const TBitmap32& picture, int amount); // the picture over itself moved by half, 0..255
enum class TShadowDirection { UpLeft, UpRight, DownLeft, DownRight };
// Dark parts of the picture cast a shadow four pixels in the given direction.
TBitmap32 Shadow(const TBitmap32& picture, TShadowDirection direction);

}  // namespace velkar
