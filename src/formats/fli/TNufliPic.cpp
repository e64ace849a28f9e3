#include "formats/fli/TNufliPic.h"

#include "core/TByteReader.h"
#include "core/TPictureRegistry.h"
#include "formats/C64Bitmap.h"
#include "formats/fli/SpriteFliLines.h"
#include "formats/interlace/InterlaceHelpers.h"
#include "formats/packing/UnpackURle.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

namespace velkar {
namespace {

constexpr std::size_t kFirstAddress = 0x2000;
constexpr std::size_t kEndAddress = 0x7A00;
constexpr std::size_t kMemorySize = kEndAddress - kFirstAddress;
constexpr std::size_t kRawSize = 2 + kMemorySize;
constexpr std::size_t kPackedSignatureOffset = 2;
constexpr std::uint8_t kPackedSignature = 0xFD;
constexpr std::size_t kPackedEscapeOffset = 3;
constexpr std::size_t kPackedDataStart = 4;

constexpr std::size_t kUpperBank = 0x4000;
constexpr std::size_t kUpperBitmap = 0x6000;
constexpr std::size_t kLowerBank = 0x0000;
constexpr std::size_t kLowerScreens = 0x2000;
constexpr std::size_t kLowerBitmap = 0x2000;
constexpr std::size_t kScreenStep = 0x400;
constexpr std::size_t kSpritePointers = 0x3F8;
constexpr std::size_t kSpriteBlockSize = 64;
constexpr std::size_t kSpriteRowBytes = 3;

// The first three cell columns: the VIC-II fetches no screen byte there on an FLI line and shows $FF.
constexpr std::size_t kBugColumns = 3;
constexpr std::uint8_t kBugScreenByte = 0xFF;
constexpr int kBugFreeLinesOfCell = 2;
constexpr std::size_t kHiresBugSprite = 0;
constexpr std::size_t kMulticolourBugSprite = 7;
constexpr std::size_t kWideSprites = 6;
constexpr std::size_t kColumnsPerWideSprite = 6;

constexpr std::array<std::size_t, kWideSprites> kColourTables{0x2400, 0x2480, 0x2800, 0x2880, 0x2C00, 0x2C80};
constexpr std::size_t kSprite0Colour = 0x3FF7;
constexpr std::size_t kSprite7Colour = 0x3FF6;
constexpr std::size_t kMulticolour1 = 0x3FF1;
constexpr std::size_t kMulticolour2 = 0x3FF0;

// The C64 memory $2000..$79FF; reads elsewhere give 0. complete: the file gave all of it.
class TNufliMemory {
public:
    TNufliMemory(std::vector<std::uint8_t> bytes, bool complete) : m_bytes(std::move(bytes)), m_complete(complete) {}

    std::uint8_t At(std::size_t address) const
    {
        return address < kFirstAddress ? 0 : ByteAt(m_bytes, address - kFirstAddress);
    }
    bool Complete() const { return m_complete; }

private:
    std::vector<std::uint8_t> m_bytes;
    bool m_complete;
};

// A file of the raw length is raw; otherwise the signature marks a packed one, and a shorter file
// without it is a raw one cut short.
std::optional<TNufliMemory> ReadMemory(std::span<const std::uint8_t> file)
{
    const bool raw = file.size() == kRawSize;
    const bool packed = !raw && file.size() > kPackedDataStart && file[kPackedSignatureOffset] == kPackedSignature;
    if (!packed) {
        if (file.size() > kRawSize) return std::nullopt;
        const auto data = file.subspan(std::min<std::size_t>(file.size(), 2));
        return TNufliMemory({data.begin(), data.end()}, raw);
    }
    TUnpacked unpacked =
        UnpackBackwardURle(file, kPackedDataStart, file.size(), file[kPackedEscapeOffset], kMemorySize);
    return TNufliMemory(std::move(unpacked.bytes), unpacked.complete);
}

// The VIC-II colour registers the sprites show through.
struct TSpriteColours {
    std::array<std::uint8_t, 8> sprite{};
    std::uint8_t multicolour1 = 0;
    std::uint8_t multicolour2 = 0;

    // Bit pair 01, 10, 11 of the multicolour sprite.
    std::uint8_t OfPair(unsigned pair) const
    {
        return pair == 1 ? multicolour1 : pair == 2 ? sprite[kMulticolourBugSprite] : multicolour2;
    }
};

TSpriteColours ColoursAtTop(const TNufliMemory& memory)
{
    TSpriteColours colours;
    colours.sprite[kHiresBugSprite] = memory.At(kSprite0Colour) & 15;
    colours.sprite[kMulticolourBugSprite] = memory.At(kSprite7Colour) & 15;
    colours.multicolour1 = memory.At(kMulticolour1) & 15;
    colours.multicolour2 = memory.At(kMulticolour2) & 15;
    for (std::size_t n = 0; n < kColourTables.size(); ++n) colours.sprite[n + 1] = memory.At(kColourTables[n]) & 15;
    return colours;
}

// The writes the displayer makes before line y (y >= 1). A table byte whose high nibble is 0 is its
// own sprite's colour, stored on odd lines; one with the high nibble of another colour register
// goes there on odd lines from the first table and on even lines from the others, as the
// displayer's raster code interleaves them. Any other register (border, background) or sprite is
// left alone.
void ApplyColourWrites(const TNufliMemory& memory, int y, TSpriteColours& colours)
{
    const bool oddLine = y % 2 == 1;
    const auto entry = static_cast<std::size_t>(y + 1) / 2;
    for (std::size_t table = 0; table < kColourTables.size(); ++table) {
        const std::uint8_t value = memory.At(kColourTables[table] + entry);
        const auto colour = static_cast<std::uint8_t>(value & 15);
        const unsigned vicRegister = 0x20 + (value >> 4);
        if (vicRegister == 0x20) {
            if (oddLine) colours.sprite[table + 1] = colour;
            continue;
        }
        if (oddLine != (table == 0)) continue;
        switch (vicRegister) {
        case 0x25: colours.multicolour1 = colour; break;
        case 0x26: colours.multicolour2 = colour; break;
        case 0x27: colours.sprite[kHiresBugSprite] = colour; break;
        case 0x2E: colours.sprite[kMulticolourBugSprite] = colour; break;
        default: break;
        }
    }
}

// Where line y takes its bytes from.
struct TNufliLine {
    std::size_t screen;       // the line's screen, its pointers at the end
    std::size_t cells;        // the first screen byte of the line's cell row
    std::size_t bitmap;       // the bitmap byte of the row's first cell on this line
    std::size_t spriteBank;   // the VIC bank the sprite pointers count in
    std::size_t spriteRow;    // the sprites' row counter, wrapped inside the block when read
};

TNufliLine LineOf(int y)
{
    const auto line = static_cast<std::size_t>(y);
    const std::size_t cellRow = line / 8;
    const std::size_t bitmapRow = 8 * std::size_t{kCellColumns} * cellRow + line % 8;
    const bool upper = y < kSpriteFliUpperLines;
    const std::size_t screen = upper ? kUpperBank + kScreenStep * (7 - line / 2 % 8)
                                     : kLowerScreens + kScreenStep * SpriteFliLowerScreen(y);
    const std::size_t bitmap = (upper ? kUpperBitmap : kLowerBitmap) + bitmapRow;
    return {screen, screen + std::size_t{kCellColumns} * cellRow, bitmap, upper ? kUpperBank : kLowerBank,
            SpriteFliRowCounter(y)};
}

// The 24 bits of a sprite's row on this line, its leftmost pixel highest. A block outside the
// memory the file holds: nullopt, the file is unreadable; in a file cut short, where the pointer
// may be what was lost, no sprite.
std::optional<std::uint32_t> SpriteRowBits(const TNufliMemory& memory, const TNufliLine& line, std::size_t sprite)
{
    const std::size_t block = line.spriteBank + kSpriteBlockSize * memory.At(line.screen + kSpritePointers + sprite);
    if (block < kFirstAddress || block + kSpriteBlockSize > kEndAddress) {
        if (memory.Complete()) return std::nullopt;
        return 0;
    }
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < kSpriteRowBytes; ++i)
        bits = bits << 8 | memory.At(block + (line.spriteRow + i) % kSpriteBlockSize);
    return bits;
}

// The screen and bitmap bytes of one line, a cell column each.
struct TLineBytes {
    std::array<std::uint8_t, kCellColumns> screen{};
    std::array<std::uint8_t, kCellColumns> bitmap{};

    bool AllSet(std::size_t firstColumn, std::size_t columns) const
    {
        return std::all_of(bitmap.begin() + static_cast<std::ptrdiff_t>(firstColumn),
                           bitmap.begin() + static_cast<std::ptrdiff_t>(firstColumn + columns),
                           [](std::uint8_t bits) { return bits == 0xFF; });
    }
};

TLineBytes BytesOfLine(const TNufliMemory& memory, const TNufliLine& line, int y)
{
    TLineBytes bytes;
    for (std::size_t column = 0; column < bytes.screen.size(); ++column) {
        const bool bug = column < kBugColumns && y % 8 >= kBugFreeLinesOfCell;
        bytes.screen[column] = bug ? kBugScreenByte : memory.At(line.cells + column);
        bytes.bitmap[column] = memory.At(line.bitmap + 8 * column);
    }
    return bytes;
}

// What a clear bitmap bit shows: the sprite colour where a sprite covers the pixel, otherwise the
// screen's low nibble.
using TLineBackground = std::array<std::uint8_t, kC64Width>;

// Sprites 1..6, each bit two pixels wide, side by side from pixel 24. A sprite the bitmap hides
// completely is not fetched.
bool DrawWideSprites(const TNufliMemory& memory, const TNufliLine& line, const TLineBytes& bytes,
                     const TSpriteColours& colours, TLineBackground& background)
{
    for (std::size_t sprite = 1; sprite <= kWideSprites; ++sprite) {
        const std::size_t firstColumn = kBugColumns + kColumnsPerWideSprite * (sprite - 1);
        if (bytes.AllSet(firstColumn, kColumnsPerWideSprite)) continue;
        const auto bits = SpriteRowBits(memory, line, sprite);
        if (!bits) return false;
        std::size_t x = 8 * firstColumn;
        for (int bit = 23; bit >= 0; --bit, x += 2) {
            if (((*bits >> bit) & 1) == 0) continue;
            background[x] = colours.sprite[sprite];
            background[x + 1] = colours.sprite[sprite];
        }
    }
    return true;
}

// The hires sprite 0 in front of the multicolour sprite 7, both across the first 24 pixels; each
// is fetched only where a clear bit could show it.
bool DrawBugSprites(const TNufliMemory& memory, const TNufliLine& line, const TLineBytes& bytes,
                    const TSpriteColours& colours, TLineBackground& background)
{
    constexpr int kWidth = 8 * static_cast<int>(kBugColumns);
    const std::uint32_t set = std::uint32_t{bytes.bitmap[0]} << 16 | std::uint32_t{bytes.bitmap[1]} << 8 | bytes.bitmap[2];
    const std::uint32_t clear = ~set & 0xFFFFFF;
    if (clear == 0) return true;
    const auto hires = SpriteRowBits(memory, line, kHiresBugSprite);
    if (!hires) return false;
    for (int x = 0; x < kWidth; ++x)
        if ((*hires >> (kWidth - 1 - x)) & 1) background[static_cast<std::size_t>(x)] = colours.sprite[kHiresBugSprite];
    if ((clear & ~*hires) == 0) return true;
    const auto multicolour = SpriteRowBits(memory, line, kMulticolourBugSprite);
    if (!multicolour) return false;
    for (int x = 0; x < kWidth; ++x) {
        if ((*hires >> (kWidth - 1 - x)) & 1) continue;
        const unsigned pair = (*multicolour >> (kWidth - 2 - (x & ~1))) & 3;
        if (pair != 0) background[static_cast<std::size_t>(x)] = colours.OfPair(pair);
    }
    return true;
}

// Set bits show the screen's high nibble, clear bits the background; eight pixels at a time.
// False when a sprite the line shows lies outside the file's memory.
bool RenderLine(const TNufliMemory& memory, const TSpriteColours& colours, int y, std::uint8_t* row)
{
    const TNufliLine line = LineOf(y);
    const TLineBytes bytes = BytesOfLine(memory, line, y);
    TLineBackground background{};
    for (std::size_t column = 0; column < bytes.screen.size(); ++column)
        std::fill_n(background.begin() + static_cast<std::ptrdiff_t>(8 * column), 8, bytes.screen[column] & 15);
    if (!DrawWideSprites(memory, line, bytes, colours, background)) return false;
    if (!DrawBugSprites(memory, line, bytes, colours, background)) return false;
    for (std::size_t column = 0; column < bytes.screen.size(); ++column) {
        std::uint64_t clear = 0;
        std::memcpy(&clear, background.data() + 8 * column, sizeof clear);
        const std::uint64_t set = HiresSetMask(bytes.bitmap[column]);
        StoreEightPixels(row + 8 * column, (set & SpreadToEight(bytes.screen[column] >> 4)) | (~set & clear));
    }
    return true;
}

}  // namespace

void TNufliPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    const auto memory = ReadMemory(bytes);
    if (!memory) {
        MarkUnrecognised();
        ShowNothing();
        return;
    }
    if (!memory->Complete()) MarkTruncated();
    m_indexMap.SetSize(kC64Width, kC64Height);
    TSpriteColours colours = ColoursAtTop(*memory);
    for (int y = 0; y < kC64Height; ++y) {
        if (y > 0) ApplyColourWrites(*memory, y, colours);
        if (!RenderLine(*memory, colours, y, m_indexMap.ScanLine(y))) {
            MarkUnrecognised();
            ShowNothing();
            return;
        }
    }
    ShowIndexMap();
}

void RegisterNufliPic(TPictureRegistry& registry)
{
    registry.Register<TNufliPic>("nuf", "NUFLI Editor");
    registry.Register<TNufliPic>("nup", "NUFLI Editor (packed)");
}

}  // namespace velkar
