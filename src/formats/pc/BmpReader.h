#pragma once

#include "formats/pc/PcPicture.h"

#include <cstdint>
#include <span>

namespace velkar {

// Windows and OS/2 bitmaps: "BM", the 14-byte file header (file size, pixel offset at 10), then an
// info header of 12 (OS/2 1.x), 40 (v3), 52/56 (v3 with masks), 108 (v4) or 124 (v5) bytes, the
// palette and the rows, bottom-up unless the height is negative. 1, 4, 8, 16, 24 and 32 bits per
// pixel; RLE8, RLE4 and bit fields. Alpha is ignored: every picture is shown opaque.
TPcImage DecodeBmp(std::span<const std::uint8_t> bytes);

bool LooksLikeBmp(std::span<const std::uint8_t> bytes);

}  // namespace velkar
