#pragma once

// The C64 multicolour bitmap mode: each byte of the bitmap holds four pixel pairs, bits (left,
// right) selecting 00 the background colour, 01 the high nibble of the cell's video RAM byte, 10 its
// low nibble, 11 the low nibble of the cell's colour RAM byte. A pair shows as two equal pixels.

#include "core/TByteMap.h"
#include "formats/C64Bitmap.h"

#include <cstdint>
#include <span>

namespace velkar {

// The 320 x 200 index map of a multicolour picture, each pair stored twice.
TByteMap MulticolourIndexMap(std::span<const std::uint8_t, kBitmapSize> bitmap,
                             std::span<const std::uint8_t, kCellCount> videoRam,
                             std::span<const std::uint8_t, kCellCount> colourRam, std::uint8_t background);

}  // namespace velkar
