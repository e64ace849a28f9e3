#pragma once

// The super-hires interlace editors: two frames shown alternately, each a hires bitmap (a set bit
// shows the high nibble of its colour byte, a clear bit the low nibble) with layers of hires sprites
// over it, 24 x 21 pixels each, 64 bytes apart in memory (sif keeps them as planes of bits). A front
// layer covers everything; a back layer has the VIC-II's background priority, so it shows only
// where the bitmap's bit is clear; a single layer is a back one. Each pixel is the mix of its two
// frames' colours. Read only; offsets are file offsets (the load address at 0 and 1, not checked).
//   shi  Super Hires Interlace Editor, 96 x 200: bitmaps 3 and 2403 (12 cells to a row); per frame
//        two layers of 4 x 10 sprites, a row of 4 front sprites then a row of 4 back ones (512 bytes
//        a row of both): frame 1 front 4803, back 5059; frame 2 front 9923, back 10179. One screen
//        RAM for both frames at 15043 (12 to a row); a colour for each 24-pixel column of sprites at
//        15343 (front) and 15347 (back).
//   esh  Extend Super Hires Interlace Editor, 192 x 200: bitmaps 3 and 4803 (24 cells to a row);
//        one layer of 8 x 10 sprites per frame at 9603 and 14723; one screen RAM at 19843 (24 to a
//        row); a colour for each 24-pixel column at 20443.
//   ish  Interlace-Super-Hires Painter, 30738 bytes (read through TImageSystemPic, which keeps the
//        extension): two blocks of 15368 bytes at 2 and 15370, each a bitmap of 40 cells to a row, a
//        back and a front layer of 4 x 10 sprites at +8192 and +10752 covering the picture's 96 x 200,
//        one colour byte for each character column at +13312, sprite colours for each 24-pixel column
//        at +15360 (back) and +15364 (front).
//   sif  Super Hires Interlace FLI Editor, 96 x 167: no load address; two packed frames, each a
//        little-endian word holding its packed length + 37890, then the packed bytes: an escape
//        byte, then runs read from their end back (value, count, escape; a count of 0 means 256)
//        filling 8176 bytes from their end down. Every part has 12 bytes for each line: front
//        sprites 0, back sprites 2048 (planes of bits, not sprite blocks), bitmap 4096, a colour
//        byte for each cell and line at 6144. The file ends with four colour bytes: frame 1's front
//        and back layer, frame 2's front and back layer. A frame cut short stays black, flagged
//        truncated; anything after the colours makes the file unrecognised.
// A shi or esh file whose byte 2 is 0 is raw, 15355 or 20454 bytes; otherwise it is P-RLE packed from
// offset 3 into the same offsets, 3..15354 or 3..20451. A raw file longer than its layout is not
// recognised (black); a short raw file or packed data that end early show what they hold, the rest
// black, flagged truncated. The frames are never shifted.

#include "core/TPictureRegistry.h"
#include "formats/interlace/InterlaceHelpers.h"

namespace velkar {

class TSuperHiresInterlacePic : public TInterlacedPicture<TSuperHiresInterlacePic> {
public:
    static constexpr const char* kClassName = "TSuperHiresInterlacePic";

protected:
    // The extension decides the layout: loaded without a known name, a file is not recognised.
    void DecodeStream(std::span<const std::uint8_t> bytes) override;
};

void RegisterSuperHiresInterlacePic(TPictureRegistry& registry);

}  // namespace velkar
