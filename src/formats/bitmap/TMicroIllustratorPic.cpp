#include "formats/bitmap/TMicroIllustratorPic.h"

#include "core/TByteReader.h"
#include "core/TPictureRegistry.h"
#include "formats/packing/UnpackMicroIllustrator.h"

namespace velkar {
namespace {

constexpr std::size_t kHeaderSize = 22;
constexpr std::size_t kModeAt = 7;
constexpr std::size_t kBackgroundAt = 8;
constexpr TMulticolourLayout kLayouts[] = {{10022, 2022, 22, 1022, kBackgroundAt}};
static_assert(AllFit(kLayouts));

enum class TMode : std::uint8_t { Plain = 0, ByColumns = 1, ByRows = 2 };

// In column order, column c holds its even rows first, then its odd ones; returns where row r of
// column c is stored.
std::size_t ColumnOrderIndex(std::size_t column, std::size_t row, std::size_t rows)
{
    const std::size_t evenRows = (rows + 1) / 2;
    return column * rows + (row % 2 == 0 ? row / 2 : evenRows + row / 2);
}

// Puts a part stored column by column (rows entries per column, one byte each) into row order.
void ToRowOrder(std::span<std::uint8_t> part, std::size_t rows)
{
    const std::vector<std::uint8_t> stored(part.begin(), part.end());
    const std::size_t columns = part.size() / rows;
    for (std::size_t row = 0; row < rows; ++row)
        for (std::size_t column = 0; column < columns; ++column)
            part[row * columns + column] = stored[ColumnOrderIndex(column, row, rows)];
}

// The bitmap in row order is cells of 8 lines; by columns it is one byte per pixel line.
void BitmapToRowOrder(std::span<std::uint8_t> bitmap)
{
    std::vector<std::uint8_t> lines(bitmap.begin(), bitmap.end());
    ToRowOrder(lines, kC64Height);  // now line-major: line y, column c at 40 * y + c
    for (int y = 0; y < kC64Height; ++y)
        for (int column = 0; column < kCellColumns; ++column)
            bitmap[BitmapByteOf(8 * column, y)] = lines[static_cast<std::size_t>(kCellColumns * y + column)];
}

TDecodedBitmap DecodePacked(std::span<const std::uint8_t> file, TMode mode)
{
    const TMulticolourLayout& layout = kLayouts[0];
    std::vector<std::uint8_t> image = ZeroPaddedImage(file.first(std::min(file.size(), kHeaderSize)), layout.fileSize);
    TByteReader reader(file, kHeaderSize);
    const std::span<std::uint8_t> data = std::span(image).subspan(kHeaderSize);
    const bool complete = UnpackMicroIllustrator(reader, data) == data.size();
    if (mode == TMode::ByColumns) {
        ToRowOrder(std::span(image).subspan(layout.screen, kCellCount), kCellRows);
        ToRowOrder(std::span(image).subspan(layout.colour, kCellCount), kCellRows);
        BitmapToRowOrder(std::span(image).subspan(layout.bitmap, kBitmapSize));
    }
    return DecodeUnpacked(image, layout, complete);
}

}  // namespace

void TMicroIllustratorPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    TakeRawBytes(bytes);
    const auto mode = static_cast<TMode>(ByteAt(bytes, kModeAt));
    switch (mode) {
    case TMode::Plain: Show(DecodeLayoutFile<TMulticolourLayout>(bytes, kLayouts)); return;
    case TMode::ByColumns:
    case TMode::ByRows: Show(DecodePacked(bytes, mode)); return;
    }
    Show(TDecodedBitmap{.status = TLoadStatus::Unrecognised});
}

void RegisterMicroIllustratorPic(TPictureRegistry& registry)
{
    registry.Register<TMicroIllustratorPic>("mil", "Micro Illustrator");
}

}  // namespace velkar
