#include "formats/sprites/TSuperHiresPic.h"

#include "core/TByteReader.h"
#include "core/TPictureRegistry.h"
#include "formats/CharacterCells.h"
#include "formats/interlace/InterlaceHelpers.h"
#include "formats/packing/UnpackEscapeRuns.h"
#include "formats/packing/UnpackURle.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

namespace velkar {
namespace {

constexpr int kSpriteWidth = 24;
constexpr int kSpriteHeight = 21;
constexpr std::size_t kSpriteRowBytes = kSpriteShape.bytesPerRow;

// The VIC-II's 16 KB bank in the plain FLI files: from file offset 2, eight 1 KB screens, the one of
// line y being screen y % 8, each ending in its eight sprite pointers.
constexpr std::size_t kVicBankStart = 2;
constexpr std::size_t kScreenSize = 1024;
constexpr std::size_t kSpritePointers = 1016;

// How the bytes of a plane are ordered. Byte (column c, line y), from the plane's offset:
//   Cells    C64 bitmap cells: (y / 8) * stride + 8 * c + y % 8
//   Screen   one byte per cell: (y / 8) * stride + c
//   Lines    one row of bytes per line: y * stride + c
//   Columns  one column of bytes per 8 pixels: c * stride + y
//   Banks    FLI: one byte per cell of the line's screen: (y % 8) * 1024 + (y / 8) * stride + c
enum class TByteOrder : std::uint8_t { Cells, Screen, Lines, Columns, Banks };

struct TPlane {
    std::size_t offset;
    TByteOrder order;
    std::size_t stride;

    std::size_t ByteIndex(int column, int y) const
    {
        const auto c = static_cast<std::size_t>(column);
        const auto line = static_cast<std::size_t>(y);
        switch (order) {
        case TByteOrder::Cells: return offset + line / 8 * stride + 8 * c + line % 8;
        case TByteOrder::Screen: return offset + line / 8 * stride + c;
        case TByteOrder::Lines: return offset + line * stride + c;
        case TByteOrder::Columns: return offset + c * stride + line;
        case TByteOrder::Banks: return offset + line % 8 * kScreenSize + line / 8 * stride + c;
        }
        return offset;
    }
    std::uint8_t Byte(std::span<const std::uint8_t> image, int x, int y) const
    {
        return ByteAt(image, ByteIndex(x / 8, y));
    }
};

// Where a layer's sprites lie: either 64-byte sprites, across to a row, each row of sprites rowStride
// bytes from the previous one; or a plane of bits (grid.across 0); or sprites the VIC-II fetches
// line by line.
struct TSpriteGrid {
    int across = 0;
    int down = 0;
    std::size_t rowStride = 0;
};

// Hardware sprites first .. first + across - 1 side by side, repeated every 21 lines down the
// picture: line y shows row y % 21 of the 64-byte block that screen y % 8's pointer names.
struct TPointerSprites {
    int first = 0;
    int across = 0;
};

struct TSpriteLayer {
    std::size_t offset = 0;
    TSpriteGrid grid{};
    std::optional<TPlane> plane{};
    std::optional<TPointerSprites> pointers{};
    int left = 0;
    int top = 0;
    // The colour of each 24-pixel column of sprites, one byte each from colour on (the last one for
    // every further column), the nibble at colourShift.
    std::size_t colour = 0;
    int colourCount = 1;
    int colourShift = 0;
};

struct TSuperHiresLayout {
    int width;
    int height;
    TPlane bitmap;
    TPlane colours;
    std::optional<TSpriteLayer> back;
    std::optional<TSpriteLayer> front;
};

std::uint8_t PointerSpriteByte(std::span<const std::uint8_t> image, int sprite, int y, int byte)
{
    const auto line = static_cast<std::size_t>(y);
    const std::size_t screen = kVicBankStart + line % 8 * kScreenSize;
    const std::uint8_t pointer = ByteAt(image, screen + kSpritePointers + static_cast<std::size_t>(sprite));
    return ByteAt(image, kVicBankStart + pointer * kSpriteStride + 3 * (line % kSpriteHeight) +
                             static_cast<std::size_t>(byte));
}

// The eight pixels of a byte as one value per pixel, 1 where its bit is set; width cuts them short.
void ByteBits(std::uint8_t byte, std::uint8_t* out, int width)
{
    if (width >= 8) {
        StoreEightPixels(out, HiresSetMask(byte) & SpreadToEight(1));
        return;
    }
    for (int bit = 0; bit < width; ++bit) out[bit] = static_cast<std::uint8_t>((byte >> (7 - bit)) & 1);
}

// Row y of a plane as one value per pixel: 1 where its bit is set.
void PlaneRowBits(std::span<const std::uint8_t> image, const TPlane& plane, int y, std::span<std::uint8_t> bits)
{
    const int width = static_cast<int>(bits.size());
    for (int x = 0; x < width; x += 8) ByteBits(plane.Byte(image, x, y), bits.data() + x, width - x);
}

TByteMap PointerSpriteBits(std::span<const std::uint8_t> image, TPointerSprites sprites, int height)
{
    TByteMap bits(sprites.across * kSpriteWidth, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < bits.Width(); x += 8) {
            const std::uint8_t byte = PointerSpriteByte(image, sprites.first + x / kSpriteWidth, y, x % kSpriteWidth / 8);
            ByteBits(byte, bits.ScanLine(y) + x, bits.Width() - x);
        }
    }
    return bits;
}

// The layer's set pixels as 1s, in its own coordinates.
TByteMap SpriteBits(std::span<const std::uint8_t> image, const TSpriteLayer& layer, int width, int height)
{
    if (layer.pointers) return PointerSpriteBits(image, *layer.pointers, height);
    if (layer.plane) {
        TByteMap bits(width, height);
        for (int y = 0; y < height; ++y)
            PlaneRowBits(image, *layer.plane, y, std::span(bits.ScanLine(y), static_cast<std::size_t>(width)));
        return bits;
    }
    const TSpriteGrid& grid = layer.grid;
    TByteMap bits(grid.across * kSpriteWidth, grid.down * kSpriteHeight);
    for (int row = 0; row < grid.down; ++row) {
        for (int column = 0; column < grid.across; ++column) {
            const std::size_t start = layer.offset + static_cast<std::size_t>(row) * grid.rowStride +
                                      static_cast<std::size_t>(column) * kSpriteStride;
            for (int line = 0; line < kSpriteHeight; ++line) {
                std::uint8_t* out = bits.ScanLine(row * kSpriteHeight + line) + column * kSpriteWidth;
                for (std::size_t byte = 0; byte < kSpriteRowBytes; ++byte)
                    ByteBits(ByteAt(image, start + kSpriteRowBytes * static_cast<std::size_t>(line) + byte),
                             out + 8 * byte, 8);
            }
        }
    }
    return bits;
}

// The colour of every pixel column of a layer's own width: one per 24-pixel column of sprites.
std::vector<std::uint8_t> LayerColours(std::span<const std::uint8_t> image, const TSpriteLayer& layer, int width)
{
    std::vector<std::uint8_t> colours(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) {
        const int column = std::min(x / kSpriteWidth, layer.colourCount - 1);
        const std::uint8_t byte = ByteAt(image, layer.colour + static_cast<std::size_t>(column));
        colours[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>((byte >> layer.colourShift) & 0x0F);
    }
    return colours;
}

// Eight bytes from and to memory as one word, pixel 0 in the low byte.
std::uint64_t LoadEight(const std::uint8_t* in)
{
    std::uint64_t word = 0;
    std::memcpy(&word, in, sizeof word);
    return word;
}

void DrawLayer(TByteMap& map, std::span<const std::uint8_t> image, const TSuperHiresLayout& layout,
               const TSpriteLayer& layer, bool behindBitmap)
{
    const TByteMap bits = SpriteBits(image, layer, layout.width, layout.height);
    const std::vector<std::uint8_t> colours = LayerColours(image, layer, bits.Width());
    std::vector<std::uint8_t> bitmapBits(static_cast<std::size_t>(map.Width()), 0);
    for (int y = 0; y < bits.Height(); ++y) {
        const int mapY = y + layer.top;
        if (mapY >= map.Height()) break;
        if (behindBitmap) PlaneRowBits(image, layout.bitmap, mapY, bitmapBits);
        const std::uint8_t* spriteRow = bits.ScanLine(y);
        std::uint8_t* mapRow = map.ScanLine(mapY) + layer.left;
        const std::uint8_t* bitmapRow = bitmapBits.data() + layer.left;
        const int width = std::min(bits.Width(), map.Width() - layer.left);
        // Eight pixels a step, without branches: sprite bits follow the picture, not a pattern the
        // processor could guess. Both bit rows hold 0 or 1 per pixel: a sprite bit over a clear
        // bitmap bit, times 0xFF, marks a pixel the layer shows.
        int x = 0;
        for (; x + 8 <= width; x += 8) {
            const std::uint64_t shown = (LoadEight(spriteRow + x) & ~LoadEight(bitmapRow + x)) * 0xFF;
            StoreEightPixels(mapRow + x, (LoadEight(mapRow + x) & ~shown) | (LoadEight(colours.data() + x) & shown));
        }
        for (; x < width; ++x)
            if (spriteRow[x] != 0 && bitmapRow[x] == 0) mapRow[x] = colours[static_cast<std::size_t>(x)];
    }
}

TByteMap Render(std::span<const std::uint8_t> image, const TSuperHiresLayout& layout)
{
    TByteMap map(layout.width, layout.height);
    for (int y = 0; y < layout.height; ++y) {
        std::uint8_t* row = map.ScanLine(y);
        for (int x = 0; x < layout.width; x += 8) {
            const std::uint8_t colours = layout.colours.Byte(image, x, y);
            const std::uint64_t set = HiresSetMask(layout.bitmap.Byte(image, x, y));
            const std::uint64_t pixels = (set & SpreadToEight(colours >> 4)) | (~set & SpreadToEight(colours & 0x0F));
            std::memcpy(row + x, &pixels, static_cast<std::size_t>(std::min(8, layout.width - x)));
        }
    }
    if (layout.back) DrawLayer(map, image, layout, *layout.back, true);
    if (layout.front) DrawLayer(map, image, layout, *layout.front, false);
    return map;
}

TSpriteLayer GridLayer(std::size_t offset, TSpriteGrid grid, std::size_t colour, int colourCount = 1)
{
    return {.offset = offset, .grid = grid, .colour = colour, .colourCount = colourCount};
}

TSpriteLayer PointerLayer(TPointerSprites sprites, std::size_t colour)
{
    return {.pointers = sprites, .colour = colour};
}

TSpriteLayer PlaneLayer(TPlane plane, std::size_t colour, int colourCount = 1, int colourShift = 0)
{
    return {.plane = plane, .colour = colour, .colourCount = colourCount, .colourShift = colourShift};
}

constexpr std::size_t kSh1Sh2RawSize = 14770;
constexpr std::size_t kSh1PackedSize = 6304;
constexpr std::size_t kSh2PackedSize = 8576;
constexpr std::size_t kSheSize = 3250;
constexpr std::size_t kShe2Size = 8642;
constexpr std::size_t kShsSize = 14338;
constexpr std::size_t kShfRawSize = 15874;
constexpr std::size_t kShfPackedSize = 8170;
constexpr std::size_t kShxRawSize = 15362;
constexpr std::size_t kShxPackedSize = 9168;
constexpr std::size_t kShortestPacked = 6;

TSuperHiresLayout Sh1Raw()
{
    constexpr TSpriteGrid grid{4, 8, 4 * kSpriteStride};
    return {96, 168, {6690, TByteOrder::Cells, 320}, {448, TByteOrder::Screen, 40}, GridLayer(2482, grid, 426),
            GridLayer(4530, grid, 430)};
}

TSuperHiresLayout Sh1Packed()
{
    return {96,
            168,
            {0, TByteOrder::Cells, 96},
            {6048, TByteOrder::Screen, 12},
            PlaneLayer({2016, TByteOrder::Columns, 168}, 6300, 1, 0),
            PlaneLayer({4032, TByteOrder::Columns, 168}, 6300, 1, 4)};
}

TSuperHiresLayout Sh2Raw()
{
    return {192, 168, {6642, TByteOrder::Cells, 320}, {442, TByteOrder::Screen, 40},
            GridLayer(2482, {8, 8, 8 * kSpriteStride}, 426, 8), std::nullopt};
}

TSuperHiresLayout Sh2Packed()
{
    return {192, 168, {0, TByteOrder::Cells, 192}, {8064, TByteOrder::Screen, 24},
            PlaneLayer({4032, TByteOrder::Columns, 168}, 8568, 8), std::nullopt};
}

TSuperHiresLayout She()
{
    constexpr TSpriteGrid grid{4, 4, 8 * kSpriteStride};
    return {96, 88, {2, TByteOrder::Cells, 96}, {1058, TByteOrder::Screen, 12}, GridLayer(1190, grid, 3238),
            GridLayer(1446, grid, 3239)};
}

TSuperHiresLayout She2()
{
    TSpriteLayer sprites = GridLayer(4034, {8, 8, 8 * kSpriteStride}, 8634, 8);
    sprites.top = 1;
    return {192, 168, {2, TByteOrder::Cells, 192}, {8130, TByteOrder::Screen, 24}, sprites, std::nullopt};
}

TSuperHiresLayout Shs()
{
    constexpr TSpriteGrid grid{4, 8, 4 * kSpriteStride};
    TSpriteLayer back = GridLayer(8194, grid, 8002, 4);
    TSpriteLayer front = GridLayer(10242, grid, 8006, 4);
    for (TSpriteLayer* layer : {&back, &front}) {
        layer->left = 16;
        layer->top = 17;
    }
    return {320, 200, {2, TByteOrder::Cells, 320}, {13314, TByteOrder::Screen, 40}, back, front};
}

// The plain FLI files show columns from the 14th (shf) or 11th (shx) of the screen on.
TSuperHiresLayout ShfRaw()
{
    return {208, 167, {8306, TByteOrder::Cells, 320}, {16, TByteOrder::Banks, 40}, PointerLayer({4, 4}, 1003),
            PointerLayer({0, 4}, 1002)};
}

TSuperHiresLayout ShxRaw()
{
    return {144, 168, {8282, TByteOrder::Cells, 320}, {13, TByteOrder::Banks, 40}, PointerLayer({0, 6}, 1003),
            std::nullopt};
}

TSuperHiresLayout ShfPacked()
{
    return {96,
            167,
            {4096, TByteOrder::Lines, 12},
            {6144, TByteOrder::Lines, 12},
            PlaneLayer({2048, TByteOrder::Lines, 12}, 8168),
            PlaneLayer({0, TByteOrder::Lines, 12}, 8168)};
}

TSuperHiresLayout ShxPacked()
{
    return {144, 168, {3072, TByteOrder::Lines, 18}, {6144, TByteOrder::Lines, 18},
            PlaneLayer({0, TByteOrder::Lines, 18}, 3025), std::nullopt};
}

struct TSuperHiresImage {
    std::vector<std::uint8_t> bytes;
    TSuperHiresLayout layout;
    bool complete = true;
};

// sh1 and sh2 packing: no load address, the escape at 0, then escape, count, value runs.
TSuperHiresImage UnpackFromEditor(std::span<const std::uint8_t> file, std::size_t size, TSuperHiresLayout layout)
{
    std::vector<std::uint8_t> bytes(size, 0);
    TByteReader reader(file, 1);
    const TEscapeRuns rule{ByteAt(file, 0), TRunOrder::CountThenValue, TZeroCount::Nothing};
    const bool complete = UnpackEscapeRuns(reader, rule, bytes) == size;
    return {std::move(bytes), layout, complete};
}

TSuperHiresImage Unpacked(TUnpacked unpacked, TSuperHiresLayout layout)
{
    return {std::move(unpacked.bytes), layout, unpacked.complete};
}

std::optional<TSuperHiresImage> ReadImage(std::span<const std::uint8_t> file, const std::string& extension)
{
    const auto plain = [&](TSuperHiresLayout layout) {
        return TSuperHiresImage{std::vector<std::uint8_t>(file.begin(), file.end()), layout};
    };
    if (file.empty()) return std::nullopt;
    if (extension == ".sh1")
        return file.size() == kSh1Sh2RawSize ? plain(Sh1Raw()) : UnpackFromEditor(file, kSh1PackedSize, Sh1Packed());
    if (extension == ".sh2")
        return file.size() == kSh1Sh2RawSize ? plain(Sh2Raw()) : UnpackFromEditor(file, kSh2PackedSize, Sh2Packed());
    if (extension == ".she" && file.size() == kSheSize) return plain(She());
    if (extension == ".she" && file.size() == kShe2Size) return plain(She2());
    if (extension == ".shs" && file.size() == kShsSize) return plain(Shs());
    if (extension == ".shf" && file.size() == kShfRawSize) return plain(ShfRaw());
    if (extension == ".shx" && file.size() == kShxRawSize) return plain(ShxRaw());
    if (file.size() < kShortestPacked) return std::nullopt;
    if (extension == ".shf")
        return Unpacked(UnpackURle(file, 3, file[2], kShfPackedSize), ShfPacked());
    if (extension == ".shx")
        return Unpacked(UnpackBackwardURle(file, 2, file.size() - 1, file.back(), kShxPackedSize), ShxPacked());
    return std::nullopt;
}

}  // namespace

void TSuperHiresPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    const auto image = ReadImage(bytes, FileExtension());
    if (!image) {
        MarkUnrecognised();
        ShowNothing();
        return;
    }
    if (!image->complete) MarkTruncated();
    m_indexMap = Render(image->bytes, image->layout);
    ShowIndexMap();
}

void RegisterSuperHiresPic(TPictureRegistry& registry)
{
    registry.Register<TSuperHiresPic>("sh1", "Super-hires Editor I");
    registry.Register<TSuperHiresPic>("sh2", "Super-hires Editor II");
    registry.Register<TSuperHiresPic>("she", "Super Hires Editor");
    registry.Register<TSuperHiresPic>("shf", "Super Hires FLI Editor");
    registry.Register<TSuperHiresPic>("shs", "Super Hires Studio");
    registry.Register<TSuperHiresPic>("shx", "SHF-XL Edit");
}

}  // namespace velkar
