#pragma once

// The two packers of Boogie Down Paint.
//
// Version 4, from offset 2: every token is a command. $FF, count, value writes count copies of
// value (count 0: 256); $FE, low, high copies the next low + 256 * high bytes as they are. Any other
// byte is not a command: the data are damaged (or not of this program) there.
//
// Version 5, from offset 12: two escape bytes of the file's own, at offsets 10 and 11. The first is
// followed by a count (0: 256) and a value, the second by a 16-bit count (low byte first) and a
// value; any other byte stands for itself.

#include "core/TByteReader.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace velkar {

struct TUnpackResult {
    std::size_t written = 0;  // bytes written from out's start
    bool invalid = false;     // stopped at a byte the scheme has no meaning for
};

// Both read from reader until out is full or the data end; a run or literal that does not fit is
// cut at out's end, a run cut by the end of the data writes nothing, a cut literal what is there.
TUnpackResult UnpackBoogieDown4(TByteReader& reader, std::span<std::uint8_t> out);
TUnpackResult UnpackBoogieDown5(TByteReader& reader, std::uint8_t shortEscape, std::uint8_t longEscape,
                                std::span<std::uint8_t> out);

}  // namespace velkar
