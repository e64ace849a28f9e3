#pragma once

// UIFLI-editor pictures (.uif): two UFLI frames shown alternately (TUfliPic.h), each pixel the mix
// of its two colours, 288 x 200. Read only. Files are always packed: a load address (not checked),
// the escape byte at 2, then U-RLE runs read from the file's end back to offset 3 (a run appears as
// value, count, escape; a count of 0 means 256), filling 32576 bytes from their end down:
//   0      frame 1: four screen banks (bank (y / 2) mod 4 serves line y)
//   4080   the colour of every sprite of both frames
//   4096   frame 1: sprites, 6 across and 10 down, X-expanded
//   8192   frame 1: bitmap
//   16384, 20480, 24576  frame 2: banks, sprites, bitmap
// A set bit shows the high nibble of its line's screen byte; a clear bit the sprite colour where a
// sprite pixel is set, otherwise the low nibble. Packed data that end early show what they hold, the
// rest black, flagged truncated. The frames are never shifted.

#include "core/TPictureRegistry.h"
#include "formats/interlace/InterlaceHelpers.h"

namespace velkar {

class TUifliPic : public TInterlacedPicture<TUifliPic> {
public:
    static constexpr const char* kClassName = "TUifliPic";

protected:
    void DecodeStream(std::span<const std::uint8_t> bytes) override;
};

void RegisterUifliPic(TPictureRegistry& registry);

}  // namespace velkar
