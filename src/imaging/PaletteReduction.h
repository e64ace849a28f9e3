#pragma once

#include "core/TBitmap32.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace velkar {

// The distinct colours of the pixels (alpha ignored) in order of first appearance, or an empty list
// when there are more than maxColours.
std::vector<TColour32> ExactPalette(std::span<const TColour32> pixels, std::size_t maxColours);

// Each pixel's position in palette, which holds every colour of the pixels (ExactPalette's result).
std::vector<std::uint8_t> MapToExactPalette(std::span<const TColour32> pixels, std::span<const TColour32> palette);

// At most maxColours (<= 256) representative colours by median cut: the colour cube of the pixels
// (5 bits per channel) is split at the pixel-weighted median of its widest box side until there are
// maxColours boxes; each box gives the mean colour of its pixels.
std::vector<TColour32> MedianCutPalette(std::span<const TColour32> pixels, std::size_t maxColours);


}  // namespace velkar
