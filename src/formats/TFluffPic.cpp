/*
 * Decodes a FLUFF64 container into the index map. DecodeStream checks the signature, then lets the
 * type byte at offset 11 choose between drawing 1000 pixel cells of 12 bytes each and drawing a
 * character screen. ShowIndexMap then turns the filled map into the picture. Types of other
 * machines and unknown types end in an EVelkarError, whereas data without the signature is shown
 * as unrecognised.
 */
#include "formats/TFluffPic.h"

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
// Eight pattern bytes, then four colour bytes, the background first.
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

// Asking for at least 12 bytes covers both the seven compared here and the type byte, which
// DecodeStream then indexes without a further check.
bool HasSignature(std::span<const std::uint8_t> bytes)
{
    return bytes.size() > kTypeByte && std::equal(kSignature.begin(), kSignature.end(), bytes.begin());
}

// The test for 0xFF has to come before the mask, which would turn it into colour 15. An unset
// background becomes 0 and the other unset colours take the background, so the bytes 06 FF 01 FF
// give 6, 6, 1, 6.
TGlyphColours CellColours(std::span<const std::uint8_t> cell)
{
    const auto colourAt = [&](std::size_t n, std::uint8_t unset) {
        const std::uint8_t colour = ByteAt(cell, 8 + n);
        return colour == kUnsetColour ? unset : static_cast<std::uint8_t>(colour & 0x0F);
    };
    const std::uint8_t background = colourAt(0, 0);
    return {background, colourAt(1, background), colourAt(2, background), colourAt(3, background)};
}

// The container keeps a cell's pixels in the IDE's own order, the leftmost in bit 0 (the leftmost
// pair in bits 1-0): mirrored against the C64's, where bit 7 is the leftmost.
std::uint8_t InC64Order(std::uint8_t byte, TGlyphMode mode)
{
    std::uint8_t mirrored = 0;
    // Multicolour moves whole pairs, because two bits together select one colour: 0x1B (00 01 10
    // 11) becomes 0xE4 (11 10 01 00), while hires turns 0x01 into 0x80.
    const int step = mode == TGlyphMode::Hires ? 1 : 2;
    const int mask = (1 << step) - 1;
    for (int shift = 0; shift < 8; shift += step) mirrored |= static_cast<std::uint8_t>(((byte >> shift) & mask) << (8 - step - shift));
    return mirrored;
}

}  // namespace

void TFluffPic::DrawCells(std::span<const std::uint8_t> bytes, std::size_t first, TGlyphMode mode)
{
    const TSheetLayout screen{8, 8, kCellColumns, int(kCellCount)};
    m_indexMap.SetSize(screen.Width(), screen.Height());
    // With first = 18 the cells end at 18 + 12000 = 12018; a shorter file is flagged but still
    // drawn.
    if (first + kCellCount * kCellSize > bytes.size()) MarkTruncated();
    for (int cell = 0; cell < screen.count; ++cell) {
        // The offset is clamped because subspan past the end is undefined; cells beyond a short
        // file get an empty span.
        const auto data = bytes.subspan(std::min(bytes.size(), first + kCellSize * std::size_t(cell)));
        std::array<std::uint8_t, 8> pattern{};
        for (std::size_t row = 0; row < pattern.size(); ++row) pattern[row] = InC64Order(ByteAt(data, row), mode);
        DrawGlyph(m_indexMap, screen.Left(cell), screen.Top(cell), pattern, kCharacterShape, mode,
                  CellColours(data.first(std::min(data.size(), kCellSize))));
    }
}

// The colours of the whole screen come before its codes: 40 x 25 cells put colours at 29 to 1028
// and codes at 1029 to 2028. Testing the codes alone finds a cut in either block, since codes is
// empty when the colours fall short.
void TFluffPic::DrawPetscii(std::span<const std::uint8_t> bytes)
{
    const int columns = ByteAt(bytes, 15);
    const int rows = ByteAt(bytes, 16);
    const std::size_t cells = std::size_t(columns * rows);
    constexpr std::size_t kColours = 29;
    const auto colours = bytes.subspan(std::min(bytes.size(), kColours));
    const auto codes = colours.subspan(std::min(colours.size(), cells));
    if (codes.size() < cells) MarkTruncated();
    m_items = DrawTextScreen(m_indexMap, {columns, rows, codes, colours.first(std::min(colours.size(), cells)),
                                          ByteAt(bytes, 13), CharacterSetRom(TCharacterSet::UpperCaseGraphics)});
}

void TFluffPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    // Clears what an earlier PETSCII picture left, since the cell types assign no items of their
    // own.
    m_items = {};
    if (!HasSignature(bytes)) {
        ShowUnrecognised();
        return;
    }
    const std::uint8_t type = bytes[kTypeByte];
    switch (type) {
    case kMulticolourCells: DrawCells(bytes, 15, TGlyphMode::Multicolour); break;
    case kMulticolourCellsToo:
    case kMulticolourCellsAlso: DrawCells(bytes, 18, TGlyphMode::Multicolour); break;
    case kHiresCells: DrawCells(bytes, 18, TGlyphMode::Hires); break;
    case kPetscii: DrawPetscii(bytes); break;
    default:
        // Types 9 and 11 to 28 get the first message; others not handled above, such as 2 or 10,
        // get the second.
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
