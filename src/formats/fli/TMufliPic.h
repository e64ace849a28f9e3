#pragma once

// MUFLI Editor pictures (.muf, packed .mup): hires FLI with a new screen every second line and
// X- and Y-expanded sprites behind the bitmap that give its clear bits a third colour (or, on lines
// whose sprite is multicoloured, three more). 296 x 200: the screen's cell columns 3..39. Read only.
// Offsets are file offsets (the load address at 0 and 1, any value); a frame reads offsets below
// 21762 only.
//   lines 0..127   screen 7938 + 1024 * (7 - (y / 2) mod 8), bitmap 16130 (8 bytes a cell as usual)
//   lines 128..199 screen 1024 * n - 254 with n = (y / 2) mod 4, one further from line 168 on;
//                  bitmap -254 (the cells shown there lie far enough into it)
//   sprites        six across, 48 pixels each, from pixel 0 (the last cell column has none); sprite
//                  s shows block (pointer 1017 + s of the line's screen) + 124 (lines 0..127) or
//                  - 132 (lines 128..199), the blocks 64 bytes each from offset 2, 340 of them. A
//                  sprite row lasts from an odd line to the next even one; the row counter wraps
//                  inside the block and skips one byte more at lines 123 and 165
//   colours        per line pair r = (y + 1) / 2: sprite s's colour at 770 + 1024 * (s / 2) +
//                  128 * (s mod 2) + r; bit s + 1 of 4610 + r makes it multicolour, bit pairs 01 and
//                  11 taking 7923 and 7922
// A set bit shows the high nibble of the line's screen byte, a clear one the sprite's colour where
// its pixel is set, otherwise the low nibble. A sprite that must be shown from a block outside the
// 340 makes a whole file unreadable; in a file cut short that sprite shows nothing.
// A file of 21826 bytes is plain; any other of at least 6 bytes is packed: escape byte at 2,
// backward U-RLE from the file's end down to offset 3 into offsets 21761 down to 2, flagged
// truncated when the data end before that.

#include "formats/TRawBytesPic.h"
#include "formats/fli/TUfliPic.h"

#include <span>

namespace velkar {

class TPictureRegistry;

constexpr int kMufliWidth = 296;
// The bytes of one frame, load address included: every offset a frame reads lies below.
constexpr std::size_t kMufliFrameSize = 21762;

// One frame's bytes, laid out as a .muf file from its first byte; complete is false for a file cut
// short, whose sprites outside the blocks then show nothing.
struct TMufliFrame {
    std::span<const std::uint8_t> image;
    bool complete = true;
};

// Row y of the frame, 296 pixels, each valueOf its C64 colour. False when the row shows a sprite
// from a block outside the frame's 340 in a complete frame: the file is unreadable.
bool MufliRow(const TMufliFrame& frame, const TColourValues& valueOf, int y, std::uint8_t* row);

class TMufliPic : public TRawBytesPicOf<TMufliPic, 0, 0> {
public:
    static constexpr const char* kClassName = "TMufliPic";

protected:
    void DecodeStream(std::span<const std::uint8_t> bytes) override;
};

void RegisterMufliPic(TPictureRegistry& registry);

}  // namespace velkar
