#pragma once

#include "convert/TColourMatcher.h"
#include "core/TBitmap32.h"
#include "core/TByteMap.h"

#include <array>
#include <cstdint>
#include <vector>

namespace velkar {

// Interlaced FLI: two FLI frames shown in turn share the colour RAM (one per cell) and the
// background of each pixel line; each frame has two colours of its own in every line of a cell.
struct TIfliColours {
    std::vector<std::uint8_t> lineBackground;  // one per map row
    std::vector<std::uint8_t> colourRam;       // one per cell, cell rows top to bottom
};

// Multicolour interlace: two multicolour frames with one background and one colour RAM per cell in
// common; the first frame adds ranks v0 and v1 of its cell, the second v2 and v3.
struct TMciColours {
    std::uint8_t background = 0;
    std::vector<std::array<std::uint8_t, 4>> cellRanks;  // v0..v3 per cell
    std::vector<std::uint8_t> colourRam;
};

// "Render 136": the picture, cut to whole cells, already made of mixed-table colours, becomes an
// interlaced FLI map of mixed-colour indices (first-frame rank * 16 + second-frame rank), drawn
// through mixColours into picture. With halve the picture is first made double-pixelled. Colours
// not in the table count as index 0. Returns the backgrounds and colour RAM in luminance ranks.
TIfliColours C136Convert(const TColourMatcher& matcher, TBitmap32& picture, bool halve, TByteMap& map,
                         const TColourList& mixColours);

// "Render 16": plain C64 colours, the even and the odd columns taken as the two frames, each
// constrained to two colours per cell line besides the line's background and the cell's colour
// RAM. picture becomes the matched colours; map holds C64 colour indices. Returns the backgrounds
// and colour RAM as C64 colour indices.
TIfliColours CIFLI16Convert(const TColourMatcher& matcher, TBitmap32& picture, TByteMap& map);

// Multicolour interlace of a picture made of mixed-table colours, as C136Convert.
TMciColours CMCIConvert(const TColourMatcher& matcher, TBitmap32& picture, bool halve, TByteMap& map,
                        const TColourList& mixColours);

}  // namespace velkar
