#include "formats/fli/TMufliPic.h"

#include "core/TByteReader.h"
#include "core/TPictureRegistry.h"
#include "formats/C64Bitmap.h"
#include "formats/fli/SpriteFliLines.h"
#include "formats/packing/UnpackURle.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace velkar {
namespace {

constexpr std::size_t kRawSize = 21826;
constexpr std::size_t kPackedMinimum = 6;
constexpr std::size_t kPackedEscapeOffset = 2;
constexpr std::size_t kPackedDataStart = 3;
constexpr std::size_t kLoadAddressSize = 2;

constexpr std::size_t kFirstColumn = 3;
constexpr std::size_t kColumns = kMufliWidth / 8;
constexpr std::size_t kUpperScreens = 7938;
constexpr std::size_t kUpperBitmap = 16130;
// The lower part's screens and bitmap start 254 bytes before the file; the cells it shows do not.
constexpr std::size_t kLowerPartBack = 254;
constexpr std::size_t kScreenStep = 1024;
constexpr std::size_t kSpritePointers = 1017;
constexpr int kUpperBlockBias = 124;
constexpr int kLowerBlockBias = -132;
constexpr int kSpriteBlocks = 340;
constexpr std::size_t kSpriteData = 2;
constexpr std::size_t kSpriteBlockSize = 64;
constexpr std::size_t kSpriteRowBytes = 3;
constexpr std::size_t kSprites = 6;
constexpr std::size_t kColumnsPerSprite = 6;
constexpr std::size_t kSpriteColours = 770;
constexpr std::size_t kMulticolourFlags = 4610;
constexpr std::size_t kMulticolourOf01 = 7923;
constexpr std::size_t kMulticolourOf11 = 7922;

// Where line y takes its bytes from.
struct TMufliLine {
    std::size_t cells;     // the screen byte of the line's first shown cell
    std::size_t bitmap;    // that cell's bitmap byte on this line
    std::size_t pointers;  // the line's screen's sprite pointers
    int blockBias;         // what a pointer is off from the block it names
    std::size_t spriteRow; // the sprites' row counter, wrapped inside the block when read
    std::size_t colourRow; // the line pair of the colour tables
};

TMufliLine LineOf(int y)
{
    const auto line = static_cast<std::size_t>(y);
    const std::size_t firstCell = std::size_t{kCellColumns} * (line / 8) + kFirstColumn;
    const std::size_t spriteRow = SpriteFliRowCounter(y);
    const std::size_t colourRow = (line + 1) / 2;
    if (y < kSpriteFliUpperLines) {
        const std::size_t screen = kUpperScreens + kScreenStep * (7 - line / 2 % 8);
        return {screen + firstCell, kUpperBitmap + 8 * firstCell + line % 8, screen + kSpritePointers, kUpperBlockBias,
                spriteRow, colourRow};
    }
    const std::size_t screen = kScreenStep * SpriteFliLowerScreen(y);
    return {screen + firstCell - kLowerPartBack, 8 * firstCell + line % 8 - kLowerPartBack,
            screen + kSpritePointers - kLowerPartBack, kLowerBlockBias, spriteRow, colourRow};
}

using TSpriteRow = std::array<std::uint8_t, kSpriteRowBytes>;

// Sprite s's three bytes on this line. A block outside the 340: nullopt in a complete frame (the
// file is unreadable), no sprite in one cut short.
std::optional<TSpriteRow> SpriteRowOf(const TMufliFrame& frame, const TMufliLine& line, std::size_t sprite)
{
    const int block = ByteAt(frame.image, line.pointers + sprite) + line.blockBias;
    if (block < 0 || block >= kSpriteBlocks) {
        if (frame.complete) return std::nullopt;
        return TSpriteRow{};
    }
    const std::size_t start = kSpriteData + kSpriteBlockSize * static_cast<std::size_t>(block);
    TSpriteRow row{};
    for (std::size_t i = 0; i < row.size(); ++i) row[i] = ByteAt(frame.image, start + (line.spriteRow + i) % kSpriteBlockSize);
    return row;
}

// What a sprite shows on this line.
struct TSpriteLook {
    bool multicolour;
    std::uint8_t colour;           // hires pixels and bit pair 10
    std::uint8_t colourOf01;
    std::uint8_t colourOf11;
};

TSpriteLook LookOf(const TMufliFrame& frame, const TMufliLine& line, std::size_t sprite)
{
    const std::size_t colourTable = kSpriteColours + 1024 * (sprite / 2) + 128 * (sprite % 2);
    return {((ByteAt(frame.image, kMulticolourFlags + line.colourRow) >> (sprite + 1)) & 1) != 0,
            static_cast<std::uint8_t>(ByteAt(frame.image, colourTable + line.colourRow) & 15),
            static_cast<std::uint8_t>(ByteAt(frame.image, kMulticolourOf01) & 15),
            static_cast<std::uint8_t>(ByteAt(frame.image, kMulticolourOf11) & 15)};
}

// The colour a clear bit shows at pixel i (0..7) of a cell column whose sprite byte is spriteByte:
// each sprite byte is stretched over two cell columns, the even column taking its left half.
std::uint8_t SpritePixel(const TSpriteLook& look, std::uint8_t spriteByte, std::size_t column, std::size_t i,
                         std::uint8_t screenLow)
{
    const std::size_t half = column % 2;
    if (look.multicolour) {
        const unsigned pair = (spriteByte >> (6 - 2 * (2 * half + i / 4))) & 3;
        return pair == 0 ? screenLow : pair == 1 ? look.colourOf01 : pair == 2 ? look.colour : look.colourOf11;
    }
    return ((spriteByte >> (7 - (4 * half + i / 2))) & 1) != 0 ? look.colour : screenLow;
}

}  // namespace

bool MufliRow(const TMufliFrame& frame, const TColourValues& valueOf, int y, std::uint8_t* row)
{
    const TMufliLine line = LineOf(y);
    std::array<std::uint8_t, kColumns> screen{};
    std::array<std::uint8_t, kColumns> bitmap{};
    for (std::size_t column = 0; column < kColumns; ++column) {
        screen[column] = ByteAt(frame.image, line.cells + column);
        bitmap[column] = ByteAt(frame.image, line.bitmap + 8 * column);
    }
    for (std::size_t column = 0; column < kColumns; ++column)
        for (std::size_t i = 0; i < 8; ++i) {
            const bool set = ((bitmap[column] >> (7 - i)) & 1) != 0;
            row[8 * column + i] = valueOf[set ? screen[column] >> 4 : screen[column] & 15];
        }
    for (std::size_t sprite = 0; sprite < kSprites; ++sprite) {
        const std::size_t first = kColumnsPerSprite * sprite;
        const auto columns = std::span(bitmap).subspan(first, kColumnsPerSprite);
        if (std::all_of(columns.begin(), columns.end(), [](std::uint8_t bits) { return bits == 0xFF; })) continue;
        const auto spriteRow = SpriteRowOf(frame, line, sprite);
        if (!spriteRow) return false;
        const TSpriteLook look = LookOf(frame, line, sprite);
        for (std::size_t column = first; column < first + kColumnsPerSprite; ++column) {
            const std::uint8_t spriteByte = (*spriteRow)[(column / 2) % kSpriteRowBytes];
            for (std::size_t i = 0; i < 8; ++i) {
                if ((bitmap[column] >> (7 - i)) & 1) continue;
                row[8 * column + i] = valueOf[SpritePixel(look, spriteByte, column, i, screen[column] & 15)];
            }
        }
    }
    return true;
}

namespace {

// The frame of a file: a plain one as it is, a packed one unpacked behind its load address.
struct TMufliImage {
    std::vector<std::uint8_t> bytes;
    bool complete;
};

std::optional<TMufliImage> ReadImage(std::span<const std::uint8_t> file)
{
    if (file.size() == kRawSize) return TMufliImage{{file.begin(), file.begin() + kMufliFrameSize}, true};
    if (file.size() < kPackedMinimum) return std::nullopt;
    TUnpacked unpacked = UnpackBackwardURle(file, kPackedDataStart, file.size(), file[kPackedEscapeOffset],
                                            kMufliFrameSize - kLoadAddressSize);
    TMufliImage image{{file[0], file[1]}, unpacked.complete};
    image.bytes.insert(image.bytes.end(), unpacked.bytes.begin(), unpacked.bytes.end());
    return image;
}

}  // namespace

void TMufliPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    const auto image = ReadImage(bytes);
    if (!image) {
        MarkUnrecognised();
        ShowNothing();
        return;
    }
    if (!image->complete) MarkTruncated();
    const TMufliFrame frame{image->bytes, image->complete};
    m_indexMap.SetSize(kMufliWidth, kC64Height);
    for (int y = 0; y < kC64Height; ++y) {
        if (!MufliRow(frame, kColourIndices, y, m_indexMap.ScanLine(y))) {
            MarkUnrecognised();
            ShowNothing();
            return;
        }
    }
    ShowIndexMap();
}

void RegisterMufliPic(TPictureRegistry& registry)
{
    registry.Register<TMufliPic>("muf", "MUFLI Editor");
    registry.Register<TMufliPic>("mup", "MUFLI Editor (packed)");
}

}  // namespace velkar
