#pragma once

#include "formats/pc/PcPicture.h"

#include <cstdint>
#include <span>

namespace velkar {

// Truevision Targa: an 18-byte header (ID length, colour-map type, image type, colour map first
// entry, length and entry size, origin, width, height, pixel depth, descriptor with the origin
// bits), the image ID, the colour map, then the pixels, bottom-up unless descriptor bit 5 is set,
// right to left when bit 4 is. Types 1/9 colour-mapped, 2/10 true colour (15, 16, 24, 32 bits),
// 3/11 grey; 9 to 11 are run-length packed. Version 2.0 files end in a 26-byte footer
// "TRUEVISION-XFILE.\0", the only signature the format has.
TPcImage DecodeTga(std::span<const std::uint8_t> bytes);

// Only version 2.0 files can be recognised by content (their footer).
bool LooksLikeTga(std::span<const std::uint8_t> bytes);

}  // namespace velkar
