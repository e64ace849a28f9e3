#pragma once

// The interlaced logo editors: two multicolour character sets shown alternately, the characters in
// order 40 to a row, each pixel pair the mix of its two frames' colours. Both files are 4098 bytes:
// a load address (not checked), the second frame's 2048-byte character set at 2, the first frame's
// at 2050. Bit pair 00 shows the background, 01 and 10 the two shared multicolours, 11 the colour
// RAM's colour (0..7 in multicolour character mode). Read only.
//   ile  Interlaced Logo Editor, 320 x 48: characters 0..239; the four colours (background, the two
//        multicolours, the colour RAM) are kept in the last bytes, 4094..4097.
//   mle  Multi-Lace Editor, 320 x 56: all 256 characters, the last row holding 16 and background
//        after them; fixed colours black, brown, orange and green.
// The editors show frame 2 one pixel to the right; Move1 shifts it as for the other interlaced
// formats. A shorter file shows what it holds, flagged truncated; a longer one is not recognised.

#include "core/TPictureRegistry.h"
#include "formats/interlace/InterlaceHelpers.h"

namespace velkar {

class TCharsetInterlacePic : public TInterlacedPicture<TCharsetInterlacePic> {
public:
    static constexpr const char* kClassName = "TCharsetInterlacePic";

protected:
    // The extension decides the layout: loaded without a known name, a file is not recognised.
    void DecodeStream(std::span<const std::uint8_t> bytes) override;
};

void RegisterCharsetInterlacePic(TPictureRegistry& registry);

}  // namespace velkar
