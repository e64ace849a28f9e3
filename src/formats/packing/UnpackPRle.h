#pragma once

// P-RLE, the run-length scheme of the super-hires interlace editors: a command byte below 128 is
// followed by that many literal bytes; a command of 128 or more writes the next byte (command - 128)
// times. A command of 0 or 128 writes nothing.

#include "formats/packing/UnpackURle.h"

namespace velkar {

// Reads source[start..) and fills size bytes from the first on; stops when the output is full (a
// last literal block or run is cut there) or at the end of the source (complete stays false).
TUnpacked UnpackPRle(std::span<const std::uint8_t> source, std::size_t start, std::size_t size);

}  // namespace velkar
