#pragma once

// The packer of Micro Illustrator: a command byte b below 128 is followed by one value written b
// times; b of 128 or more is followed by b - 128 bytes copied as they are. A command whose count
// (b, or b - 128) is 0 takes its count from the next two bytes instead, high byte first.

#include "core/TByteReader.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace velkar {

// Reads from reader until out is full or the data end; a run or literal that does not fit is cut at
// out's end, a run cut by the end of the data writes nothing, a cut literal what is there. Returns the count of bytes written from out's start.
std::size_t UnpackMicroIllustrator(TByteReader& reader, std::span<std::uint8_t> out);

}  // namespace velkar
