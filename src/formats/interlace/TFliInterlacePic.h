#pragma once

// Interlaced multicolour FLI pictures beyond Funpainter and Gunpaint: two FLI frames shown
// alternately, 320 x 200, each pixel the mix of its two colours. Read only. Offsets are file offsets
// (the load address at 0 and 1, not checked).
//
// Flash FLI (.ffl, .ffli), 26115 bytes, the byte at offset 2 is 'f'. One bitmap serves both frames,
// which differ in their colours only (so frame 2 is never shifted):
//   3      background colour of every line of frame 1 (one byte per line, 200 used)
//   259    colour RAM, shared
//   1283   screen RAM banks 0..7 of frame 1
//   9475   bitmap, shared
//   17667  screen RAM banks 0..7 of frame 2
//   25859  background colour of every line of frame 2
// Pixel Perfect (.pp, .ppp), 33602 bytes; a file whose bytes 2..4 are $10 $10 $10 is packed: the
// escape byte at 5, then C-RLE data from 6 that unpacks to offsets 2 .. 33601 and ends exactly there:
//   2      colour RAM, shared
//   1026   screen RAM banks 0..7 of frame 1
//   9218   bitmap of frame 1
//   17281  background colour, shared
//   17410  screen RAM banks 0..7 of frame 2
//   25602  bitmap of frame 2
// Pixel Perfect's frame 2 is shown one pixel to the left when Move1 is set, as Gunpaint's is.

#include "core/C64Colours.h"
#include "core/TPictureRegistry.h"
#include "formats/interlace/InterlaceHelpers.h"

#include <span>

namespace velkar {

class TFliInterlacePic : public TInterlacedPicture<TFliInterlacePic> {
public:
    // Holds no palette: the mixed-colour table is fixed.
    static constexpr const char* kClassName = "TFliInterlacePic";

protected:
    // The extension decides the layout: loaded without a known name, a file is not recognised.
    void DecodeStream(std::span<const std::uint8_t> bytes) override;
};

void RegisterFliInterlacePic(TPictureRegistry& registry);

}  // namespace velkar
