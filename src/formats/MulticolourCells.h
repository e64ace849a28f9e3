#pragma once

// Encoding a multicolour index map into the C64 cell layout: per 8 x 8 cell, the pixel pairs take
// the shared background (bits 00) or one of three colours of their own, the video RAM's low
// nibble (10), its high nibble (01) and the colour RAM (11).

#include "core/TByteMap.h"
#include "formats/C64Bitmap.h"

#include <array>
#include <cstdint>

namespace velkar {

struct TMulticolourCells {
    std::array<std::uint8_t, kBitmapSize> bitmap{};
    std::array<std::uint8_t, kCellCount> video{};   // first colour + 16 * second colour
    std::array<std::uint8_t, kCellCount> colour{};  // third colour
};

// Reads the even columns of a 320 x 200 map of C64 colour indices (a smaller map counts as all
// black). In each cell the colours other than the background take the three slots in the order
// they first appear, lines top to bottom and pairs left to right; a fourth colour shows as
// background. Unused slots hold the background.
TMulticolourCells EncodeMulticolourCells(const TByteMap& map, std::uint8_t background);

}  // namespace velkar
