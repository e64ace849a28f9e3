#include "formats/TUfliPic.h"

#include "core/TByteReader.h"
#include "core/TPictureRegistry.h"
#include "formats/C64Bitmap.h"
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

constexpr int kFirstColumn = 3;
constexpr int kSpriteWidth = 48;
constexpr int kSpriteHeight = 21;
constexpr int kSpritesAcross = 6;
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

std::uint8_t SpriteColour(std::span<const std::uint8_t> image, const TUfliFrameLayout& frame, int spriteColumn)
{
    if (frame.ownColoursFlag && ByteAt(image, *frame.ownColoursFlag) == 1)
        return ByteAt(image, frame.columnColours + static_cast<std::size_t>(spriteColumn)) & 15;
    return ByteAt(image, frame.sharedColour) & 15;
}

bool SpriteBitSet(std::span<const std::uint8_t> image, const TUfliFrameLayout& frame, int x, int y)
{
    const int sprite = y / kSpriteHeight * kSpritesAcross + x / kSpriteWidth;
    const int bit = x % kSpriteWidth / 2;
    const std::size_t row = frame.sprites + kSpriteBlockSize * static_cast<std::size_t>(sprite) +
                            3 * static_cast<std::size_t>(y % kSpriteHeight) + static_cast<std::size_t>(bit / 8);
    return (ByteAt(image, row) >> (7 - bit % 8)) & 1;
}

std::uint8_t PixelAt(std::span<const std::uint8_t> image, const TUfliFrameLayout& frame, int x, int y)
{
    const int screenX = x + 8 * kFirstColumn;
    const std::uint8_t screen =
        ByteAt(image, frame.banks + kScreenBankSize * static_cast<std::size_t>(y / 2 % 4) + CellOf(screenX, y));
    const std::uint8_t bitmap = ByteAt(image, frame.bitmap + BitmapByteOf(screenX, y));
    if ((bitmap >> (7 - x % 8)) & 1) return screen >> 4;
    if (SpriteBitSet(image, frame, x, y)) return SpriteColour(image, frame, x / kSpriteWidth);
    return screen & 15;
}

}  // namespace

TByteMap UfliFrameColours(std::span<const std::uint8_t> image, const TUfliFrameLayout& frame)
{
    TByteMap colours(kUfliWidth, kC64Height);
    for (int y = 0; y < kC64Height; ++y) {
        std::uint8_t* row = colours.ScanLine(y);
        for (int x = 0; x < kUfliWidth; ++x) row[x] = PixelAt(image, frame, x, y);
    }
    return colours;
}

void TUfliPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    const TUfliImage image = ReadImage(bytes);
    if (!image.complete) MarkTruncated();
    m_indexMap = UfliFrameColours(image.bytes, kUfliFrame);
    ShowIndexMap();
}

void RegisterUfliPic(TPictureRegistry& registry)
{
    registry.Register<TUfliPic>("ufl", "UFLI-editor");
}

}  // namespace velkar
