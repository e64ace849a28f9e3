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
constexpr std::size_t kOwnColoursFlag = 4079;
constexpr std::size_t kSharedColour = 4080;
constexpr std::size_t kColumnColours = 4082;
constexpr std::size_t kBanks = 4096;
constexpr std::size_t kBitmap = 8192;

constexpr int kFirstColumn = 3;
constexpr int kWidth = 288;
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

std::uint8_t SpriteColour(std::span<const std::uint8_t> image, int spriteColumn)
{
    if (image[kOwnColoursFlag] == 1) return image[kColumnColours + static_cast<std::size_t>(spriteColumn)] & 15;
    return image[kSharedColour] & 15;
}

bool SpriteBitSet(std::span<const std::uint8_t> image, int x, int y)
{
    const int sprite = y / kSpriteHeight * kSpritesAcross + x / kSpriteWidth;
    const int bit = x % kSpriteWidth / 2;
    const std::size_t row = kSpriteBlockSize * static_cast<std::size_t>(sprite) +
                            3 * static_cast<std::size_t>(y % kSpriteHeight) + static_cast<std::size_t>(bit / 8);
    return (image[row] >> (7 - bit % 8)) & 1;
}

std::uint8_t PixelAt(std::span<const std::uint8_t> image, int x, int y)
{
    const int screenX = x + 8 * kFirstColumn;
    const std::uint8_t screen = image[kBanks + kScreenBankSize * static_cast<std::size_t>(y / 2 % 4) + CellOf(screenX, y)];
    const std::uint8_t bitmap = image[kBitmap + BitmapByteOf(screenX, y)];
    if ((bitmap >> (7 - x % 8)) & 1) return screen >> 4;
    if (SpriteBitSet(image, x, y)) return SpriteColour(image, x / kSpriteWidth);
    return screen & 15;
}

}  // namespace

void TUfliPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    const TUfliImage image = ReadImage(bytes);
    if (!image.complete) MarkTruncated();
    m_indexMap.SetSize(kWidth, kC64Height);
    for (int y = 0; y < kC64Height; ++y) {
        std::uint8_t* row = m_indexMap.ScanLine(y);
        for (int x = 0; x < kWidth; ++x) row[x] = PixelAt(image.bytes, x, y);
    }
    ShowIndexMap();
}

void RegisterUfliPic(TPictureRegistry& registry)
{
    registry.Register<TUfliPic>("ufl", "UFLI-editor");
}

}  // namespace velkar
