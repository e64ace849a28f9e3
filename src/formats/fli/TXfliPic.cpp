/*
 * Unpacks the memory image and draws it line by line into an index map of C64 colours 0..15.
 * DecodeStream holds the sprite colour registers: it fills them once from the image, lets
 * ApplyColourWrite change one before each odd line from 3 on, and passes them to RenderLine. A
 * write stays in force until a later one replaces it, so the lines must be drawn from top to
 * bottom.
 */
#include "formats/fli/TXfliPic.h"

#include "core/TByteReader.h"
#include "core/TPictureRegistry.h"
#include "formats/C64Bitmap.h"
#include "formats/packing/UnpackURle.h"

#include <array>

namespace velkar {
namespace {

constexpr int kWidth = 192;
constexpr int kHeight = 167;
constexpr std::size_t kImageSize = 16192;
constexpr std::size_t kEscapeOffset = 2;
constexpr std::size_t kPackedDataStart = 3;

constexpr std::size_t kFirstColumn = 16;
constexpr std::size_t kScreenStep = 1024;
constexpr std::size_t kBitmap = 8192;
constexpr std::size_t kSpriteBlockSize = 64;
constexpr std::size_t kSpriteHeight = 21;
constexpr std::size_t kColumnsPerSprite = 3;
constexpr std::size_t kSpritesAcross = 8;
constexpr std::size_t kFirstColours = 8174;
// Both tables start past the last cell shown, 20 * 40 + 39 = 839, so their bytes are not also
// drawn as cell colours.
constexpr std::size_t kRegisterValues = 960;
constexpr std::size_t kRegisterNumbers = 988;
constexpr int kFirstColourChange = 3;
constexpr std::size_t kChangesPerTable = 28;

// The sprite colour registers: 1 and 2 the multicolours, 3..10 the colours of sprites 0..7. A
// table may name any of 16; the others are never shown.
using TRegisters = std::array<std::uint8_t, 16>;
constexpr std::size_t kMulticolourOf01 = 1;
constexpr std::size_t kMulticolourOf11 = 2;
constexpr std::size_t kFirstSpriteColour = 3;
constexpr std::size_t kColourRegisters = 10;

// The blocks the displayer's sprite pointers name, for each line of a cell (y mod 8) and each of
// the eight sprites across.
constexpr std::array<std::array<std::uint8_t, kSpritesAcross>, 8> kSpriteBlocks{{
    {228, 229, 233, 234, 235, 236, 237, 238},
    {239, 240, 241, 242, 243, 246, 247, 248},
    {14, 30, 46, 62, 78, 94, 110, 126},
    {128, 129, 133, 134, 138, 139, 143, 144},
    {148, 149, 153, 154, 158, 159, 163, 164},
    {168, 169, 173, 174, 178, 179, 183, 184},
    {188, 189, 193, 194, 198, 199, 203, 204},
    {208, 209, 213, 214, 218, 219, 223, 224},
}};

TRegisters RegistersAtTop(std::span<const std::uint8_t> image)
{
    TRegisters registers{};
    for (std::size_t n = 1; n <= kColourRegisters; ++n) registers[n] = ByteAt(image, kFirstColours + n - 1);
    return registers;
}

// The write the displayer makes before odd line y (from line 3 on).
void ApplyColourWrite(std::span<const std::uint8_t> image, int y, TRegisters& registers)
{
    // y must be at least 3, as a smaller one would wrap in the unsigned cast. The writes are
    // spread over three screens, 28 to a table: y = 57 gives k = 27 and t = 27, y = 59 gives k =
    // 28 and t = 1024, so its value is at 1984 and its register number at 2012.
    const auto k = static_cast<std::size_t>(y - kFirstColourChange) / 2;
    const std::size_t t = 1024 * (k / kChangesPerTable) + k % kChangesPerTable;
    // The mask keeps the index inside the 16 entries; the value is stored whole and cut to four
    // bits in SpriteColour.
    registers[ByteAt(image, kRegisterNumbers + t) & 15] = ByteAt(image, kRegisterValues + t);
}

std::uint8_t SpriteColour(const TRegisters& registers, unsigned pair, std::size_t sprite, std::uint8_t screenLow)
{
    switch (pair) {
    case 1: return registers[kMulticolourOf01] & 15;
    case 2: return registers[kFirstSpriteColour + sprite] & 15;
    case 3: return registers[kMulticolourOf11] & 15;
    default: return screenLow;
    }
}

void RenderLine(std::span<const std::uint8_t> image, const TRegisters& registers, int y, std::uint8_t* row)
{
    const auto line = static_cast<std::size_t>(y);
    const std::size_t firstCell = std::size_t{kCellColumns} * ((line + 1) / 8) + kFirstColumn;
    const std::size_t screen = kScreenStep * ((line + 7) % 8) + firstCell;
    const std::size_t bitmap = kBitmap + 8 * firstCell + (line + 1) % 8;
    const std::size_t spriteRow = 3 * ((line / 2) % kSpriteHeight);
    for (std::size_t column = 0; column < kWidth / 8; ++column) {
        const std::uint8_t colours = ByteAt(image, screen + column);
        const std::uint8_t bits = ByteAt(image, bitmap + 8 * column);
        const std::size_t sprite = column / kColumnsPerSprite;
        // The sprite blocks lie where no shown cell reads: block 14 ends at 959, just before the
        // register values, and blocks 128 and 129 are bitmap columns 0..15 of cell row 0.
        const std::size_t block = kSpriteBlocks[line % 8][sprite];
        const std::uint8_t spriteByte =
            ByteAt(image, kSpriteBlockSize * block + spriteRow + column % kColumnsPerSprite);
        for (std::size_t i = 0; i < 8; ++i) {
            const bool set = ((bits >> (7 - i)) & 1) != 0;
            // Dropping the low bit of i gives both pixels of a pair one shift: 6, 6, 4, 4, 2, 2,
            // 0, 0.
            const unsigned pair = (spriteByte >> (6 - (i & 6))) & 3;
            row[8 * column + i] = set ? colours >> 4 : SpriteColour(registers, pair, sprite, colours & 15);
        }
    }
}

}  // namespace

void TXfliPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    const TUnpacked image =
        UnpackBackwardURle(bytes, kPackedDataStart, bytes.size(), ByteAt(bytes, kEscapeOffset), kImageSize);
    if (!image.complete) MarkTruncated();
    m_indexMap.SetSize(kWidth, kHeight);
    TRegisters registers = RegistersAtTop(image.bytes);
    for (int y = 0; y < kHeight; ++y) {
        if (y >= kFirstColourChange && y % 2 == 1) ApplyColourWrite(image.bytes, y, registers);
        RenderLine(image.bytes, registers, y, m_indexMap.ScanLine(y));
    }
    ShowIndexMap();
}

void RegisterXfliPic(TPictureRegistry& registry)
{
    registry.Register<TXfliPic>("xfl", "X-FLI Editor");
}

}  // namespace velkar
