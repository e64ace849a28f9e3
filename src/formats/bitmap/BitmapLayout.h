#pragma once

// The plain C64 bitmap files of many paint programs are a memory dump: a load address, then the
// bitmap, the screen RAM, the colour RAM and a background byte at offsets of the program's own,
// the variant told apart by the file's length alone. A layout names those offsets for one length;
// a picture class lists its program's layouts and hands the file to the decoders here. Packed
// files are unpacked into a memory image of a layout's size first and decoded the same way.

#include "core/TByteMap.h"
#include "core/TGraphic.h"
#include "formats/C64Bitmap.h"
#include "formats/MonochromePlane.h"
#include "formats/MulticolourPicture.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace velkar {

// A multicolour file of fileSize bytes: 8000 bitmap bytes, 1000 screen RAM bytes and 1000 colour
// RAM bytes at their offsets, and the background colour's byte (none: black).
struct TMulticolourLayout {
    std::size_t fileSize;
    std::size_t bitmap;
    std::size_t screen;
    std::size_t colour;
    std::optional<std::size_t> background;
};

// A hires file of fileSize bytes: 8000 bitmap bytes, and 1000 screen RAM bytes whose high nibble
// colours the set bits and low nibble the clear ones. Without screen RAM the picture is black and
// white, a set bit showing setBit.
struct THiresLayout {
    std::size_t fileSize;
    std::size_t bitmap;
    std::optional<std::size_t> screen;
    TSetBitColour setBit = TSetBitColour::White;
};

// What several packed formats unpack into: a Koala Painter memory without its load address.
constexpr TMulticolourLayout kKoalaMemoryLayout{10001, 0, 8000, 9000, 10000};

// Whether every part of a layout lies inside its file: tables of layouts check this at compile time.
constexpr bool Fits(const TMulticolourLayout& layout)
{
    return layout.bitmap + kBitmapSize <= layout.fileSize && layout.screen + kCellCount <= layout.fileSize &&
           layout.colour + kCellCount <= layout.fileSize &&
           (!layout.background || *layout.background < layout.fileSize);
}
constexpr bool Fits(const THiresLayout& layout)
{
    return layout.bitmap + kBitmapSize <= layout.fileSize &&
           (!layout.screen || *layout.screen + kCellCount <= layout.fileSize);
}
template <class TLayout, std::size_t N>
constexpr bool AllFit(const TLayout (&layouts)[N])
{
    for (const TLayout& layout : layouts)
        if (!Fits(layout)) return false;
    return true;
}

// The layout a file of this length has: the one of exactly its length; for a file shorter than
// every layout, the shortest one (the file was cut); none for any other length.
struct TLayoutChoice {
    std::size_t index = 0;
    TLoadStatus status = TLoadStatus::Unrecognised;
};
TLayoutChoice ChooseLayout(std::span<const std::size_t> fileSizes, std::size_t fileLength);

// The file's bytes in a memory image of size bytes: zeros past the file's end, the file cut at size.
std::vector<std::uint8_t> ZeroPaddedImage(std::span<const std::uint8_t> file, std::size_t size);

// The 320 x 200 index maps of a memory image of layout.fileSize bytes or more.
TByteMap MulticolourFromImage(std::span<const std::uint8_t> image, const TMulticolourLayout& layout);
TByteMap HiresFromImage(std::span<const std::uint8_t> image, const THiresLayout& layout);

// The 320 x 200 index map of a hires bitmap: a set bit shows the high nibble of its cell's screen
// RAM byte, a clear bit the low nibble.
TByteMap HiresIndexMap(std::span<const std::uint8_t, kBitmapSize> bitmap,
                       std::span<const std::uint8_t, kCellCount> screenRam);

// A decoded picture and how the decoding went.
struct TDecodedBitmap {
    TByteMap indexMap{kC64Width, kC64Height};
    TLoadStatus status = TLoadStatus::Ok;
};

// An unpacked memory image of a multicolour layout; complete is false when the data ended early.
TDecodedBitmap DecodeUnpacked(std::span<const std::uint8_t> image, const TMulticolourLayout& layout, bool complete);

// A file of one of the layouts, chosen by its length (ChooseLayout); any other length decodes as
// all black, unrecognised.
template <class TLayout>
TDecodedBitmap DecodeLayoutFile(std::span<const std::uint8_t> file, std::span<const TLayout> layouts);

}  // namespace velkar
