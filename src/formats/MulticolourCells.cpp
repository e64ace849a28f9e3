/*
 * Encodes a map of colour indices as C64 multicolour bitmap, video RAM and colour RAM. Each cell
 * gets a fresh slot table, which hands out bit pairs while the bitmap bytes are built. The two
 * colour arrays can be filled only after the cell's last line, when its slots are final.
 */
#include "formats/MulticolourCells.h"

namespace velkar {
namespace {

constexpr int kSlotCount = 3;
// The bit pair of slot s: first 10, second 01, third 11.
constexpr std::array<std::uint8_t, kSlotCount> kSlotBits{2, 1, 3};

class TCellSlots {
public:
    explicit TCellSlots(std::uint8_t background) : m_background(background) {}

    std::uint8_t BitsOf(std::uint8_t colour)
    {
        if (colour == m_background) return 0;
        for (int s = 0; s < m_used; ++s)
            if (m_slots[s] == colour) return kSlotBits[s];
        if (m_used == kSlotCount) return 0;
        m_slots[m_used] = colour;
        // The old m_used picks the bits: the first new colour gets 2 (binary 10), the next 1.
        return kSlotBits[m_used++];
    }
    std::uint8_t Slot(int s) const { return s < m_used ? m_slots[s] : m_background; }

private:
    std::uint8_t m_background;
    std::array<std::uint8_t, kSlotCount> m_slots{};
    int m_used = 0;
};

}  // namespace

TMulticolourCells EncodeMulticolourCells(const TByteMap& map, std::uint8_t background)
{
    const bool fullSize = map.Width() >= kC64Width && map.Height() >= kC64Height;
    const std::uint8_t shared = background & 15;
    TMulticolourCells cells;
    for (int r = 0; r < kCellRows; ++r) {
        for (int c = 0; c < kCellColumns; ++c) {
            const std::size_t cell = static_cast<std::size_t>(kCellColumns * r + c);
            TCellSlots slots(shared);
            for (int l = 0; l < 8; ++l) {
                std::uint8_t byte = 0;
                for (int k = 0; k < 4; ++k) {
                    const std::uint8_t colour = fullSize ? map.Value(8 * c + 2 * k, 8 * r + l) & 15 : 0;
                    // The leftmost pair ends in bits 7-6: pairs 2, 0, 1, 3 give 0x87.
                    byte = static_cast<std::uint8_t>((byte << 2) | slots.BitsOf(colour));
                }
                cells.bitmap[8 * cell + static_cast<std::size_t>(l)] = byte;
            }
            // Slots 0 and 1 holding colours 2 and 5 give 0x52.
            cells.video[cell] = static_cast<std::uint8_t>(slots.Slot(0) | (slots.Slot(1) << 4));
            cells.colour[cell] = slots.Slot(2);
        }
    }
    return cells;
}

}  // namespace velkar
