#pragma once

// One-bit pictures of the print programs and the C128 VDC: every byte holds eight pixels, bit 7 the
// leftmost. They come as plain rows (Printmaster, Printshop, Newsroom, VDC bitmaps) or in 8 x 8 cells
// like a C64 bitmap (Printfox, Fun Graphics Machine). Each pixel becomes C64 colour index 0 (black) or
// 1 (white); which of the two a set bit shows depends on the program.

#include "core/TByteMap.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace velkar {

enum class TSetBitColour : std::uint8_t {
    Black = 0,  // printed pictures: ink is black on white paper
    White = 1,
};

// Fills the whole of map: pixel (x, y) is bit 7 - x % 8 of data[y * stride + x / 8]. Bytes past the
// end of data read as 0.
void DrawRows(TByteMap& map, std::span<const std::uint8_t> data, std::size_t stride, TSetBitColour setBit);

// Fills the whole of map from 8 x 8 cells: 8 bytes per cell (top line first), (width + 7) / 8 cells
// per cell row, cell rows top to bottom. Bytes past the end of data read as 0.
void DrawCells(TByteMap& map, std::span<const std::uint8_t> data, TSetBitColour setBit);

}  // namespace velkar
