#pragma once

#include "formats/pc/PcPicture.h"

#include <cstdint>
#include <span>

namespace velkar {

// Netpbm pictures: "P1"/"P4" bitmaps (1 = black), "P2"/"P5" grey maps, "P3"/"P6" pixel maps; the
// header is the magic, width, height and (except for bitmaps) the maximum value, separated by white
// space, with "#" comments to the end of the line. P1 to P3 hold the samples as decimal text, P4 to
// P6 as bytes (two bytes, most significant first, when the maximum exceeds 255). The first picture
// of the file is read.
TPcImage DecodePnm(std::span<const std::uint8_t> bytes);

bool LooksLikePnm(std::span<const std::uint8_t> bytes);

}  // namespace velkar
