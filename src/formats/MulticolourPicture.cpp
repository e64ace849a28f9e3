/*
 * Expands C64 multicolour bitmap data into an index map. For each bitmap byte it gathers the four
 * colours its cell allows, then looks up each of the byte's four pairs and writes it twice.
 */
#include "formats/MulticolourPicture.h"

namespace velkar {

TByteMap MulticolourIndexMap(std::span<const std::uint8_t, kBitmapSize> bitmap,
                             std::span<const std::uint8_t, kCellCount> videoRam,
                             std::span<const std::uint8_t, kCellCount> colourRam, std::uint8_t background)
{
    TByteMap map(kC64Width, kC64Height);
    for (int y = 0; y < kC64Height; ++y) {
        std::uint8_t* row = map.ScanLine(y);
        for (int column = 0; column < kCellColumns; ++column) {
            const std::size_t cell = CellOf(8 * column, y);
            // The order matters: the value of a bit pair is the index into this array.
            const std::uint8_t colours[4] = {static_cast<std::uint8_t>(background & 15),
                                             static_cast<std::uint8_t>(videoRam[cell] >> 4),
                                             static_cast<std::uint8_t>(videoRam[cell] & 15),
                                             static_cast<std::uint8_t>(colourRam[cell] & 15)};
            const std::uint8_t byte = bitmap[BitmapByteOf(8 * column, y)];
            for (int pair = 0; pair < 4; ++pair) {
                // The shift runs 6, 4, 2, 0, so byte 0x1B shows colours 0, 1, 2 and 3 from left to
                // right.
                const std::uint8_t colour = colours[(byte >> (6 - 2 * pair)) & 3];
                row[8 * column + 2 * pair] = colour;
                row[8 * column + 2 * pair + 1] = colour;
            }
        }
    }
    return map;
}

}  // namespace velkar
