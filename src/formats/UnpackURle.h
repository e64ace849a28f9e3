#pragma once

// U-RLE, the run-length scheme of several FLI and sprite editors: an escape byte is followed by a
// count and a value, the value written count times, a count of 0 meaning 256; any other byte stands
// for itself. Many of these programs pack from the end of the picture downwards, so the file is read
// from its last byte towards its start and a run appears in it as value, count, escape.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace velkar {

// What an unpacker made: exactly the size asked for, zero where nothing was written. complete is
// false when the packed data ended before the output was full (a truncated or damaged file).
struct TUnpacked {
    std::vector<std::uint8_t> bytes;
    bool complete = false;
};

// Forward U-RLE: reads source[start..) and fills size bytes from the first on. Stops when the output
// is full (a last run is cut there) or the source ends; a run cut by the end of the data writes
// nothing, and the output is then not complete.
TUnpacked UnpackURle(std::span<const std::uint8_t> source, std::size_t start, std::uint8_t escape, std::size_t size);

// Backward U-RLE: reads source[first..end) from end - 1 down to first and fills size bytes from the
// last one down. Stops as UnpackURle does; a run cut at first writes nothing.
TUnpacked UnpackBackwardURle(std::span<const std::uint8_t> source, std::size_t first, std::size_t end,
                             std::uint8_t escape, std::size_t size);

}  // namespace velkar
