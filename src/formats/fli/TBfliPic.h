#pragma once

// BFLI: a multicolour FLI picture of 320 x 400 pixels, two FLI screens above each other that a
// viewer scrolls through. Read only. Load address $3BFF, exactly 33795 bytes, never packed; file
// offset = 2 + (C64 address - $3BFF):
//   2      1 unused byte ($3BFF)
//   3      colour RAM ($3C00, 1024 bytes), shared by both halves
//   1027   screen RAM banks 0..7 of the upper half ($4000, 8 x 1024)
//   9219   bitmap of the upper half ($6000, 8192 bytes, 8000 used)
//   17411  screen RAM banks 0..7 of the lower half ($8000)
//   25603  bitmap of the lower half ($A000, 8192 bytes)
// The upper half (rows 0..199) has the ordinary layout. The lower half (rows 200..399) is shifted
// back by 24 cells with wrap-around: cell n's colour RAM and screen bytes are at (n - 24) mod 1024,
// its bitmap at (8 (n - 24)) mod 8192, so cell 0 of the lower half starts at $BF40 and cell 24 at
// $A000. No background colour is stored: bit pair 00 is black.

#include "core/C64Colours.h"
#include "core/TGraphic.h"
#include "core/TPictureRegistry.h"

namespace velkar {

class TBfliPic : public TGraphicOf<TBfliPic> {
public:
    static constexpr const char* kClassName = "TBfliPic";

    // The format is not written: SaveToStream writes nothing.
    TBfliPic();

protected:
    void DecodeStream(std::span<const std::uint8_t> bytes) override;

private:
    TPaletteTable m_palette;
};

void RegisterBfliPic(TPictureRegistry& registry);

}  // namespace velkar
