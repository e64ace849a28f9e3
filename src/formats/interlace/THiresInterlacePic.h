#pragma once

// Hires interlace pictures: two hires bitmaps shown alternately, 320 x 200, each pixel the mix of its
// two colours at full hires resolution. A set bit shows the high nibble of its cell's screen byte, a
// clear bit the low nibble. Read only. Offsets are file offsets (the load address at 0 and 1, not
// checked); frame 2 is never shifted.
//
// Hireslace Editor (.hle), 32770 bytes: frame 1 bitmap 2, screen RAM 8194; frame 2 screen RAM 16386,
// bitmap 24578.
// Hires Interlace by Feniks (.hlf, .hie), 24578 bytes: frame 1 bitmap 2, screen RAM 10242; frame 2
// screen RAM 9218, bitmap 16386 (frame 1's screen is stored after frame 2's).
// Interlace Hires Editor (.ihe), 16194 bytes: bitmaps at 2 and 8194, no screen RAM: set bits black,
// clear bits grey (colour 12), so the mix shows three shades.
// Vertical Hires Interlace Editor (.vhi), 17389 bytes: bitmaps at 2 and 8194, one screen RAM at 16386
// for both. A file of any other length is V-RLE packed from offset 2, 17384 bytes unpacked to the
// same offsets.
// A file shorter than its layout is shown as far as it goes (the rest black) and flagged truncated.

#include "core/C64Colours.h"
#include "core/TPictureRegistry.h"
#include "formats/interlace/InterlaceHelpers.h"

#include <span>

namespace velkar {

class THiresInterlacePic : public TInterlacedPicture<THiresInterlacePic> {
public:
    // Holds no palette: the mixed-colour table is fixed.
    static constexpr const char* kClassName = "THiresInterlacePic";

protected:
    // The extension decides the layout: loaded without a known name, a file is not recognised.
    void DecodeStream(std::span<const std::uint8_t> bytes) override;
};

void RegisterHiresInterlacePic(TPictureRegistry& registry);

}  // namespace velkar
