/*
 * Draws the file as an ordinary multicolour FLI screen and then paints the first 24 pixels of
 * every line again from the sprites and the bitmap. The second pass overwrites what the first left
 * there, so their order matters. For each pixel of that strip a set sprite pair wins, and a clear
 * one lets the bitmap through with the bug's own colours. Both passes read from one fixed-size
 * copy of the file by constant file offsets.
 */
#include "formats/fli/TFliProfiPic.h"

#include "core/TPictureRegistry.h"
#include "formats/C64Bitmap.h"
#include "formats/fli/FliLayout.h"

#include <array>
#include <vector>

namespace velkar {
namespace {

constexpr std::size_t kFileSize = 18370;
constexpr std::size_t kSprites = 2;
constexpr std::size_t kSpriteColours = 642;
constexpr std::size_t kBugColours = 898;
constexpr std::size_t kMulticolour1 = 1098;
constexpr std::size_t kMulticolour2 = 1099;
constexpr std::size_t kColourRam = 1154;
constexpr std::size_t kBanks = 2178;
constexpr std::size_t kBitmap = 10370;

constexpr int kBugWidth = 24;
constexpr int kSpritesPerSet = 5;
constexpr int kExpandedHeight = 42;
constexpr std::size_t kSpriteBlockSize = 64;
// What the VIC-II reads as the screen byte in the FLI bug: both nibbles light grey.
constexpr std::uint8_t kBugGrey = 15;

// The bit pair of a 24-pixel multicolour row at pixel x (0..23).
unsigned PairAt(std::uint32_t row, int x)
{
    // Clearing the low bit of x gives both pixels of a pair the same shift: x = 0 and 1 shift by
    // 22, the leftmost pair, and x = 22 and 23 by 0.
    return (row >> (22 - (x & ~1))) & 3;
}

std::uint32_t SpriteRow(std::span<const std::uint8_t> image, int y)
{
    const int sprite = kSpritesPerSet * (y / 2 % 2) + y / kExpandedHeight;
    const std::size_t start = kSprites + kSpriteBlockSize * static_cast<std::size_t>(sprite) +
                              3 * static_cast<std::size_t>(y % kExpandedHeight / 2);
    return static_cast<std::uint32_t>(image[start]) << 16 | image[start + 1] << 8 | image[start + 2];
}

void DrawBugColumns(std::span<const std::uint8_t> image, int y, std::uint8_t* row)
{
    const auto line = static_cast<std::size_t>(y);
    // Indexed by bit pair. Entry 0 is a filler, since a clear pair never reaches this table.
    const std::array<std::uint8_t, 4> spriteColours{0, static_cast<std::uint8_t>(image[kMulticolour1] & 15),
                                                    static_cast<std::uint8_t>(image[kSpriteColours + line] & 15),
                                                    static_cast<std::uint8_t>(image[kMulticolour2] & 15)};
    const std::array<std::uint8_t, 4> bugColours{0, kBugGrey, kBugGrey,
                                                 static_cast<std::uint8_t>(image[kBugColours + line] >> 4)};
    const std::uint32_t sprite = SpriteRow(image, y);
    for (int x = 0; x < kBugWidth; ++x) {
        const unsigned spritePair = PairAt(sprite, x);
        if (spritePair != 0) {
            row[x] = spriteColours[spritePair];
            continue;
        }
        const std::uint8_t bits = image[kBitmap + BitmapByteOf(x, y)];
        // x & 6 is the pair's first pixel within its byte: x = 13 gives 4, so the shift is 2 and
        // the third pair is read.
        row[x] = bugColours[(bits >> (6 - (x & 6))) & 3];
    }
}

}  // namespace

void TFliProfiPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    const auto image = TakeFixedSizeFile(bytes, kFileSize);
    if (!image) return;
    m_indexMap.SetSize(kC64Width, kC64Height);
    // The spans handed to the renderer point into the image, which therefore has to live until the
    // last line is drawn.
    const std::span<const std::uint8_t> memory(*image);
    RenderMulticolourFli({memory.subspan(kColourRam, kCellCount), memory.subspan(kBanks, kFliBanksSize),
                          memory.subspan(kBitmap, kBitmapSize)},
                         m_indexMap, 0);
    for (int y = 0; y < kC64Height; ++y) DrawBugColumns(memory, y, m_indexMap.ScanLine(y));
    ShowIndexMap();
}

void RegisterFliProfiPic(TPictureRegistry& registry)
{
    registry.Register<TFliProfiPic>("fpr", "FLI Profi");
}

}  // namespace velkar
