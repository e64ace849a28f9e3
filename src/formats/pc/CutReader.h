#pragma once

#include "formats/pc/PcPicture.h"

#include <array>
#include <cstdint>
#include <span>

namespace velkar {

// Dr. Halo pictures: width, height and a reserved word (16-bit little-endian), then one packed line
// per row: a 16-bit byte count, then packets of a control byte c (0 ends the line; bit 7 set: the
// next byte repeated c & 0x7F times; otherwise c literal bytes). The pixels are indices into the
// palette of the .pal file of the same name; without one they show as grey levels.
TPcImage DecodeCut(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> paletteFile);

// Dr. Halo palette files: a 40-byte header ("AH", version, size, file type, subtype, board, mode,
// the highest index at 12, the largest red, green and blue value at 14, 16, 18, the palette name at
// 20), then red, green, blue as 16-bit words per colour, in 512-byte blocks that an entry never
// crosses. The 256 colours scaled to 8 bits; entries the file lacks (or every entry, when the file
// is no palette file) are grey levels.
std::array<TColour32, 256> ReadHaloPalette(std::span<const std::uint8_t> paletteFile);

}  // namespace velkar
