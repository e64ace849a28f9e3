/*
 * Draws C64 glyphs into a byte map and maps picture positions back to the item drawn there.
 * DrawTextScreen sizes the map from a TSheetLayout, draws each cell with DrawGlyph and records its
 * code in the grid. NameAt later inverts that same layout through ItemAt and uses the cell number
 * as an index into the recorded numbers, so their order must follow the cells.
 */
#include "formats/CharacterCells.h"

#include "core/TByteReader.h"

#include <cstdio>

namespace velkar {
namespace {

void PutPixel(TByteMap& map, int x, int y, std::uint8_t value)
{
    if (x >= 0 && y >= 0 && x < map.Width() && y < map.Height()) map.SetValue(x, y, value);
}

}  // namespace

void DrawGlyph(TByteMap& map, int left, int top, std::span<const std::uint8_t> data, TGlyphShape shape,
               TGlyphMode mode, const TGlyphColours& colours)
{
    for (int row = 0; row < shape.rows; ++row) {
        for (int x = 0; x < shape.Width(); ++x) {
            const std::uint8_t byte = ByteAt(data, static_cast<std::size_t>(row * shape.bytesPerRow + x / 8));
            // For multicolour x = 5 the shift is 6 - 5 / 2 * 2 = 2, as for x = 4, so both pixels
            // of the pair read bits 3-2.
            const int value = mode == TGlyphMode::Hires ? (byte >> (7 - x % 8)) & 1 : (byte >> (6 - (x % 8) / 2 * 2)) & 3;
            PutPixel(map, left + x, top + row, colours[static_cast<std::size_t>(value)]);
        }
    }
}

std::optional<int> TSheetLayout::ItemAt(int x, int y) const
{
    // A value-initialised layout has no columns and a pitch of 0; this test stops it before the
    // divisions.
    if (x < 0 || y < 0 || columns <= 0) return std::nullopt;
    // Cell and gap form one pitch: with width 8 and gap 2, x = 19 gives column 1, remainder 9,
    // which lies in the gap.
    const int column = x / (cellWidth + gap);
    const int row = y / (cellHeight + gap);
    if (column >= columns || x % (cellWidth + gap) >= cellWidth || y % (cellHeight + gap) >= cellHeight)
        return std::nullopt;
    const int item = row * columns + column;
    if (item >= count) return std::nullopt;
    return item;
}

TItemGrid DrawTextScreen(TByteMap& map, const TTextScreen& screen)
{
    const TSheetLayout layout{8, 8, screen.columns, screen.columns * screen.rows};
    map.SetSize(layout.Width(), layout.Height());
    TItemGrid items{layout, "Char", true, {}};
    const std::uint8_t background = screen.background & 0x0F;
    for (int cell = 0; cell < layout.count; ++cell) {
        const std::uint8_t code = ByteAt(screen.codes, std::size_t(cell));
        const std::uint8_t ink = ByteAt(screen.colours, std::size_t(cell)) & 0x0F;
        // The clamp keeps the offset valid for a short charset: code 200 starts at byte 1600, so
        // with 1024 bytes the glyph is empty and shows background only.
        const auto glyph = screen.charset.subspan(std::min(screen.charset.size(), std::size_t{code} * 8));
        DrawGlyph(map, layout.Left(cell), layout.Top(cell), glyph, kCharacterShape, TGlyphMode::Hires,
                  {background, ink, background, ink});
        items.numbers.push_back(code);
    }
    return items;
}

std::string TItemGrid::NameAt(int x, int y) const
{
    const auto item = layout.ItemAt(x, y);
    if (!item || static_cast<std::size_t>(*item) >= numbers.size()) return {};
    char number[16];
    std::snprintf(number, sizeof number, hexadecimal ? "$%02X" : "%d", numbers[static_cast<std::size_t>(*item)]);
    return noun + " " + number;
}

TItemGrid NumberedItems(const TSheetLayout& layout, std::string noun, bool hexadecimal)
{
    TItemGrid grid{layout, std::move(noun), hexadecimal, {}};
    for (int item = 0; item < layout.count; ++item) grid.numbers.push_back(item);
    return grid;
}

}  // namespace velkar
