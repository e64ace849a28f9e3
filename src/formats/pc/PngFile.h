#pragma once

#include "core/TBitmap32.h"
#include "formats/pc/PcPicture.h"

#include <cstdint>
#include <span>
#include <vector>

namespace velkar {

// How hard the encoder packs: Smallest for files the user keeps, Fastest for throw-away files
// made in bulk (the file manager's thumbnails), where the time counts and not the size.
enum class TPngPacking { Smallest, Fastest };

// An 8-bit RGB PNG of the picture (alpha dropped: every picture the program shows is opaque).
std::vector<std::uint8_t> EncodePng(const TBitmap32& picture, TPngPacking packing = TPngPacking::Smallest);

// Any PNG (every colour type and depth, interlaced or not) through libpng, shown opaque: the alpha
// channel is dropped. A file that ends inside the pixel data gives the rows that decoded.
TPcImage DecodePng(std::span<const std::uint8_t> bytes);

bool LooksLikePng(std::span<const std::uint8_t> bytes);

}  // namespace velkar
