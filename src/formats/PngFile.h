#pragma once

#include "core/TBitmap32.h"

#include <cstdint>
#include <vector>

namespace velkar {

// An 8-bit RGB PNG of the picture (alpha dropped: every picture the program shows is opaque).
std::vector<std::uint8_t> EncodePng(const TBitmap32& picture);

}  // namespace velkar
