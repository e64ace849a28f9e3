#pragma once

#include "formats/pc/PcPicture.h"

#include <cstdint>
#include <span>

namespace velkar {

// Paint Shop Pro pictures (file versions 3 to 6 and later, all numbers little-endian): the 32-byte
// signature "Paint Shop Pro Image File\n\x1a" padded with zeros, the major and minor version, then
// blocks, each led by "~BK\0", its 16-bit id and its 32-bit length (version 3 puts the length of
// its first chunk before that). Version 4 on lead every chunk inside a block with its 32-bit size.
// Read here: the general image attributes (block 0: width, height, compression 0 none, 1 RLE,
// 2 LZ77 = zlib, bit depth 1/4/8/24, greyscale flag), the palette (block 2) and the layer bank
// (block 3) with its raster layers (block 4: name, type, rectangle, opacity, visibility) and their
// channels (block 5: compressed and plain length, bitmap type 0 image or 1 transparency mask,
// channel type 0 index/grey, 1 red, 2 green, 3 blue). The visible raster layers are merged from
// the bottom one up, by their opacity and transparency masks, over black.
TPcImage DecodePsp(std::span<const std::uint8_t> bytes);

bool LooksLikePsp(std::span<const std::uint8_t> bytes);

}  // namespace velkar
