#pragma once

#include "core/TBitmap32.h"

#include <cstdint>
#include <vector>

namespace velkar {

// A 24-bit Windows bitmap (v3 header, rows bottom-up, blue-green-red, rows padded to 4 bytes).
std::vector<std::uint8_t> EncodeBmp(const TBitmap32& picture);

}  // namespace velkar
