/*
 * Turns memory-dump files and unpacked memory images into 320 x 200 index maps. DecodeLayoutFile
 * picks a layout by file length, pads the file to that layout's size and passes it to the
 * multicolour or hires decoder. DecodeUnpacked enters at the decoder with an image already built.
 * Both decoders cut their parts out through PartAt, which checks the bounds.
 */
#include "formats/bitmap/BitmapLayout.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace velkar {
namespace {

template <std::size_t N>
std::span<const std::uint8_t, N> PartAt(std::span<const std::uint8_t> image, std::size_t offset)
{
    // Testing the offset first keeps the unsigned subtraction from wrapping round. A part may end
    // exactly with the image: offset 8194 with N = 1000 passes for 9194 bytes.
    if (offset > image.size() || image.size() - offset < N) throw std::logic_error("memory image too short for its layout");
    return image.subspan(offset).first<N>();
}

std::size_t SizeOf(const TMulticolourLayout& layout) { return layout.fileSize; }
std::size_t SizeOf(const THiresLayout& layout) { return layout.fileSize; }

// Overloading on the layout type lets the one DecodeLayoutFile template reach the right decoder.
TByteMap FromImage(std::span<const std::uint8_t> image, const TMulticolourLayout& layout)
{
    return MulticolourFromImage(image, layout);
}
TByteMap FromImage(std::span<const std::uint8_t> image, const THiresLayout& layout)
{
    return HiresFromImage(image, layout);
}

}  // namespace

// With sizes 9194 and 10003, a length of 10003 gives index 1 and Ok, 9000 gives index 0 and
// Truncated, and 9500 is unrecognised. The first of two equal sizes wins, and an empty list
// recognises nothing.
TLayoutChoice ChooseLayout(std::span<const std::size_t> fileSizes, std::size_t fileLength)
{
    const auto exact = std::find(fileSizes.begin(), fileSizes.end(), fileLength);
    if (exact != fileSizes.end()) return {static_cast<std::size_t>(exact - fileSizes.begin()), TLoadStatus::Ok};
    const auto shortest = std::min_element(fileSizes.begin(), fileSizes.end());
    if (shortest != fileSizes.end() && fileLength < *shortest)
        return {static_cast<std::size_t>(shortest - fileSizes.begin()), TLoadStatus::Truncated};
    return {};
}

std::vector<std::uint8_t> ZeroPaddedImage(std::span<const std::uint8_t> file, std::size_t size)
{
    std::vector<std::uint8_t> image(size, 0);
    std::copy_n(file.begin(), std::min(file.size(), size), image.begin());
    return image;
}

TByteMap MulticolourFromImage(std::span<const std::uint8_t> image, const TMulticolourLayout& layout)
{
    const std::uint8_t background = layout.background ? PartAt<1>(image, *layout.background)[0] : 0;
    return MulticolourIndexMap(PartAt<kBitmapSize>(image, layout.bitmap), PartAt<kCellCount>(image, layout.screen),
                               PartAt<kCellCount>(image, layout.colour), background);
}

TByteMap HiresFromImage(std::span<const std::uint8_t> image, const THiresLayout& layout)
{
    const auto bitmap = PartAt<kBitmapSize>(image, layout.bitmap);
    if (layout.screen) return HiresIndexMap(bitmap, PartAt<kCellCount>(image, *layout.screen));
    // Without screen RAM there are no cell colours, so the bitmap is drawn in the layout's two
    // fixed ones.
    TByteMap map(kC64Width, kC64Height);
    DrawCells(map, bitmap, layout.setBit);
    return map;
}

TByteMap HiresIndexMap(std::span<const std::uint8_t, kBitmapSize> bitmap,
                       std::span<const std::uint8_t, kCellCount> screenRam)
{
    TByteMap map(kC64Width, kC64Height);
    for (int y = 0; y < kC64Height; ++y) {
        std::uint8_t* row = map.ScanLine(y);
        for (int column = 0; column < kCellColumns; ++column) {
            const std::uint8_t screen = screenRam[CellOf(8 * column, y)];
            // The bit's value is the index, so the low nibble comes first. With screen byte 0x1E
            // and bitmap byte 0x80, the leftmost pixel gets colour 1 and the other seven get 14.
            const std::array<std::uint8_t, 2> colours{static_cast<std::uint8_t>(screen & 15),
                                                      static_cast<std::uint8_t>(screen >> 4)};
            const std::uint8_t byte = bitmap[BitmapByteOf(8 * column, y)];
            for (int bit = 0; bit < 8; ++bit) row[8 * column + bit] = colours[(byte >> (7 - bit)) & 1];
        }
    }
    return map;
}

// The image must have its full size even when complete is false, or PartAt throws; the unpackers
// ensure this by zero-filling. A partial picture is still returned, marked truncated.
TDecodedBitmap DecodeUnpacked(std::span<const std::uint8_t> image, const TMulticolourLayout& layout, bool complete)
{
    return {MulticolourFromImage(image, layout), complete ? TLoadStatus::Ok : TLoadStatus::Truncated};
}

template <class TLayout>
TDecodedBitmap DecodeLayoutFile(std::span<const std::uint8_t> file, std::span<const TLayout> layouts)
{
    std::vector<std::size_t> sizes;
    // The sizes keep the order of the layouts, so the chosen index is valid for both.
    for (const TLayout& layout : layouts) sizes.push_back(SizeOf(layout));
    const TLayoutChoice choice = ChooseLayout(sizes, file.size());
    TDecodedBitmap decoded;
    decoded.status = choice.status;
    // Must come before the lookup: an unrecognised choice carries index 0, which an empty table
    // does not have.
    if (choice.status == TLoadStatus::Unrecognised) return decoded;
    const TLayout& layout = layouts[choice.index];
    decoded.indexMap = FromImage(ZeroPaddedImage(file, layout.fileSize), layout);
    return decoded;
}

// The template is defined in this source file, so other sources can link only to the
// instantiations named here. A new layout type needs its own line, along with SizeOf and FromImage
// overloads.
template TDecodedBitmap DecodeLayoutFile(std::span<const std::uint8_t>, std::span<const TMulticolourLayout>);
template TDecodedBitmap DecodeLayoutFile(std::span<const std::uint8_t>, std::span<const THiresLayout>);

}  // namespace velkar
