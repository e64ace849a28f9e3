#pragma once

// V-RLE, the run-length scheme of the Vertical Hires Interlace Editor: the command 0 n is followed
// by n literal bytes, the command 1 n v writes n copies of v; a count n of 0 means 256. Any other
// command is an error: the file is damaged and unpacking stops there.

#include "formats/packing/UnpackURle.h"

namespace velkar {

// Reads source[start..) and fills size bytes from the first on; stops when the output is full (a
// last run is cut there), at the end of the source or at a bad command (complete stays false).
TUnpacked UnpackVRle(std::span<const std::uint8_t> source, std::size_t start, std::size_t size);

}  // namespace velkar
