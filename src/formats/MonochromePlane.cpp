#include "formats/MonochromePlane.h"

#include "core/TByteReader.h"

#include <algorithm>

namespace velkar {
namespace {

// The eight pixels of one byte into out, as many as fit in count.
void DrawByte(std::uint8_t* out, int count, std::uint8_t byte, std::uint8_t set, std::uint8_t clear)
{
    for (int bit = 0; bit < count; ++bit) out[bit] = (byte & (0x80 >> bit)) != 0 ? set : clear;
}

}  // namespace

void DrawRows(TByteMap& map, std::span<const std::uint8_t> data, std::size_t stride, TSetBitColour setBit)
{
    const auto set = static_cast<std::uint8_t>(setBit);
    const auto clear = static_cast<std::uint8_t>(1 - set);
    const int width = map.Width();
    for (int y = 0; y < map.Height(); ++y) {
        std::uint8_t* row = map.ScanLine(y);
        const std::size_t start = static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < width; x += 8) {
            const std::uint8_t byte = ByteAt(data, start + static_cast<std::size_t>(x / 8));
            DrawByte(row + x, std::min(8, width - x), byte, set, clear);
        }
    }
}

void DrawCells(TByteMap& map, std::span<const std::uint8_t> data, TSetBitColour setBit)
{
    const auto set = static_cast<std::uint8_t>(setBit);
    const auto clear = static_cast<std::uint8_t>(1 - set);
    const int width = map.Width();
    const std::size_t cellRowBytes = 8 * static_cast<std::size_t>((width + 7) / 8);
    for (int y = 0; y < map.Height(); ++y) {
        std::uint8_t* row = map.ScanLine(y);
        const std::size_t start = static_cast<std::size_t>(y / 8) * cellRowBytes + static_cast<std::size_t>(y % 8);
        for (int x = 0; x < width; x += 8) {
            const std::uint8_t byte = ByteAt(data, start + 8 * static_cast<std::size_t>(x / 8));
            DrawByte(row + x, std::min(8, width - x), byte, set, clear);
        }
    }
}

}  // namespace velkar
