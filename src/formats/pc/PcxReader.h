#pragma once

#include "formats/pc/PcPicture.h"

#include <cstdint>
#include <span>

namespace velkar {

// ZSoft Paintbrush: a 128-byte header (0x0A, version, encoding 1 = run-length, bits per pixel and
// plane, window xmin/ymin/xmax/ymax, the 16-colour palette at 16, planes at 65, bytes per plane
// line at 66), then the packed lines, each plane after the other; 256-colour files end in 0x0C and
// a 768-byte palette. 1 bit x 1 plane (black and white), 1 bit x 4 planes and 4 bits x 1 plane
// (16 colours), 8 bits x 1 plane (256 colours), 8 bits x 3 or 4 planes (true colour).
TPcImage DecodePcx(std::span<const std::uint8_t> bytes);

bool LooksLikePcx(std::span<const std::uint8_t> bytes);

}  // namespace velkar
