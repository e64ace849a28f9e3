#pragma once

#include "core/TBitmap32.h"

#include <array>
#include <cstdint>

namespace velkar {

// A value for each channel value 0..255.
using TLookupTable = std::array<std::uint8_t, 256>;

// Adds brightness (-255..255) to every channel; 0 is the identity.
TLookupTable BrightnessTable(int brightness);
// Spreads (positive) or pulls together (negative) the channel values around the middle 128;
// -255..255, 0 is the identity, -255 makes everything 128.
TLookupTable ContrastTable(int contrast);
// value' = 255 * (value / 255)^(1 / gamma); gamma 0.01..8.00, 1.00 is the identity.
TLookupTable GammaTable(double gamma);

// Runs red, green and blue through the table.
void ApplyLookupTable(TBitmap32& picture, const TLookupTable& table);

// Moves each colour away from (positive) or towards (negative) its grey of the same luma;
// -255..255, 0 is the identity, -255 gives grey.
void ApplySaturation(TBitmap32& picture, int saturation);

struct TColourAdjustment {
    int brightness = 0;
    int contrast = 0;
    double gamma = 1.0;
    int saturation = 0;
};

// The colour dialog's preview: brightness, then contrast, then gamma, then saturation, on a copy.
TBitmap32 AdjustColours(const TBitmap32& picture, const TColourAdjustment& adjustment);

}  // namespace velkar
