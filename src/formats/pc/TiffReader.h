#pragma once

#include "formats/pc/PcPicture.h"

#include <cstdint>
#include <span>

namespace velkar {

// The first directory of a TIFF (Intel "II*\0" or Motorola "MM\0*") through libtiff's RGBA
// interface: every photometric kind and compression libtiff reads, shown opaque.
TPcImage DecodeTiff(std::span<const std::uint8_t> bytes);

bool LooksLikeTiff(std::span<const std::uint8_t> bytes);

}  // namespace velkar
