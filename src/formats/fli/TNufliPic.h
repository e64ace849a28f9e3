#pragma once

// NUFLI pictures: hires FLI with a new screen every second raster line, and sprites behind the
// bitmap that give its clear bits further colours. Full 320 x 200. Read only.
//
// The file is the C64's memory from $2000 to $79FF after a 2-byte load address (file offset =
// 2 + address - $2000), together with the displayer the editor saves into it. That displayer fixes
// what the file does not store: the sprite positions, the screen order, how far the sprites read
// and which colour registers it rewrites on which line.
//   lines 0..127   VIC bank $4000: bitmap $6000, eight screens $4000 + n * $400; line y shows
//                  screen 7 - (y / 2) mod 8
//   lines 128..199 VIC bank $0000: bitmap $2000, four screens $2000 + n * $400; line y shows
//                  screen (y / 2) mod 4, from line 168 on the one after it
//   FLI bug        the first three cell columns show $FF from line 2 of each cell row on (the VIC-II
//                  fetches no screen there); lines 0 and 1 of a cell row show the screen's bytes
//   sprites        the pointers of the current screen; 0 (hires) in front of 7 (multicolour) cover
//                  the first 24 pixels, 1..6 (twice as wide) the pixels 24..311; all behind the
//                  bitmap. A sprite row lasts from an odd line to the next even one; the row counter
//                  wraps inside the 64-byte block and skips one byte more at lines 123 and 165.
//                  A sprite that must be shown from a block outside the file's memory makes a
//                  whole file unreadable; in a file cut short that sprite shows nothing.
//   colours        sprite 0 $3FF7, sprite 7 $3FF6, multicolours $3FF1 and $3FF0 at the top; then
//                  before each line y the tables $2400, $2480, $2800, $2880, $2C00, $2C80 give their
//                  entry (y + 1) / 2. High nibble 0: the low nibble is the colour of sprite 1..6 (the
//                  table's own), on odd lines. High nibble 5, 6, 7, $E: it goes to multicolour 1,
//                  multicolour 2, sprite 0 or sprite 7 ($D025, $D026, $D027, $D02E), from the first
//                  table on odd lines, from the others on even lines. Any other byte changes nothing.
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
