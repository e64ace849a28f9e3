/*
 * Turns an index map into C64 hires cells and tests whether a map already fits that form. Both
 * functions build one colour pair per 8 x 8 cell by offering it the cell's pixels in reading
 * order. The encoder then goes over the same pixels again, because a bit can only be chosen once
 * the pair is complete. It masks indices to 0..15, whereas the test rejects larger ones.
 */
#include "formats/HiresCells.h"

#include "core/ColourDistance.h"

#include <algorithm>

namespace velkar {
namespace {

// The colours of one cell: at most two, the clear-bit one first.
class TCellPair {
public:
    explicit TCellPair(std::optional<std::uint8_t> fixedVideo)
    {
        if (!fixedVideo) return;
        // Both slots count as taken from the start, so Take can only confirm colours: 0x10 gives
        // clear colour 0 and set colour 1.
        m_colours = {static_cast<std::uint8_t>(*fixedVideo & 15), static_cast<std::uint8_t>(*fixedVideo >> 4)};
        m_count = 2;
    }

    // Takes the colour into the pair while there is room; false when the pair holds two others.
    bool Take(std::uint8_t colour)
    {
        for (int i = 0; i < m_count; ++i)
            if (m_colours[static_cast<std::size_t>(i)] == colour) return true;
        if (m_count == 2) return false;
        m_colours[static_cast<std::size_t>(m_count++)] = colour;
        return true;
    }
    // The bit of a colour: 1 for the set-bit colour, else the nearer of the two.
    std::uint8_t BitOf(std::uint8_t colour, const TColourList& palette) const
    {
        // A pair with one colour gives only clear bits, so such a cell's bitmap bytes are all 0.
        if (m_count < 2 || colour == m_colours[0]) return 0;
        if (colour == m_colours[1]) return 1;
        const TColour32 rgb = palette[colour];
        return ColourDistance(rgb, palette[m_colours[1]]) < ColourDistance(rgb, palette[m_colours[0]]) ? 1 : 0;
    }
    std::uint8_t Video() const
    {
        const std::uint8_t clear = m_count > 0 ? m_colours[0] : 0;
        // A lone colour fills both nibbles: colour 5 gives 0x55.
        const std::uint8_t set = m_count > 1 ? m_colours[1] : clear;
        return static_cast<std::uint8_t>(clear | (set << 4));
    }

private:
    std::array<std::uint8_t, 2> m_colours{};
    int m_count = 0;
};

std::uint8_t ColourAt(const TByteMap& map, int x, int y)
{
    return x < map.Width() && y < map.Height() ? map.Value(x, y) & 15 : 0;
}

}  // namespace

THiresCells EncodeHiresCells(const TByteMap& map, const TColourList& palette, std::optional<std::uint8_t> fixedVideo)
{
    THiresCells cells;
    for (int r = 0; r < kCellRows; ++r)
        for (int c = 0; c < kCellColumns; ++c) {
            const std::size_t cell = static_cast<std::size_t>(kCellColumns * r + c);
            TCellPair pair(fixedVideo);
            // The result of Take is ignored on purpose: a third colour finds no room here and is
            // matched to the nearer of the two by BitOf below.
            for (int l = 0; l < 8; ++l)
                for (int k = 0; k < 8; ++k) pair.Take(ColourAt(map, 8 * c + k, 8 * r + l));
            for (int l = 0; l < 8; ++l) {
                std::uint8_t byte = 0;
                // Each step shifts the earlier bits up, so the leftmost pixel ends in bit 7.
                for (int k = 0; k < 8; ++k)
                    byte = static_cast<std::uint8_t>((byte << 1) | pair.BitOf(ColourAt(map, 8 * c + k, 8 * r + l), palette));
                cells.bitmap[8 * cell + static_cast<std::size_t>(l)] = byte;
            }
            cells.video[cell] = pair.Video();
        }
    return cells;
}

bool IsHiresMap(const TByteMap& map, std::optional<std::uint8_t> fixedVideo)
{
    for (int top = 0; top < map.Height(); top += 8)
        for (int left = 0; left < map.Width(); left += 8) {
            TCellPair pair(fixedVideo);
            for (int y = top; y < std::min(top + 8, map.Height()); ++y)
                for (int x = left; x < std::min(left + 8, map.Width()); ++x)
                    if (map.Value(x, y) > 15 || !pair.Take(map.Value(x, y))) return false;
        }
    return true;
}

}  // namespace velkar
