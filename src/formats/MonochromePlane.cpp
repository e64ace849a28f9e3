/*
 * Turns one-bit picture data into a map of colour indices 0 and 1 by table lookup. Both drawing
 * functions choose one of two tables built at compile time, walk each map row eight pixels at a
 * time and copy the pattern of the byte found there. They differ only in how they work out that
 * byte's position.
 */
#include "formats/MonochromePlane.h"

#include "core/TByteReader.h"

#include <algorithm>
#include <array>

namespace velkar {
namespace {

// The eight pixels of every byte value, for each colour of a set bit.
using TPixelPatterns = std::array<std::array<std::uint8_t, 8>, 256>;

// A clear bit becomes 1 - set, so set must be 0 or 1. With set = 0, byte 0xA0 gives 0 1 0 1 1 1 1
// 1.
constexpr TPixelPatterns MakePatterns(std::uint8_t set)
{
    TPixelPatterns patterns{};
    for (int byte = 0; byte < 256; ++byte)
        for (int bit = 0; bit < 8; ++bit)
            patterns[byte][bit] = (byte & (0x80 >> bit)) != 0 ? set : static_cast<std::uint8_t>(1 - set);
    return patterns;
}

constexpr TPixelPatterns kSetBlack = MakePatterns(0);
constexpr TPixelPatterns kSetWhite = MakePatterns(1);

const TPixelPatterns& PatternsFor(TSetBitColour setBit)
{
    return setBit == TSetBitColour::Black ? kSetBlack : kSetWhite;
}

// The pixels of one byte into out, as many as fit in count.
void DrawByte(std::uint8_t* out, int count, std::uint8_t byte, const TPixelPatterns& patterns)
{
    std::copy_n(patterns[byte].begin(), count, out);
}

}  // namespace

void DrawRows(TByteMap& map, std::span<const std::uint8_t> data, std::size_t stride, TSetBitColour setBit)
{
    const TPixelPatterns& patterns = PatternsFor(setBit);
    const int width = map.Width();
    for (int y = 0; y < map.Height(); ++y) {
        std::uint8_t* row = map.ScanLine(y);
        const std::size_t start = static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < width; x += 8) {
            const std::uint8_t byte = ByteAt(data, start + static_cast<std::size_t>(x / 8));
            // At width 20 the byte for x = 16 gives only 4 pixels, so the copy ends with the row.
            DrawByte(row + x, std::min(8, width - x), byte, patterns);
        }
    }
}

void DrawCells(TByteMap& map, std::span<const std::uint8_t> data, TSetBitColour setBit)
{
    const TPixelPatterns& patterns = PatternsFor(setBit);
    const int width = map.Width();
    // A partly covered cell still takes its full 8 bytes: width 20 makes 3 cells, 24 bytes.
    const std::size_t cellRowBytes = 8 * static_cast<std::size_t>((width + 7) / 8);
    for (int y = 0; y < map.Height(); ++y) {
        std::uint8_t* row = map.ScanLine(y);
        // At width 320, y = 10 starts at 1 * 320 + 2 = 322.
        const std::size_t start = static_cast<std::size_t>(y / 8) * cellRowBytes + static_cast<std::size_t>(y % 8);
        for (int x = 0; x < width; x += 8) {
            const std::uint8_t byte = ByteAt(data, start + 8 * static_cast<std::size_t>(x / 8));
            DrawByte(row + x, std::min(8, width - x), byte, patterns);
        }
    }
}

}  // namespace velkar
