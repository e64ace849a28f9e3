/*
 * Builds 256-entry tables for brightness, contrast and gamma and applies them to pictures.
 * Saturation is a separate step because it needs all three channels of a pixel at once, which a
 * table per channel value cannot give. The two Apply functions change the picture they are given
 * and keep its alpha; AdjustColours runs them on a copy.
 */
#include "imaging/ColourAdjust.h"

#include "imaging/PixelMath.h"

#include <cmath>

namespace velkar {

TLookupTable BrightnessTable(int brightness)
{
    TLookupTable table{};
    for (int i = 0; i < 256; ++i) table[i] = ClampToByte(i + brightness);
    return table;
}

TLookupTable ContrastTable(int contrast)
{
    TLookupTable table{};
    // The factor goes from 0 at -255 through 1 at 0 to 2 at 255. At 255, a value of 160 becomes
    // 128 + 32 * 2 = 192.
    const double factor = (255.0 + std::clamp(contrast, -255, 255)) / 255.0;
    for (int i = 0; i < 256; ++i) table[i] = ClampToByte(128.0 + (i - 128) * factor);
    return table;
}

TLookupTable GammaTable(double gamma)
{
    TLookupTable table{};
    // The clamp keeps the divisor above zero. Gamma 2 gives the exponent 0.5 and lifts 64 to about
    // 128, while 0 and 255 stay put.
    const double exponent = 1.0 / std::clamp(gamma, 0.01, 8.0);
    for (int i = 0; i < 256; ++i) table[i] = ClampToByte(255.0 * std::pow(i / 255.0, exponent));
    return table;
}

void ApplyLookupTable(TBitmap32& picture, const TLookupTable& table)
{
    TColour32* pixels = picture.Bits();
    const std::size_t count = static_cast<std::size_t>(picture.Width()) * picture.Height();
    for (std::size_t i = 0; i < count; ++i) {
        const TColour32 c = pixels[i];
        pixels[i] = Colour32(table[RedOf(c)], table[GreenOf(c)], table[BlueOf(c)], AlphaOf(c));
    }
}

void ApplySaturation(TBitmap32& picture, int saturation)
{
    if (saturation == 0) return;
    const int factor = 255 + std::clamp(saturation, -255, 255);  // in 255ths
    TColour32* pixels = picture.Bits();
    const std::size_t count = static_cast<std::size_t>(picture.Width()) * picture.Height();
    for (std::size_t i = 0; i < count; ++i) {
        const TColour32 c = pixels[i];
        const int grey = LumaOf(c);
        // Multiplies before dividing to keep integer precision: with saturation 51 the factor is
        // 306, and a value of 150 at grey 100 becomes 100 + 50 * 306 / 255 = 160.
        const auto channel = [&](int value) { return ClampToByte(grey + ((value - grey) * factor) / 255); };
        pixels[i] = Colour32(channel(RedOf(c)), channel(GreenOf(c)), channel(BlueOf(c)), AlphaOf(c));
    }
}

TBitmap32 AdjustColours(const TBitmap32& picture, const TColourAdjustment& adjustment)
{
    // Brightness, contrast and gamma folded into one table: one pass instead of three.
    const TLookupTable brightness = BrightnessTable(adjustment.brightness);
    const TLookupTable contrast = ContrastTable(adjustment.contrast);
    const TLookupTable gamma = GammaTable(adjustment.gamma);
    TLookupTable combined{};
    // Each stage is already a byte when the next one looks it up, so levels that brightness has
    // merged at 0 or 255 stay merged through contrast and gamma.
    for (int i = 0; i < 256; ++i) combined[i] = gamma[contrast[brightness[i]]];
    TBitmap32 result = picture;
    ApplyLookupTable(result, combined);
    ApplySaturation(result, adjustment.saturation);
    return result;
}

}  // namespace velkar
