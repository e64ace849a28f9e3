#include "formats/sprites/TSuperHiresInterlacePic.h"

#include "core/NumberText.h"
#include "core/TByteReader.h"
#include "formats/packing/UnpackPRle.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace velkar {
namespace {

constexpr int kSpriteWidth = 24;
constexpr int kSpriteHeight = 21;
constexpr std::size_t kSpriteBytes = 64;
constexpr std::size_t kSpriteRowBytes = 3;

// How a plane's bytes are ordered; byte (x / 8, y) from the plane's offset:
//   CellBytes  C64 bitmap cells, stride cells to a row: (y / 8) * 8 * stride + 8 * (x / 8) + y % 8
//   CellByte   one byte per cell, stride to a row: (y / 8) * stride + x / 8 (stride 0: one byte
//              per character column for all rows)
//   Sprites    64-byte sprites, rows of them stride bytes apart
//   Lines      one row of stride bytes per line: y * stride + x / 8
enum class TOrder : std::uint8_t { CellBytes, CellByte, Sprites, Lines };

struct TPlane {
    TOrder order;
    std::size_t offset;
    std::size_t stride;

    // Byte (x / 8, y) is at RowStart(y) + ColumnOffset(x / 8).
    std::size_t RowStart(int y) const
    {
        const auto line = static_cast<std::size_t>(y);
        switch (order) {
        case TOrder::CellBytes: return offset + line / 8 * 8 * stride + line % 8;
        case TOrder::CellByte: return offset + line / 8 * stride;
        case TOrder::Sprites:
            return offset + line / kSpriteHeight * stride + kSpriteRowBytes * (line % kSpriteHeight);
        case TOrder::Lines: return offset + line * stride;
        }
        return offset;
    }
    std::size_t ColumnOffset(std::size_t column) const
    {
        constexpr std::size_t bytesAcrossSprite = kSpriteWidth / 8;
        switch (order) {
        case TOrder::CellBytes: return 8 * column;
        case TOrder::CellByte:
        case TOrder::Lines: return column;
        case TOrder::Sprites: return column / bytesAcrossSprite * kSpriteBytes + column % bytesAcrossSprite;
        }
        return 0;
    }
};

// A sprite layer and where its colour lies: one byte for each 24-pixel column of it, or one for all.
struct TLayer {
    TPlane sprites;
    std::size_t colours;
    bool colourPerColumn = true;
};

struct TFrameLayout {
    TPlane bitmap;
    TPlane colours;
    std::optional<TLayer> back;
    std::optional<TLayer> front;
};

struct TLayout {
    int width;
    int height;
    TFrameLayout first;
    TFrameLayout second;
};

constexpr int kHeight = 200;

constexpr std::size_t kShiSize = 15355;
constexpr std::size_t kShiUnpackedEnd = 15355;
constexpr std::size_t kEshSize = 20454;
constexpr std::size_t kEshUnpackedEnd = 20452;
constexpr std::size_t kIshSize = 30738;
constexpr std::size_t kPackedStart = 3;
constexpr std::size_t kRawMarker = 2;

TLayout Shi()
{
    constexpr std::size_t rowOfBoth = 8 * kSpriteBytes;
    constexpr TPlane screen{TOrder::CellByte, 15043, 12};
    const auto frame = [&](std::size_t bitmap, std::size_t sprites) {
        return TFrameLayout{{TOrder::CellBytes, bitmap, 12}, screen,
                            TLayer{{TOrder::Sprites, sprites + 4 * kSpriteBytes, rowOfBoth}, 15347},
                            TLayer{{TOrder::Sprites, sprites, rowOfBoth}, 15343}};
    };
    return {96, kHeight, frame(3, 4803), frame(2403, 9923)};
}

TLayout Esh()
{
    constexpr TPlane screen{TOrder::CellByte, 19843, 24};
    const auto frame = [&](std::size_t bitmap, std::size_t sprites) {
        return TFrameLayout{{TOrder::CellBytes, bitmap, 24}, screen,
                            TLayer{{TOrder::Sprites, sprites, 8 * kSpriteBytes}, 20443}, std::nullopt};
    };
    return {192, kHeight, frame(3, 9603), frame(4803, 14723)};
}

TLayout Ish()
{
    const auto frame = [](std::size_t block) {
        constexpr std::size_t spriteRow = 4 * kSpriteBytes;
        return TFrameLayout{{TOrder::CellBytes, block, 40}, {TOrder::CellByte, block + 13312, 0},
                            TLayer{{TOrder::Sprites, block + 8192, spriteRow}, block + 15360},
                            TLayer{{TOrder::Sprites, block + 10752, spriteRow}, block + 15364}};
    };
    return {96, kHeight, frame(2), frame(15370)};
}

// Both sif frames unpack into 8176 bytes, every part a row of 12 bytes for each of the 167 lines;
// the image holds frame 1, frame 2, then the file's four colour bytes.
constexpr std::size_t kSifFrameSize = 8176;
constexpr std::size_t kSifColours = 2 * kSifFrameSize;
constexpr std::size_t kSifImageSize = kSifColours + 4;
constexpr std::uint16_t kSifLengthBias = 37890;

TLayout Sif()
{
    const auto frame = [](std::size_t start, std::size_t colours) {
        constexpr std::size_t stride = 12;
        return TFrameLayout{{TOrder::Lines, start + 4096, stride}, {TOrder::Lines, start + 6144, stride},
                            TLayer{{TOrder::Lines, start + 2048, stride}, colours + 1, false},
                            TLayer{{TOrder::Lines, start, stride}, colours, false}};
    };
    return {96, 167, frame(0, kSifColours), frame(kSifFrameSize, kSifColours + 2)};
}

// The file as a memory image of file offsets, and whether it held all of it.
struct TImage {
    std::vector<std::uint8_t> bytes;
    bool complete;
};

// Raw when byte 2 is 0, else P-RLE packed from offset 3 up to unpackedEnd.
std::optional<TImage> RawOrPacked(std::span<const std::uint8_t> file, std::size_t rawSize, std::size_t unpackedEnd)
{
    if (ByteAt(file, kRawMarker) == 0) {
        if (file.size() > rawSize) return std::nullopt;
        return TImage{CopiedMemoryImage(file, rawSize), file.size() == rawSize};
    }
    const TUnpacked unpacked = UnpackPRle(file, kPackedStart, unpackedEnd - kPackedStart);
    std::vector<std::uint8_t> image(rawSize, 0);
    std::copy(unpacked.bytes.begin(), unpacked.bytes.end(), image.begin() + kPackedStart);
    return TImage{std::move(image), unpacked.complete};
}

// Two packed frames, each a word holding its packed length + 37890, then the packed bytes: the
// escape, then runs read from their end back. A frame cut short stays black (its runs cannot be
// placed without their end); bytes after the four colours make the file unrecognised.
std::optional<TImage> SifImage(std::span<const std::uint8_t> file)
{
    TImage image{std::vector<std::uint8_t>(kSifImageSize, 0), true};
    TByteReader reader(file);
    for (const std::size_t start : {std::size_t{0}, kSifFrameSize}) {
        const std::uint16_t word = reader.U16Le();
        if (reader.Overrun()) break;
        if (word < kSifLengthBias) return std::nullopt;
        const std::span<const std::uint8_t> packed = reader.Take(word - kSifLengthBias);
        if (reader.Overrun() || packed.empty()) {
            image.complete = false;
            break;
        }
        const TUnpacked frame = UnpackBackwardURle(packed, 1, packed.size(), packed[0], kSifFrameSize);
        std::copy(frame.bytes.begin(), frame.bytes.end(), image.bytes.begin() + static_cast<std::ptrdiff_t>(start));
        image.complete = image.complete && frame.complete;
    }
    const std::span<const std::uint8_t> colours = reader.Take(kSifImageSize - kSifColours);
    std::copy(colours.begin(), colours.end(), image.bytes.begin() + kSifColours);
    if (!reader.AtEnd()) return std::nullopt;
    image.complete = image.complete && !reader.Overrun();
    return image;
}

struct TReading {
    TLayout layout;
    TImage image;
};

std::optional<TReading> Read(std::span<const std::uint8_t> file, const std::string& extension)
{
    const auto with = [](TLayout layout, std::optional<TImage> image) -> std::optional<TReading> {
        if (!image) return std::nullopt;
        return TReading{layout, std::move(*image)};
    };
    if (extension == ".shi") return with(Shi(), RawOrPacked(file, kShiSize, kShiUnpackedEnd));
    if (extension == ".esh") return with(Esh(), RawOrPacked(file, kEshSize, kEshUnpackedEnd));
    if (extension == ".sif") return with(Sif(), SifImage(file));
    if (extension == ".ish" && file.size() <= kIshSize)
        return with(Ish(), TImage{CopiedMemoryImage(file, kIshSize), file.size() == kIshSize});
    return std::nullopt;
}

constexpr std::size_t kMaxColumns = kC64Width / 8;

// A plane's offset of every byte column, worked out once for all rows of a frame.
struct TPlaneColumns {
    TPlane plane;
    std::array<std::size_t, kMaxColumns> offsets{};

    explicit TPlaneColumns(const TPlane& of) : plane(of)
    {
        for (std::size_t column = 0; column < kMaxColumns; ++column) offsets[column] = plane.ColumnOffset(column);
    }
};

// A sprite layer's bytes, and the luminance rank of its colour in all eight bytes of a word for
// every byte column (a sprite column is 24 pixels: its three bytes share one colour).
struct TLayerColumns {
    TPlaneColumns sprites;
    std::array<std::uint64_t, kMaxColumns> ranks{};

    TLayerColumns(std::span<const std::uint8_t> image, const TLayer& layer) : sprites(layer.sprites)
    {
        for (std::size_t column = 0; column < kMaxColumns; ++column) {
            const std::size_t colour = layer.colourPerColumn ? column * 8 / kSpriteWidth : 0;
            ranks[column] = SpreadToEight(C64ToLuma[ByteAt(image, layer.colours + colour) & 15]);
        }
    }
};

struct TFrameColumns {
    TPlaneColumns bitmap;
    TPlaneColumns colours;
    std::optional<TLayerColumns> back;
    std::optional<TLayerColumns> front;

    TFrameColumns(std::span<const std::uint8_t> image, const TFrameLayout& frame)
        : bitmap(frame.bitmap), colours(frame.colours)
    {
        if (frame.back) back.emplace(image, *frame.back);
        if (frame.front) front.emplace(image, *frame.front);
    }
};

// The byte of a column of the row that starts at rowStart.
std::uint8_t ColumnByte(std::span<const std::uint8_t> image, const TPlaneColumns& plane, std::size_t rowStart,
                        std::size_t column)
{
    return ByteAt(image, rowStart + plane.offsets[column]);
}

// The sprite pixels of a layer over pixels, in the layer's colour; mask leaves out pixels the layer
// does not cover.
std::uint64_t OverLayer(std::span<const std::uint8_t> image, const TLayerColumns& layer, int y, std::size_t column,
                        std::uint64_t pixels, std::uint64_t mask)
{
    const std::uint64_t shown = HiresSetMask(ColumnByte(image, layer.sprites, layer.sprites.plane.RowStart(y), column)) & mask;
    return (pixels & ~shown) | (shown & layer.ranks[column]);
}

// Row y of a frame in luminance ranks, eight pixels from each bitmap byte: the bitmap's two colours,
// then the back sprites where the bitmap bit is clear, then the front sprites. Every layout is a
// whole number of bytes wide.
void DecodeRow(std::span<const std::uint8_t> image, const TFrameColumns& frame, int width, int y, std::uint8_t* ranks)
{
    const std::size_t bitmapRow = frame.bitmap.plane.RowStart(y);
    const std::size_t coloursRow = frame.colours.plane.RowStart(y);
    const auto columns = static_cast<std::size_t>(width / 8);
    for (std::size_t column = 0; column < columns; ++column) {
        const std::uint64_t set = HiresSetMask(ColumnByte(image, frame.bitmap, bitmapRow, column));
        const std::uint8_t screen = ColumnByte(image, frame.colours, coloursRow, column);
        std::uint64_t pixels =
            (set & SpreadToEight(C64ToLuma[screen >> 4])) | (~set & SpreadToEight(C64ToLuma[screen & 15]));
        if (frame.back) pixels = OverLayer(image, *frame.back, y, column, pixels, ~set);
        if (frame.front) pixels = OverLayer(image, *frame.front, y, column, pixels, ~std::uint64_t{0});
        StoreEightPixels(ranks + 8 * column, pixels);
    }
}

}  // namespace

void TSuperHiresInterlacePic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    const std::optional<TReading> reading = Read(bytes, ToLowerAscii(FileExtension()));
    if (!reading) {
        ShowUnrecognised();
        return;
    }
    if (!reading->image.complete) MarkTruncated();
    const TLayout& layout = reading->layout;
    const std::span<const std::uint8_t> image(reading->image.bytes);
    const TFrameColumns frames[] = {TFrameColumns(image, layout.first), TFrameColumns(image, layout.second)};
    MixRankRows(layout.width, layout.height, {}, m_indexMap, [&](int frame, int y, std::uint8_t* ranks) {
        DecodeRow(image, frames[frame], layout.width, y, ranks);
    });
    ShowIndexMap();
}

void RegisterSuperHiresInterlacePic(TPictureRegistry& registry)
{
    registry.Register<TSuperHiresInterlacePic>("esh", "Extend Super Hires Interlace Editor");
    registry.Register<TSuperHiresInterlacePic>("shi", "Super Hires Interlace Editor");
    registry.Register<TSuperHiresInterlacePic>("sif", "Super Hires Interlace FLI Editor");
}

}  // namespace velkar
