#pragma once

// Drawing C64 characters and sprites. Both are rows of bits, bit 7 the leftmost pixel: a character
// is 8 rows of one byte, a sprite 21 rows of three bytes (63 bytes, stored in 64). In hires a set
// bit shows the ink and a clear bit the paper; in multicolour each bit pair is one double-width
// pixel whose value 0..3 picks one of four colours, so both pixels of the pair hold the same index.
//
// The character, sprite and PETSCII formats lay many of them out as a sheet: a grid of equal cells,
// left to right and top to bottom, with an optional gap between cells.

#include "core/TByteMap.h"
#include "formats/TRawBytesPic.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velkar {

struct TGlyphShape {
    int bytesPerRow;
    int rows;

    constexpr int Width() const { return 8 * bytesPerRow; }
    constexpr std::size_t Bytes() const { return static_cast<std::size_t>(bytesPerRow * rows); }
};

constexpr TGlyphShape kCharacterShape{1, 8};
constexpr TGlyphShape kSpriteShape{3, 21};
constexpr std::size_t kSpriteStride = 64;

// The colours a glyph's bit values pick: index 0 and 1 for hires bits, 0..3 for multicolour pairs.
using TGlyphColours = std::array<std::uint8_t, 4>;

enum class TGlyphMode : std::uint8_t { Hires, Multicolour };

// Draws the glyph with its top-left corner at (left, top). Bytes past the end of data read as 0;
// pixels outside the map are left out.
void DrawGlyph(TByteMap& map, int left, int top, std::span<const std::uint8_t> data, TGlyphShape shape,
               TGlyphMode mode, const TGlyphColours& colours);

// A grid of count cells, columns across, each cellWidth x cellHeight pixels plus gap pixels between
// neighbours (none after the last column or row).
struct TSheetLayout {
    int cellWidth;
    int cellHeight;
    int columns;
    int count;
    int gap = 0;

    int Rows() const { return count <= 0 ? 0 : (count + columns - 1) / columns; }
    int Width() const { return count <= 0 ? 0 : std::min(count, columns) * (cellWidth + gap) - gap; }
    int Height() const { return count <= 0 ? 0 : Rows() * (cellHeight + gap) - gap; }
    int Left(int item) const { return (item % columns) * (cellWidth + gap); }
    int Top(int item) const { return (item / columns) * (cellHeight + gap); }
    // The cell under pixel (x, y), or nullopt on a gap or outside the cells.
    std::optional<int> ItemAt(int x, int y) const;
};

// What lies under each cell of a sheet or a character screen, for the picture window's status bar:
// cell n shows numbers[n], named "Sprite 12" (decimal) or "Char $41" (hexadecimal, as character
// codes are written on the C64).
struct TItemGrid {
    TSheetLayout layout{};
    std::string noun;
    bool hexadecimal = false;
    std::vector<int> numbers;

    // Empty where no cell is, or for a grid without cells.
    std::string NameAt(int x, int y) const;
};

// The sheet of a sprite set: numbered from 0, in cells as the layout places them.
TItemGrid NumberedItems(const TSheetLayout& layout, std::string noun, bool hexadecimal);

// A text screen: columns x rows characters, row by row; cell n shows the glyph of codes[n] from
// charset (8 bytes per character) in the low nibble of colours[n], hires on the background.
struct TTextScreen {
    int columns;
    int rows;
    std::span<const std::uint8_t> codes;
    std::span<const std::uint8_t> colours;
    std::uint8_t background;
    std::span<const std::uint8_t> charset;
};

// Sizes map to the screen and draws it; the grid names each cell's code. Missing bytes read as 0.
TItemGrid DrawTextScreen(TByteMap& map, const TTextScreen& screen);

// Implemented by the pictures made of characters or sprites.
class TItemSheet {
public:
    virtual ~TItemSheet() = default;
    virtual const TItemGrid& Items() const = 0;
};

// What the read-only character, sprite and PETSCII picture classes share: their grid of items, and
// no bytes written back (nothing asks to save these formats as they are).
template <class TDerived>
class TItemSheetPicOf : public TRawBytesPicOf<TDerived, 0, 0>, public TItemSheet {
public:
    const TItemGrid& Items() const override { return m_items; }

protected:
    // A file that failed the format's checks: no picture and no items.
    void ShowUnrecognised()
    {
        m_items = {};
        this->MarkUnrecognised();
        this->ShowNothing();
    }

    TItemGrid m_items;
};

}  // namespace velkar
