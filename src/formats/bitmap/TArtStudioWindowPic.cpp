/*
 * Checks the header, draws the whole cells that cover the window into a scratch map, then copies
 * the window's own pixels into m_indexMap. WindowOf alone decides whether a file is accepted, and
 * DecodeStream relies on its checks when it slices the cell data.
 */
#include "formats/bitmap/TArtStudioWindowPic.h"

#include "core/TByteReader.h"
#include "core/TPictureRegistry.h"
#include "formats/CharacterCells.h"

#include <optional>

namespace velkar {
namespace {

constexpr std::size_t kHeaderSize = 5;
constexpr std::size_t kCellSize = 10;
constexpr int kMaxLeftPairs = 3;
constexpr int kMaxTop = 7;

struct TWindow {
    std::uint8_t background;
    int left;
    int top;
    int width;
    int height;
    int columns;
    int rows;
};

int CellsCovering(int pixels) { return (pixels + 7) / 8; }

std::optional<TWindow> WindowOf(std::span<const std::uint8_t> file)
{
    if (file.size() < kHeaderSize) return std::nullopt;
    TWindow window{static_cast<std::uint8_t>(file[0] & 0x0F), 2 * file[1], file[2], 2 * file[3], file[4], 0, 0};
    if (file[1] > kMaxLeftPairs || file[2] > kMaxTop || window.width == 0 || window.height == 0) return std::nullopt;
    // The left edge counts towards the columns: with left 6 and width 20 the window ends at pixel
    // 26, so (26 + 7) / 8 = 4 columns are stored, where the width alone would give 3.
    window.columns = CellsCovering(window.left + window.width);
    window.rows = CellsCovering(window.top + window.height);
    const auto cells = static_cast<std::size_t>(window.columns * window.rows);
    // The exact length keeps each cell's 10-byte slice inside the file. A window of 4 by 3 cells
    // needs 5 + 10 * 12 = 125 bytes.
    if (file.size() != kHeaderSize + kCellSize * cells) return std::nullopt;
    return window;
}

}  // namespace

void TArtStudioWindowPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    const auto window = WindowOf(bytes);
    if (!window) {
        MarkUnrecognised();
        ShowNothing();
        return;
    }
    TByteMap cells(8 * window->columns, 8 * window->rows);
    for (int cell = 0; cell < window->columns * window->rows; ++cell) {
        const auto cellData = bytes.subspan(kHeaderSize + kCellSize * static_cast<std::size_t>(cell), kCellSize);
        const TGlyphColours colours{window->background, static_cast<std::uint8_t>(cellData[0] >> 4),
                                    static_cast<std::uint8_t>(cellData[0] & 0x0F),
                                    static_cast<std::uint8_t>(cellData[1] & 0x0F)};
        DrawGlyph(cells, 8 * (cell % window->columns), 8 * (cell / window->columns), cellData.subspan(2),
                  kCharacterShape, TGlyphMode::Multicolour, colours);
    }
    m_indexMap.SetSize(window->width, window->height);
    // Rows and columns are shifted by the window's edges. The scratch map is rounded up to whole
    // cells, so top + height and left + width stay within it.
    for (int y = 0; y < window->height; ++y)
        std::copy_n(cells.ScanLine(y + window->top) + window->left, window->width, m_indexMap.ScanLine(y));
    ShowIndexMap();
}

void RegisterArtStudioWindowPic(TPictureRegistry& registry)
{
    registry.Register<TArtStudioWindowPic>("mwi", "Art Studio window");
    registry.Register<TArtStudioWindowPic>("mwin", "Art Studio window");
}

}  // namespace velkar
