#pragma once

// The C64 screen layout shared by the bitmap formats. A picture is 40 x 25 cells of 8 x 8 pixels;
// cell n = 40 * r + c for cell row r and cell column c. A bitmap is 8000 bytes, 8 consecutive bytes
// per cell (its lines 0..7), cells in order of n; bit 7 is the leftmost pixel. A screen RAM (video
// RAM) bank is 1024 bytes of which bytes 0..999 belong to cells 0..999; colour RAM is 1000 bytes,
// one per cell, of which only the low nibble counts. In multicolour modes each pixel pair (x, x+1)
// takes one bit pair of the bitmap, pair p of a byte at bits 7-2p and 6-2p.

#include "core/TByteMap.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace velkar {

constexpr int kC64Width = 320;
constexpr int kC64Height = 200;
constexpr int kCellColumns = 40;
constexpr int kCellRows = 25;
constexpr std::size_t kCellCount = 1000;
constexpr std::size_t kBitmapSize = 8000;
constexpr std::size_t kScreenBankSize = 1024;

// The cell of pixel (x, y) of a 320 x 200 picture.
constexpr std::size_t CellOf(int x, int y)
{
    return static_cast<std::size_t>(kCellColumns * (y / 8) + x / 8);
}

// The bitmap byte that holds pixel (x, y).
constexpr std::size_t BitmapByteOf(int x, int y)
{
    return 8 * CellOf(x, y) + static_cast<std::size_t>(y % 8);
}

// The bit of hires pixel (x, y): 0 or 1. A bitmap shorter than 8000 bytes reads 0 past its end.
constexpr std::uint8_t HiresBit(std::span<const std::uint8_t> bitmap, int x, int y)
{
    const std::size_t index = BitmapByteOf(x, y);
    const std::uint8_t byte = index < bitmap.size() ? bitmap[index] : 0;
    return static_cast<std::uint8_t>((byte >> (7 - x % 8)) & 1);
}

// The bit pair (0..3) of the multicolour pixel pair that holds pixel x (even or odd) of row y.
constexpr std::uint8_t MulticolourBits(std::span<const std::uint8_t> bitmap, int x, int y)
{
    const std::size_t index = BitmapByteOf(x, y);
    const std::uint8_t byte = index < bitmap.size() ? bitmap[index] : 0;
    const int pair = (x % 8) / 2;
    return static_cast<std::uint8_t>((byte >> (6 - 2 * pair)) & 3);
}

// The 320 x 200 pixel plane of a bitmap: one byte, 0 or 1, per pixel.
TByteMap BitmapPlane(std::span<const std::uint8_t> bitmap);

}  // namespace velkar
