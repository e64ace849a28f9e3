/*
 * Loads FLI pictures, where each of a cell's eight lines has its own screen RAM bank, and draws
 * them as colour indexes. ReadFliMemory chooses a layout and produces a memory image,
 * TFliMemory::Screen cuts the three areas out of it, and both renderers fetch their bytes through
 * CellLineOf. The areas are views, so the image must outlive the drawing. The colour vote at the
 * end is separate: lines are added first, then Winner is asked for the most frequent value.
 */
#include "formats/FliLayout.h"

#include "core/TByteReader.h"
#include "formats/UnpackEscapeRle.h"

#include <algorithm>

namespace velkar {
namespace {

// The raw buffer of the single-screen FLI formats.
constexpr std::size_t kFliRawBufferSize = 24000;
// BFLI's lower half wraps around inside a full 8192-byte bitmap area.
constexpr int kBitmapAreaSize = 8192;

int WrappedCell(int cell, int shift)
{
    const int wrap = static_cast<int>(kScreenBankSize);
    // The remainder of a negative number is negative in C++, hence the added wrap: cell 3 with
    // shift 8 gives -5, then 1019.
    return ((cell - shift) % wrap + wrap) % wrap;
}

int WrappedBitmapOffset(int cell, int shift)
{
    // 8192 bytes are 1024 cells, so the bitmap wraps at the same cell as the banks: cell 3 with
    // shift 8 gives -40, then 8152 = 8 * 1019.
    return ((8 * (cell - shift)) % kBitmapAreaSize + kBitmapAreaSize) % kBitmapAreaSize;
}

// The three bytes that decide one cell line: screen byte, colour RAM byte and bitmap byte.
struct TCellLine {
    std::uint8_t screen;
    std::uint8_t colourRam;
    std::uint8_t bitmap;
};

TCellLine CellLineOf(const TFliScreen& screen, int cell, int line)
{
    const auto slot = static_cast<std::size_t>(WrappedCell(cell, screen.cellShift));
    const auto bitmapIndex = static_cast<std::size_t>(WrappedBitmapOffset(cell, screen.cellShift) + line);
    return {ByteAt(screen.banks, static_cast<std::size_t>(line) * kScreenBankSize + slot),
            ByteAt(screen.colourRam, slot), ByteAt(screen.bitmap, bitmapIndex)};
}

bool AllDifferentNonBackground(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t background)
{
    return a != b && b != c && a != c && a != background && b != background && c != background;
}

}  // namespace

std::uint16_t LoadAddressOf(std::span<const std::uint8_t> file)
{
    return TByteReader(file).U16Le();
}

TFliScreen TFliMemory::Screen() const
{
    // The views point into image; subspan checks no bounds, so the layout's areas must lie within
    // it.
    const std::span<const std::uint8_t> memory(image);
    return {memory.subspan(layout.colourRam, kCellCount), memory.subspan(layout.banks, kFliBanksSize),
            memory.subspan(layout.bitmap, kBitmapSize)};
}

std::optional<TFliMemory> ReadFliMemory(std::span<const std::uint8_t> file, std::span<const TFliFileLayout> layouts,
                                        std::string_view extension)
{
    const auto raw = file.first(std::min(file.size(), kFliRawBufferSize));
    const std::uint16_t loadAddress = LoadAddressOf(raw);
    const auto layout = std::find_if(layouts.begin(), layouts.end(), [&](const TFliFileLayout& candidate) {
        // The first match wins, so a layout with an empty extension, which accepts any, belongs
        // after those that name one for the same address.
        return candidate.loadAddress == loadAddress && (candidate.extension.empty() || candidate.extension == extension);
    });
    if (layout == layouts.end()) return std::nullopt;
    // Length alone decides: exactly expectedSize bytes, load address included, is a plain file,
    // and any other length is unpacked.
    if (raw.size() != layout->expectedSize)
        return TFliMemory{UnpackEscapeRle(raw, kFliPackedDataStart, kFliPackEscape, layout->expectedSize), *layout};
    // The load address is not copied, so layout offsets count from the byte after it and the end
    // of the image stays 0.
    std::vector<std::uint8_t> image(layout->expectedSize, 0);
    const auto data = raw.subspan(kLoadAddressSize);
    std::copy(data.begin(), data.end(), image.begin());
    return TFliMemory{std::move(image), *layout};
}

// The map must already have firstRow + 200 rows of at least 320 pixels.
void RenderMulticolourFli(const TFliScreen& screen, TByteMap& map, int firstRow)
{
    for (int y = 0; y < kC64Height; ++y) {
        std::uint8_t* row = map.ScanLine(firstRow + y);
        for (int column = 0; column < kCellColumns; ++column) {
            const TCellLine cell = CellLineOf(screen, kCellColumns * (y / 8) + column, y % 8);
            const std::array<std::uint8_t, 4> colours{
                0, static_cast<std::uint8_t>(cell.screen >> 4), static_cast<std::uint8_t>(cell.screen & 15),
                static_cast<std::uint8_t>(cell.colourRam & 15)};
            for (int pair = 0; pair < 4; ++pair) {
                // Bitmap byte $1B holds the pairs 0, 1, 2, 3; with screen byte $5C and colour RAM
                // 7 it draws 0, 0, 5, 5, 12, 12, 7, 7.
                const std::uint8_t colour = colours[(cell.bitmap >> (6 - 2 * pair)) & 3];
                row[8 * column + 2 * pair] = colour;
                row[8 * column + 2 * pair + 1] = colour;
            }
        }
    }
}

void RenderHiresFli(const TFliScreen& screen, TByteMap& map)
{
    for (int y = 0; y < kC64Height; ++y) {
        std::uint8_t* row = map.ScanLine(y);
        for (int column = 0; column < kCellColumns; ++column) {
            const TCellLine cell = CellLineOf(screen, kCellColumns * (y / 8) + column, y % 8);
            // Both colours come from the screen byte; colour RAM plays no part in hires.
            const std::uint8_t set = cell.screen >> 4;
            const std::uint8_t clear = cell.screen & 15;
            for (int bit = 0; bit < 8; ++bit) row[8 * column + bit] = ((cell.bitmap >> (7 - bit)) & 1) ? set : clear;
        }
    }
}

bool LineNeedsThreeColours(const TFliLine& line, std::uint8_t background)
{
    const auto [p0, p1, p2, p3] = line;
    return AllDifferentNonBackground(p0, p1, p2, background) || AllDifferentNonBackground(p1, p2, p3, background) ||
           AllDifferentNonBackground(p0, p1, p3, background) || AllDifferentNonBackground(p0, p2, p3, background);
}

void TColourVote::Add(const TFliLine& line, std::uint8_t background)
{
    if (!LineNeedsThreeColours(line, background)) return;
    // Votes go by value, not by line: 2, 5, 7, 7 gives 7 two votes. The mask keeps the index
    // within 0..15.
    for (const std::uint8_t value : line) ++m_counts[value & 15];
}

std::uint8_t TColourVote::Winner() const
{
    std::uint8_t winner = 15;
    for (int value = 14; value >= 0; --value)
        if (m_counts[static_cast<std::size_t>(value)] > m_counts[winner]) winner = static_cast<std::uint8_t>(value);
    return winner;
}

}  // namespace velkar
