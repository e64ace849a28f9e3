#include "formats/fli/TUfliPic.h"

#include "core/TByteReader.h"
#include "core/TPictureRegistry.h"
#include "formats/C64Bitmap.h"
#include "formats/interlace/InterlaceHelpers.h"
#include "formats/packing/UnpackURle.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace velkar {
namespace {

// Offsets into the memory image (file offset - 2).
constexpr std::size_t kImageSize = 16192;
constexpr std::size_t kRawSize = 2 + kImageSize;
constexpr std::size_t kPackedEscapeOffset = 2;
constexpr std::size_t kPackedDataStart = 3;
constexpr TUfliFrameLayout kUfliFrame{.sprites = 0, .banks = 4096, .bitmap = 8192, .sharedColour = 4080,
                                      .ownColoursFlag = 4079, .columnColours = 4082};

constexpr std::size_t kFirstColumn = 3;
constexpr std::size_t kSpriteHeight = 21;
constexpr std::size_t kSpritesAcross = 6;
constexpr std::size_t kSpriteBlockSize = 64;

// The memory image, and whether the file gave all of it.
struct TUfliImage {
    std::vector<std::uint8_t> bytes;
    bool complete;
};

TUfliImage ReadImage(std::span<const std::uint8_t> file)
{
    if (file.size() == kRawSize) return {{file.begin() + 2, file.end()}, true};
    TUnpacked unpacked = UnpackURle(file, kPackedDataStart, ByteAt(file, kPackedEscapeOffset), kImageSize);
    return {std::move(unpacked.bytes), unpacked.complete};
}

std::uint8_t SpriteColour(std::span<const std::uint8_t> image, const TUfliFrameLayout& frame, std::size_t spriteColumn)
{
    if (frame.ownColoursFlag && ByteAt(image, *frame.ownColoursFlag) == 1)
        return ByteAt(image, frame.columnColours + spriteColumn) & 15;
    return ByteAt(image, frame.sharedColour) & 15;
}

// A sprite nibble with every bit doubled: sprite pixels are two screen pixels wide.
constexpr std::array<std::uint8_t, 16> kDoubledNibbles = [] {
    std::array<std::uint8_t, 16> doubled{};
    for (unsigned nibble = 0; nibble < 16; ++nibble)
        for (unsigned bit = 0; bit < 4; ++bit)
            if ((nibble >> bit) & 1) doubled[nibble] |= static_cast<std::uint8_t>(3u << (2 * bit));
    return doubled;
}();

constexpr std::size_t kSpriteRows = 10;
constexpr std::size_t kSpriteRowSize = kSpriteBlockSize * kSpritesAcross;
constexpr std::size_t kColumnsPerSprite = kUfliWidth / 8 / kSpritesAcross;

// One past the last byte of the memory image that the frame's layout reads.
std::size_t FrameEnd(const TUfliFrameLayout& frame)
{
    std::size_t end = std::max({frame.sprites + kSpriteRowSize * kSpriteRows,
                                frame.banks + 3 * kScreenBankSize + kCellCount, frame.bitmap + kBitmapSize,
                                frame.sharedColour + 1});
    if (frame.ownColoursFlag) end = std::max({end, *frame.ownColoursFlag + 1, frame.columnColours + kSpritesAcross});
    return end;
}

// Where line y's bytes start: its screen bank's first shown column, its bitmap row's, its sprites' row.
struct TLineBytes {
    const std::uint8_t* screen;
    const std::uint8_t* bitmap;
    const std::uint8_t* sprites;
};

TLineBytes LineBytes(const std::uint8_t* image, const TUfliFrameLayout& frame, int y)
{
    const auto line = static_cast<std::size_t>(y);
    return {image + frame.banks + kScreenBankSize * (line / 2 % 4) + CellOf(0, y) + kFirstColumn,
            image + frame.bitmap + BitmapByteOf(0, y) + 8 * kFirstColumn,
            image + frame.sprites + kSpriteRowSize * (line / kSpriteHeight) + 3 * (line % kSpriteHeight)};
}

// The eight pixels of a byte column. A set bit shows the high nibble of the line's screen byte; a
// clear one the sprite's colour where the sprite nibble's (doubled) pixel is set, otherwise the low
// nibble.
std::uint64_t EightPixels(std::uint8_t screen, std::uint8_t bitmap, std::uint8_t spriteNibble,
                          std::uint64_t spriteColour, const std::array<std::uint64_t, 16>& spread)
{
    const std::uint64_t set = HiresSetMask(bitmap);
    const std::uint64_t sprite = HiresSetMask(kDoubledNibbles[spriteNibble]) & ~set;
    return (set & spread[screen >> 4]) | (sprite & spriteColour) | (~set & ~sprite & spread[screen & 15]);
}

}  // namespace

// The image is checked once against the frame's layout, so the row reads its bytes directly. A
// sprite is 48 pixels wide: six byte columns, each taking half a byte of the sprite's line.
void UfliRow(std::span<const std::uint8_t> image, const TUfliFrameLayout& frame, const TColourValues& valueOf, int y,
             std::uint8_t* row)
{
    if (image.size() < FrameEnd(frame)) throw std::logic_error("memory image too small for its UFLI frame");
    std::array<std::uint64_t, 16> spread{};
    for (std::size_t colour = 0; colour < 16; ++colour) spread[colour] = SpreadToEight(valueOf[colour]);
    const TLineBytes line = LineBytes(image.data(), frame, y);
    for (std::size_t sprite = 0; sprite < kSpritesAcross; ++sprite) {
        const std::uint64_t spriteColour = spread[SpriteColour(image, frame, sprite)];
        const std::uint8_t* spriteLine = line.sprites + kSpriteBlockSize * sprite;
        for (std::size_t half = 0; half < kColumnsPerSprite; ++half) {
            const std::size_t c = kColumnsPerSprite * sprite + half;
            const std::uint8_t spriteByte = spriteLine[half / 2];
            const auto nibble = static_cast<std::uint8_t>(half % 2 == 0 ? spriteByte >> 4 : spriteByte & 15);
            StoreEightPixels(row + 8 * c, EightPixels(line.screen[c], line.bitmap[8 * c], nibble, spriteColour, spread));
        }
    }
}

void TUfliPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    const TUfliImage image = ReadImage(bytes);
    if (!image.complete) MarkTruncated();
    m_indexMap.SetSize(kUfliWidth, kC64Height);
    for (int y = 0; y < kC64Height; ++y) UfliRow(image.bytes, kUfliFrame, kColourIndices, y, m_indexMap.ScanLine(y));
    ShowIndexMap();
}

void RegisterUfliPic(TPictureRegistry& registry)
{
    registry.Register<TUfliPic>("ufl", "UFLI-editor");
}

}  // namespace velkar
