#pragma once

// Encoding a hires index map into the C64 cell layout: per 8 x 8 cell, a clear bitmap bit shows
// the video RAM's low nibble, a set bit its high nibble.

#include "core/C64Colours.h"
#include "core/TByteMap.h"
#include "formats/C64Bitmap.h"

#include <array>
#include <cstdint>
#include <optional>

namespace velkar {

struct THiresCells {
    std::array<std::uint8_t, kBitmapSize> bitmap{};
    std::array<std::uint8_t, kCellCount> video{};  // clear-bit colour + 16 * set-bit colour
};

// Reads a map of C64 colour indices over the 320 x 200 screen (pixels beyond a smaller map are
// black). In each cell the first colour, lines top to bottom and pixels left to right, shows
// where bits are clear and the second where they are set; a cell of one colour holds it in both
// nibbles. With fixedVideo every cell shows those two colours instead. A pixel of neither colour
// takes the one nearer to it in the palette (by C64 index), the clear one on a tie.
THiresCells EncodeHiresCells(const TByteMap& map, const TColourList& palette,
                             std::optional<std::uint8_t> fixedVideo = std::nullopt);

// Whether every cell of the map holds at most two colours (with fixedVideo: only its two), all of
// them C64 colour indices: a map a hires bitmap shows as it is.
bool IsHiresMap(const TByteMap& map, std::optional<std::uint8_t> fixedVideo = std::nullopt);

}  // namespace velkar
