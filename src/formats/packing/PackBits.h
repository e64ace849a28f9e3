#pragma once

#include "core/TByteReader.h"

#include <cstdint>
#include <span>

namespace velkar {

// Unpacks one PackBits run-length stream (Macintosh, TIFF, Photoshop) into out: a control byte n
// of 0..127 is followed by n + 1 literal bytes, one of 129..255 by one byte repeated 257 - n times;
// 128 does nothing. Reads from reader until out is full or the data ends; false when it ended
// first (the rest of out is left as it was).
bool UnpackBits(TByteReader& reader, std::span<std::uint8_t> out);

}  // namespace velkar
