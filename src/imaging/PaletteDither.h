#pragma once

#include "core/TBitmap32.h"

#include <cstdint>
#include <span>
#include <vector>

namespace velkar {

// Reduces a picture to a fixed palette with Floyd-Steinberg error diffusion. Every pixel becomes
// the palette entry nearest (squared RGB distance, the lowest entry of equal ones) to its colour
// plus the error carried to it; the error left is passed on with the classic weights 7/16 to the
// next pixel, 3/16, 5/16 and 1/16 to the three below. Rows are scanned in a serpentine (even rows
// left to right, odd rows right to left, the weights mirrored with them); a colour plus its error
// is clamped to 0..255 per channel before matching. A picture whose pixels are all palette colours
// comes out unchanged. The result is opaque.
TBitmap32 DitherToPalette(const TBitmap32& picture, std::span<const TColour32> palette);
// The same reduction as palette positions, one per pixel, row-major (for indexed files such as GIF;
// the palette holds at most 256 colours).
std::vector<std::uint8_t> DitherToPaletteIndices(const TBitmap32& picture, std::span<const TColour32> palette);

}  // namespace velkar
