#pragma once

#include "core/TBitmap32.h"
#include "core/TByteMap.h"

namespace velkar {

// The C64 shows its pictures in 8 x 8 cells; the conversions work on whole cells and drop the
// right and bottom remainders.
constexpr int kCellSize = 8;

constexpr int WholeCells(int pixels) { return pixels / kCellSize * kCellSize; }

// The top-left part of the picture that fills whole cells.
TBitmap32 CutToWholeCells(const TBitmap32& picture);
// The top-left part of the map that fills whole cells; the values keep their places.
void CutToWholeCells(TByteMap& map);

// Nearest-neighbour scaling to the given width (same height): column x takes source column
// x * width / newWidth, so an exact halving keeps the left pixel of each pair.
TBitmap32 ScaleToWidth(const TBitmap32& picture, int newWidth);
// Every pixel of half written into both pixels 2x and 2x + 1 of the row of picture, as far as
// picture reaches; pixels of picture beyond twice half's width stay.
void WriteDoubled(const TBitmap32& half, TBitmap32& picture);
// The double-width pixels of the multicolour modes: the picture scaled to halfWidth columns and
// written back doubled; pixels beyond twice halfWidth keep their own colours.
TBitmap32 DoublePixelled(const TBitmap32& picture, int halfWidth);
// The half width of the multicolour conversion, counted in pairs of cells: with an odd number of
// cell columns the scale is not exactly 2 and the last cell column keeps its own pixels.
constexpr int MulticolourHalfWidth(int width) { return width / (2 * kCellSize) * kCellSize; }

// The grey of intensity (61 R + 174 G + 21 B) / 256 for every pixel, opaque.
void MakeGrey(TBitmap32& picture);

}  // namespace velkar
