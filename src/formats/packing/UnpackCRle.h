#pragma once

// C-RLE, the run-length scheme of Pixel Perfect: an escape byte is followed by a count and a value,
// the value written count + 1 times; any other byte stands for itself.

#include "formats/packing/UnpackURle.h"

namespace velkar {

// Reads source[start..) and fills size bytes from the first on. Stops when the output is full (a
// last run is cut there) or the source ends. exact is set when the stream ends exactly where the
// output is full: Pixel Perfect files always do, and a file that does not is damaged.
struct TCRleResult {
    TUnpacked unpacked;
    bool exact = false;
};
TCRleResult UnpackCRle(std::span<const std::uint8_t> source, std::size_t start, std::uint8_t escape, std::size_t size);

}  // namespace velkar
