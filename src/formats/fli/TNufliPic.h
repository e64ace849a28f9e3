#pragma once

// NUFLI pictures: hires FLI with a new screen every second raster line, and sprites underneath the
// bitmap that give every clear bit a third colour. Full 320 x 200. Read only.
//
// The file is the C64's memory from $2000 to $79FF after a 2-byte load address (file offset =
// 2 + address - $2000), together with the displayer the editor saves into it. That displayer fixes
// what the file does not store: the sprite positions, the screen order and how far the sprites read.
//   lines 0..127   VIC bank $4000: bitmap $6000, eight screens $4000 + n * $400; line pair k shows
//                  screen 7 - (k mod 8)
//   lines 128..199 VIC bank $0000: bitmap $2000, four screens $2000 + n * $400; line pair k shows
//                  screen (k - 64) mod 4
//   sprites        the pointers of the current screen; 0 (hires) and 7 (multicolour) cover the
//                  first 24 pixels, 1..6 (twice as wide) the pixels 24..311; all behind the bitmap
//   colours        sprite 0 $3FF7, sprite 7 $3FF6, multicolours $3FF1 and $3FF0; sprites 1..6 take
//                  one byte per line pair from $2400, $2480, $2800, $2880, $2C00, $2C80: the low
//                  nibble, for the table's own sprite when the high nibble is 0, otherwise for VIC
//                  register $D020 + high nibble (only the sprite colour registers matter here)
// The sprites are stretched by the displayer: each sprite row is shown for two lines and the row
// counter wraps inside the 64-byte block, so one set of 64 bytes lasts the upper 124 lines.
//
// .nuf files are 23042 bytes. .nup files (and any other length with $FD at offset 2) are packed
// from the end: escape byte at offset 3, backward U-RLE down to offset 4 into offsets 2..23041.
// A shorter file without the signature shows what it holds, flagged truncated; a longer one is not
// recognised.

#include "formats/TRawBytesPic.h"

namespace velkar {

class TPictureRegistry;

class TNufliPic : public TRawBytesPicOf<TNufliPic, 0, 0> {
public:
    static constexpr const char* kClassName = "TNufliPic";

protected:
    void DecodeStream(std::span<const std::uint8_t> bytes) override;
};

void RegisterNufliPic(TPictureRegistry& registry);

}  // namespace velkar
