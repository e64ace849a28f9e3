#include "formats/fli/TNufliPic.h"

#include "core/TByteReader.h"
#include "core/TPictureRegistry.h"
#include "formats/C64Bitmap.h"
#include "formats/packing/UnpackURle.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

namespace velkar {
namespace {

constexpr std::size_t kFirstAddress = 0x2000;
constexpr std::size_t kMemorySize = 0x7A00 - kFirstAddress;
constexpr std::size_t kRawSize = 2 + kMemorySize;
constexpr std::size_t kPackedSignatureOffset = 2;
constexpr std::uint8_t kPackedSignature = 0xFD;
constexpr std::size_t kPackedEscapeOffset = 3;
constexpr std::size_t kPackedDataStart = 4;

constexpr int kUpperLines = 128;
constexpr std::size_t kUpperBank = 0x4000;
constexpr std::size_t kUpperBitmap = 0x6000;
constexpr std::size_t kLowerBank = 0x0000;
constexpr std::size_t kLowerBitmap = 0x2000;
constexpr std::size_t kScreenStep = 0x400;
constexpr std::size_t kSpritePointers = 0x3F8;
constexpr std::size_t kSpriteBlockSize = 64;
constexpr int kSpriteCount = 8;

constexpr int kBugWidth = 24;
constexpr std::array<std::size_t, 6> kColourTables{0x2400, 0x2480, 0x2800, 0x2880, 0x2C00, 0x2C80};
constexpr std::size_t kSprite0Colour = 0x3FF7;
constexpr std::size_t kSprite7Colour = 0x3FF6;
constexpr std::size_t kMulticolour1 = 0x3FF1;
constexpr std::size_t kMulticolour2 = 0x3FF0;

// The C64 memory $2000..$79FF; reads elsewhere give 0.
class TNufliMemory {
public:
    explicit TNufliMemory(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    std::uint8_t At(std::size_t address) const
    {
        return address < kFirstAddress ? 0 : ByteAt(m_bytes, address - kFirstAddress);
    }

private:
    std::vector<std::uint8_t> m_bytes;
};

// A file of the raw length is raw; otherwise the signature marks a packed one, and a shorter file
// without it is a raw one cut short.
std::optional<TNufliMemory> ReadMemory(std::span<const std::uint8_t> file, bool& complete)
{
    complete = file.size() == kRawSize;
    const bool packed =
        !complete && file.size() > kPackedDataStart && file[kPackedSignatureOffset] == kPackedSignature;
    if (!packed) {
        if (file.size() > kRawSize) return std::nullopt;
        const auto data = file.subspan(std::min<std::size_t>(file.size(), 2));
        return TNufliMemory({data.begin(), data.end()});
    }
    TUnpacked unpacked =
        UnpackBackwardURle(file, kPackedDataStart, file.size(), file[kPackedEscapeOffset], kMemorySize);
    complete = unpacked.complete;
    return TNufliMemory(std::move(unpacked.bytes));
}

// Where the sprites read in line pair k. The displayer shrinks the row counter once at the top, so
// in the upper part it starts at 5 and wraps through the block until it meets 63; the sprites are
// started afresh at pair 62 and, after they end at pair 83, once more at pair 84.
std::optional<std::size_t> SpriteRowOffset(int pair)
{
    if (pair < 62) return (5 + 3 * static_cast<std::size_t>(pair)) % kSpriteBlockSize;
    if (pair < 83) return 3 * static_cast<std::size_t>(pair - 62);
    if (pair == 83) return std::nullopt;
    return 3 * static_cast<std::size_t>(pair - 84);
}

// The VIC-II colour registers the displayer changes while the picture is shown.
struct TSpriteColours {
    std::array<std::uint8_t, kSpriteCount> sprite{};
    std::uint8_t multicolour1 = 0;
    std::uint8_t multicolour2 = 0;

    void Write(unsigned vicRegister, std::uint8_t value)
    {
        const std::uint8_t colour = value & 15;
        if (vicRegister == 0x25) multicolour1 = colour;
        if (vicRegister == 0x26) multicolour2 = colour;
        if (vicRegister >= 0x27 && vicRegister <= 0x2E) sprite[vicRegister - 0x27] = colour;
    }
};

TSpriteColours ColoursAtTop(const TNufliMemory& memory)
{
    TSpriteColours colours;
    colours.sprite[0] = memory.At(kSprite0Colour) & 15;
    colours.sprite[7] = memory.At(kSprite7Colour) & 15;
    colours.multicolour1 = memory.At(kMulticolour1) & 15;
    colours.multicolour2 = memory.At(kMulticolour2) & 15;
    for (std::size_t n = 0; n < kColourTables.size(); ++n) colours.sprite[n + 1] = memory.At(kColourTables[n]) & 15;
    return colours;
}

// The writes the displayer makes before line pair k (k >= 1).
void ApplyColourWrites(const TNufliMemory& memory, int pair, TSpriteColours& colours)
{
    for (std::size_t n = 0; n < kColourTables.size(); ++n) {
        const std::uint8_t value = memory.At(kColourTables[n] + static_cast<std::size_t>(pair));
        const unsigned target = value >> 4;
        colours.Write(target == 0 ? 0x28 + static_cast<unsigned>(n) : 0x20 + target, value);
    }
}

struct TLineSource {
    std::size_t bank;
    std::size_t screen;
    std::size_t bitmap;
};

TLineSource SourceOfLine(int y)
{
    const int pair = y / 2;
    if (y < kUpperLines)
        return {kUpperBank, kUpperBank + kScreenStep * static_cast<std::size_t>(7 - pair % 8), kUpperBitmap};
    return {kLowerBank, kLowerBitmap + kScreenStep * static_cast<std::size_t>((pair - 64) % 4), kLowerBitmap};
}

// The 24 bits of each sprite's row on this line (0 where the sprites are off).
std::array<std::uint32_t, kSpriteCount> SpriteRows(const TNufliMemory& memory, const TLineSource& source, int y)
{
    std::array<std::uint32_t, kSpriteCount> rows{};
    const auto offset = SpriteRowOffset(y / 2);
    if (!offset) return rows;
    for (std::size_t sprite = 0; sprite < rows.size(); ++sprite) {
        const std::size_t block = source.bank + kSpriteBlockSize * memory.At(source.screen + kSpritePointers + sprite);
        std::uint32_t bits = 0;
        for (std::size_t i = 0; i < 3; ++i) bits = bits << 8 | memory.At(block + (*offset + i) % kSpriteBlockSize);
        rows[sprite] = bits;
    }
    return rows;
}

// What a clear bitmap bit shows in one line pair: the sprite colour where a sprite covers the
// pixel, otherwise the screen's low nibble. Both lines of a pair share screen, sprites and colours.
using TPairBackground = std::array<std::uint8_t, kC64Width>;

// The hires sprite 0 over the multicolour sprite 7, both across the first 24 pixels.
void DrawBugSprites(const std::array<std::uint32_t, kSpriteCount>& rows, const TSpriteColours& colours,
                    TPairBackground& background)
{
    for (int x = 0; x < kBugWidth; ++x) {
        if ((rows[0] >> (23 - x)) & 1) {
            background[static_cast<std::size_t>(x)] = colours.sprite[0];
            continue;
        }
        switch ((rows[7] >> (22 - (x & ~1))) & 3) {
        case 1: background[static_cast<std::size_t>(x)] = colours.multicolour1; break;
        case 2: background[static_cast<std::size_t>(x)] = colours.sprite[7]; break;
        case 3: background[static_cast<std::size_t>(x)] = colours.multicolour2; break;
        default: break;
        }
    }
}

// Sprites 1..6, each bit two pixels wide, side by side from pixel 24.
void DrawWideSprites(const std::array<std::uint32_t, kSpriteCount>& rows, const TSpriteColours& colours,
                     TPairBackground& background)
{
    std::size_t x = kBugWidth;
    for (std::size_t sprite = 1; sprite < kSpriteCount - 1; ++sprite) {
        for (int bit = 23; bit >= 0; --bit, x += 2) {
            if (((rows[sprite] >> bit) & 1) == 0) continue;
            background[x] = colours.sprite[sprite];
            background[x + 1] = colours.sprite[sprite];
        }
    }
}

TPairBackground BackgroundOfPair(const TNufliMemory& memory, const TSpriteColours& colours, int y)
{
    const TLineSource source = SourceOfLine(y);
    const auto cellRow = static_cast<std::size_t>(y / 8);
    TPairBackground background{};
    for (std::size_t column = 0; column < std::size_t{kCellColumns}; ++column) {
        const std::uint8_t screen = memory.At(source.screen + cellRow * std::size_t{kCellColumns} + column);
        std::fill_n(background.begin() + static_cast<std::ptrdiff_t>(8 * column), 8, screen & 15);
    }
    const auto sprites = SpriteRows(memory, source, y);
    DrawBugSprites(sprites, colours, background);
    DrawWideSprites(sprites, colours, background);
    return background;
}

// For each bitmap byte, eight bytes of $FF where its bits are set, leftmost pixel first.
const std::array<std::uint64_t, 256>& SetBitMasks()
{
    static const auto masks = [] {
        std::array<std::uint64_t, 256> table{};
        for (std::size_t value = 0; value < table.size(); ++value) {
            std::array<std::uint8_t, 8> bytes{};
            for (std::size_t bit = 0; bit < 8; ++bit) bytes[bit] = (value >> (7 - bit)) & 1 ? 0xFF : 0x00;
            std::memcpy(&table[value], bytes.data(), bytes.size());
        }
        return table;
    }();
    return masks;
}

// Set bits show the screen's high nibble; clear bits the pair's background. Eight pixels at a time.
void RenderLine(const TNufliMemory& memory, const TPairBackground& background, int y, std::uint8_t* row)
{
    constexpr std::uint64_t kEveryByte = 0x0101010101010101;
    const auto& masks = SetBitMasks();
    const TLineSource source = SourceOfLine(y);
    const auto cellRow = static_cast<std::size_t>(y / 8);
    for (std::size_t column = 0; column < std::size_t{kCellColumns}; ++column) {
        const std::uint8_t bitmap = memory.At(source.bitmap + cellRow * 320 + column * 8 + static_cast<std::size_t>(y % 8));
        const std::uint8_t screen = memory.At(source.screen + cellRow * std::size_t{kCellColumns} + column);
        std::uint64_t clear = 0;
        std::memcpy(&clear, background.data() + 8 * column, sizeof clear);
        const std::uint64_t set = masks[bitmap];
        const std::uint64_t pixels = (set & (kEveryByte * (screen >> 4))) | (~set & clear);
        std::memcpy(row + 8 * column, &pixels, sizeof pixels);
    }
}

}  // namespace

void TNufliPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    bool complete = true;
    const auto memory = ReadMemory(bytes, complete);
    if (!memory) {
        MarkUnrecognised();
        ShowNothing();
        return;
    }
    if (!complete) MarkTruncated();
    m_indexMap.SetSize(kC64Width, kC64Height);
    TSpriteColours colours = ColoursAtTop(*memory);
    for (int y = 0; y < kC64Height; y += 2) {
        if (y > 0) ApplyColourWrites(*memory, y / 2, colours);
        const TPairBackground background = BackgroundOfPair(*memory, colours, y);
        RenderLine(*memory, background, y, m_indexMap.ScanLine(y));
        RenderLine(*memory, background, y + 1, m_indexMap.ScanLine(y + 1));
    }
    ShowIndexMap();
}

void RegisterNufliPic(TPictureRegistry& registry)
{
    registry.Register<TNufliPic>("nuf", "NUFLI Editor");
    registry.Register<TNufliPic>("nup", "NUFLI Editor (packed)");
}

}  // namespace velkar
