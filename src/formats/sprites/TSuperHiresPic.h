#pragma once

// The "super hires" editors: a hires bitmap (a set bit shows the high nibble of its colour byte, a
// clear bit the low nibble) with one or two layers of hires sprites over it, 24 x 21 pixels each, to
// give a cell more than two colours. A front layer covers everything; a back layer has the VIC-II's
// background priority, so it shows only where the bitmap's bit is clear. Where a file has a single
// layer it is the back one (it lies where the two-layer files keep their back layer).
//   sh1  Super-hires Editor I, 96 x 168, two layers of 4 x 8 sprites.
//        14770 bytes: screen RAM 448 (40 to a row), bitmap 6690 (C64 rows of 320 bytes), back sprites
//        2482, front sprites 4530 (4 to a row, 64 bytes each), colours 426 (back) and 430 (front).
//        Any other length is packed, without load address: byte 0 is the escape, then escape, count,
//        value runs (0 writes nothing) unpack into 6304 bytes: bitmap 0 (12 cells to a row), back
//        sprites 2016 and front 4032 (byte columns of 168 lines), screen RAM 6048 (12 to a row), and
//        at 6300 the front colour in the high nibble, the back one in the low.
//   sh2  Super-hires Editor II, 192 x 168, one layer of 8 x 8 sprites, a colour for each 24-pixel
//        column. 14770 bytes: screen RAM 442, bitmap 6642, sprites 2482 (8 to a row), colours 426.
//        Packed as sh1 into 8576 bytes: bitmap 0 (24 cells to a row), sprites 4032 (byte columns),
//        screen RAM 8064 (24 to a row), colours 8568.
//   she  Super Hires Editor, 3250 bytes: 96 x 88, bitmap 2 (12 cells to a row), screen RAM 1058,
//        two layers of 4 x 4 sprites covering lines 0-83, each row of sprites 512 bytes: back 1190,
//        front 1446; colours 3238 (back) and 3239 (front).
//        Super Hires Editor 2, 8642 bytes: 192 x 168, bitmap 2 (24 cells to a row), one layer of 8 x 8
//        sprites at 4034 starting one line down, screen RAM 8130 (24 to a row), colours 8634.
//   shs  Super Hires Studio, 14338 bytes: a whole 320 x 200 bitmap at 2 with screen RAM at 13314, and
//        two layers of 4 x 8 sprites at pixel 16, line 17: back 8194, front 10242, colours for each
//        24-pixel column at 8002 (back) and 8006 (front).
//   shf  Super Hires FLI Editor. Plain, 15874 bytes: a VIC-II bank from offset 2 (its first 15872
//        bytes), hires FLI from screen column 14 (pixel 112) on, 208 x 167: eight screens at 2 + 1024 n
//        (line y takes its colours from screen y % 8, the picture's first cell at 16), the bitmap at
//        8194 (the picture's first cell at 8306). Two layers of four sprites, 96 pixels from the
//        picture's left edge, repeated every 21 lines: the front one sprites 0-3, colour at 1002, the
//        back one sprites 4-7, colour at 1003. As on the C64, line y shows row y % 21 of the block
//        that sprite's pointer in screen y % 8 names, so the editor's fixed pointers give every line
//        sprite data of its own.
//        Any other length of at least 6 bytes is packed: load address, escape byte at 2, escape,
//        count, value runs (0 writes 256) from 3 into 8170 bytes, every part 12 bytes to a line, 167
//        lines: front sprites 0, back sprites 2048, bitmap 4096, a colour byte per cell and line at
//        6144; the colour of both layers at 8168. 96 x 167.
//   shx  SHF-XL Edit. Plain, 15362 bytes: as shf, from screen column 11 (pixel 88) on, 144 x 168: the
//        picture's first cell at 13 in the screens and at 8282 in the bitmap; one layer of six
//        sprites (0-5) across the whole width, fetched line by line as in shf, colour at 1003.
//        Any other length of at least 6 bytes is packed: the same runs read from the end
//        backwards, the escape being the last byte, into 9168 bytes, 18 bytes to a line, 168 lines:
//        sprites 0, their colour 3025, bitmap 3072, a colour byte per cell and line at 6144.
// Files of no listed length are not recognised; a packed file whose data end early shows what it holds, flagged truncated. Nothing is written back.

#include "formats/TRawBytesPic.h"

namespace velkar {

class TPictureRegistry;

class TSuperHiresPic : public TRawBytesPicOf<TSuperHiresPic, 0, 0> {
public:
    static constexpr const char* kClassName = "TSuperHiresPic";

protected:
    void DecodeStream(std::span<const std::uint8_t> bytes) override;
};

void RegisterSuperHiresPic(TPictureRegistry& registry);

}  // namespace velkar
