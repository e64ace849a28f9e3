/*
 * Decodes a FLUFF64 container by its type byte: DrawCells takes the bitmap-like types, DrawPetscii
 * the text screens, and any other type throws. Both fill the index map, which DecodeStream shows
 * afterwards. Offsets are held within the file, so a file that ends early is flagged truncated and
 * still drawn. m_items is emptied at the start of each load, and only the PETSCII path fills it
 * again.
 */
#include "formats/other/TFluffPic.h"

#include "core/EVelkarError.h"
#include "core/TByteReader.h"
#include "core/TPictureRegistry.h"
#include "formats/C64Bitmap.h"
#include "formats/CharacterRom.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace velkar {
namespace {

constexpr std::string_view kSignature = "FLUFF64";
constexpr std::size_t kTypeByte = 11;
constexpr std::size_t kCellSize = 12;
constexpr std::uint8_t kUnsetColour = 0xFF;

enum TFluffType : std::uint8_t {
    kMulticolourCells = 1,
    kMulticolourCellsToo = 4,
    kMulticolourCellsAlso = 5,
    kHiresCells = 6,
    kPetscii = 7,
    kVic20 = 9,
    kFirstOtherMachine = 11,
    kLastOtherMachine = 28,
};

bool HasSignature(std::span<const std::uint8_t> bytes)
{
    // The length test covers the signature and also lets DecodeStream index the type byte
    // directly.
    return bytes.size() > kTypeByte && std::equal(kSignature.begin(), kSignature.end(), bytes.begin());
}

TGlyphColours CellColours(std::span<const std::uint8_t> cell)
{
    // Colour n of a cell follows its eight pixel rows, at byte 8 + n. The unset mark must be
    // compared before masking, which would turn 0xFF into colour 15.
    const auto colourAt = [&](std::size_t n, std::uint8_t unset) {
        const std::uint8_t colour = ByteAt(cell, 8 + n);
        return colour == kUnsetColour ? unset : static_cast<std::uint8_t>(colour & 0x0F);
    };
    // An unset background becomes colour 0. The other colours fall back to the background, so
    // pixels using an unset one cannot be told from it.
    const std::uint8_t background = colourAt(0, 0);
    return {background, colourAt(1, background), colourAt(2, background), colourAt(3, background)};
}

// The container keeps a cell's pixels in the IDE's own order, the leftmost in bit 0 (the leftmost
// pair in bits 1-0): mirrored against the C64's, where bit 7 is the leftmost. Pixel x is bit x, or
// the pair of bits from x rounded down to even.
void DrawCellRow(std::uint8_t byte, TGlyphMode mode, const TGlyphColours& colours, std::uint8_t* pixels)
{
    // In multicolour, clearing bit 0 of x gives both pixels of a pair the same shift: pixels 4 and
    // 5 take bits 5-4. The byte 0x1B thus shows colours 3, 2, 1 and 0 from left to right, each two
    // pixels wide.
    const unsigned mask = mode == TGlyphMode::Hires ? 1 : 3;
    const unsigned pairing = mode == TGlyphMode::Hires ? ~0u : ~1u;
    for (unsigned x = 0; x < 8; ++x) pixels[x] = colours[(byte >> (x & pairing)) & mask];
}

}  // namespace

void TFluffPic::DrawCells(std::span<const std::uint8_t> bytes, std::size_t first, TGlyphMode mode)
{
    const TSheetLayout screen{8, 8, kCellColumns, int(kCellCount)};
    m_indexMap.SetSize(screen.Width(), screen.Height());
    // 1000 cells of 12 bytes make 12000, so with first at 15 a file shorter than 12015 bytes is
    // flagged.
    if (first + kCellCount * kCellSize > bytes.size()) MarkTruncated();
    for (int cell = 0; cell < screen.count; ++cell) {
        // subspan must not start past the end, so cells that the file lacks get empty data and are
        // drawn all the same.
        const auto data = bytes.subspan(std::min(bytes.size(), first + kCellSize * std::size_t(cell)));
        const TGlyphColours colours = CellColours(data.first(std::min(data.size(), kCellSize)));
        const int left = screen.Left(cell);
        const int top = screen.Top(cell);
        for (int row = 0; row < 8; ++row)
            DrawCellRow(ByteAt(data, std::size_t(row)), mode, colours, m_indexMap.ScanLine(top + row) + left);
    }
}

void TFluffPic::DrawPetscii(std::span<const std::uint8_t> bytes)
{
    const int columns = ByteAt(bytes, 15);
    const int rows = ByteAt(bytes, 16);
    const std::size_t cells = std::size_t(columns * rows);
    constexpr std::size_t kColours = 29;
    // One colour byte per cell comes first and the character codes follow directly: for 40 x 25
    // cells the codes start at 29 + 1000 = 1029.
    const auto colours = bytes.subspan(std::min(bytes.size(), kColours));
    const auto codes = colours.subspan(std::min(colours.size(), cells));
    // The codes are the last block, so testing them alone also finds missing colours.
    if (codes.size() < cells) MarkTruncated();
    // The colours are cut to the cell count here, as their span runs on into the codes.
    m_items = DrawTextScreen(m_indexMap, {columns, rows, codes, colours.first(std::min(colours.size(), cells)),
                                          ByteAt(bytes, 13), CharacterSetRom(TCharacterSet::UpperCaseGraphics)});
}

void TFluffPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    m_items = {};
    if (!HasSignature(bytes)) {
        ShowUnrecognised();
        return;
    }
    const std::uint8_t type = bytes[kTypeByte];
    switch (type) {
    // The cells start at offset 15 in this type and at 18 in the three below.
    case kMulticolourCells: DrawCells(bytes, 15, TGlyphMode::Multicolour); break;
    case kMulticolourCellsToo:
    case kMulticolourCellsAlso: DrawCells(bytes, 18, TGlyphMode::Multicolour); break;
    case kHiresCells: DrawCells(bytes, 18, TGlyphMode::Hires); break;
    case kPetscii: DrawPetscii(bytes); break;
    default:
        // The two errors differ only in their message, and either one leaves before the map is
        // shown. Type 10 lies between the ranges and gets the second.
        if (type == kVic20 || (type >= kFirstOtherMachine && type <= kLastOtherMachine))
            throw EVelkarError("not a C64 picture (FLUFF64 type " + std::to_string(type) + ")");
        throw EVelkarError("unsupported FLUFF64 type " + std::to_string(type));
    }
    ShowIndexMap();
}

void RegisterFluffPic(TPictureRegistry& registry)
{
    registry.Register<TFluffPic>("flf", "FLUFF64");
}

}  // namespace velkar
