#pragma once

#include "core/TByteReader.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace velkar {

// The limit of UnpackEscapeRle is tested only before each token, so the last run may write up to
// 254 bytes past it; the memory image it returns always has this much room beyond the limit.
constexpr std::size_t kEscapeRleOverrun = 255;

// Escape-byte run-length unpacking of the FLI and interlace packers: from source[start] on, a byte
// equal to escape is followed by a count and a value (the value written count times, 0 writing
// nothing); any other byte stands for itself. Stops at the end of the source or when limit bytes
// are written (tested before each token). A count or value past the end of the source reads as 0.
// Returns a memory image of limit + kEscapeRleOverrun bytes, zero where nothing was written.
std::vector<std::uint8_t> UnpackEscapeRle(std::span<const std::uint8_t> source, std::size_t start,
                                          std::uint8_t escape, std::size_t limit);

// The same step by step, for files of several sections with an escape byte each (Loadstar): unpacks
// from reader into image from position written on, until limit is reached (tested before each
// token) or the reader ends, and returns the new position. image must hold limit + kEscapeRleOverrun
// bytes.
std::size_t UnpackEscapeRleInto(TByteReader& reader, std::uint8_t escape, std::span<std::uint8_t> image,
                                std::size_t written, std::size_t limit);

}  // namespace velkar
