#pragma once

// GoDot, the modular C64 image system: 16 colours, each pixel its own, numbered by brightness (a
// GoDot colour is a luminance rank). Two files, both ending in the end mark $AD:
//   4bt  "GOD0", packed data from offset 4: a 320 x 200 picture (40 x 25 tiles, 32000 bytes).
//   clp  "GOD1", tile column and tile row of the clip (bytes 4, 5: written 0, ignored), width W and
//        height H in tiles (bytes 6, 7), packed data from offset 8: 8W x 8H pixels.
// Unpacked, a byte holds two pixels, the left one in the high nibble. Pixels go tile by tile: a tile
// is 8 x 8 pixels in 32 bytes (4 a line, lines top to bottom); tiles run left to right, 40 a row for
// GOD0 and W for GOD1, rows top to bottom.
// Packing: $AD n v stands for n copies of v (n = 0 for 256); every other byte stands for itself, so
// a data byte $AD is written $AD 1 $AD. GoDot keeps at most 64004 pixels: a clip larger than that
// is not shown.

#include "core/C64Colours.h"
#include "core/TGraphic.h"
#include "core/TPictureRegistry.h"

#include <cstdint>
#include <span>
#include <vector>

namespace velkar {

class TGodPic : public TGraphicOf<TGodPic> {
public:
    static constexpr const char* kClassName = "TGodPic";

    // Reads the default palette of velkar.ini (raises EConvertError when there is none).
    TGodPic();

    // Encodes the index map (C64 colour indices): GOD0 for a 320 x 200 map, otherwise a GOD1 clip of
    // the map's whole tiles. Raises EVelkarError for a clip GoDot cannot hold: more than 255 tiles
    // either way or more than 64000 pixels.
    void SaveToStream(std::vector<std::uint8_t>& stream) const override;

protected:
    void DecodeStream(std::span<const std::uint8_t> bytes) override;

private:
    TColourList m_colours;
};

// 4bt "GoDot-Bild", clp "GoDot-Clip".
void RegisterGodPic(TPictureRegistry& registry);

}  // namespace velkar
