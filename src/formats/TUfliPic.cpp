#include "formats/TUfliPic.h"

#include "core/TByteReader.h"
#include "core/TPictureRegistry.h"
#include "formats/C64Bitmap.h"
#include "formats/InterlaceHelpers.h"
#include "formats/UnpackURle.h"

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

// Where line y's bytes start: its screen bank's cell row, its bitmap row, its sprites' row.
struct TLineStarts {
    std::size_t screen;
    std::size_t bitmap;
    std::size_t sprites;
};

TLineStarts LineStarts(const TUfliFrameLayout& frame, int y)
{
    const auto line = static_cast<std::size_t>(y);
    return {frame.banks + kScreenBankSize * (line / 2 % 4) + CellOf(0, y), frame.bitmap + BitmapByteOf(0, y),
            frame.sprites + kSpriteBlockSize * kSpritesAcross * (line / kSpriteHeight) + 3 * (line % kSpriteHeight)};
}

// The eight pixels of byte column c of a line. A set bit shows the high nibble of the line's screen
// byte; a clear one the sprite's colour where a sprite pixel is set, otherwise the low nibble. A
// sprite is 48 pixels wide: six byte columns, each taking half a byte of a sprite line.
std::uint64_t EightPixels(std::span<const std::uint8_t> image, const TLineStarts& starts, const TColourValues& valueOf,
                          std::uint8_t spriteColour, std::size_t c)
{
    const std::size_t screenColumn = c + kFirstColumn;
    const std::uint8_t screen = ByteAt(image, starts.screen + screenColumn);
    const std::uint64_t set = HiresSetMask(ByteAt(image, starts.bitmap + 8 * screenColumn));
    const std::uint8_t spriteByte = ByteAt(image, starts.sprites + kSpriteBlockSize * (c / 6) + c % 6 / 2);
    const auto nibble = static_cast<std::uint8_t>(c % 2 == 0 ? spriteByte >> 4 : spriteByte & 15);
    const std::uint64_t sprite = HiresSetMask(kDoubledNibbles[nibble]) & ~set;
    return (set & SpreadToEight(valueOf[screen >> 4])) | (sprite & SpreadToEight(valueOf[spriteColour])) |
           (~set & ~sprite & SpreadToEight(valueOf[screen & 15]));
}

}  // namespace

void UfliRow(std::span<const std::uint8_t> image, const TUfliFrameLayout& frame, const TColourValues& valueOf, int y,
             std::uint8_t* row)
{
    std::array<std::uint8_t, kSpritesAcross> spriteColours{};
    for (std::size_t column = 0; column < kSpritesAcross; ++column)
        spriteColours[column] = SpriteColour(image, frame, column);
    const TLineStarts starts = LineStarts(frame, y);
    for (std::size_t c = 0; c < kUfliWidth / 8; ++c)
        StoreEightPixels(row + 8 * c, EightPixels(image, starts, valueOf, spriteColours[c / 6], c));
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
