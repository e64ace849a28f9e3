#pragma once

// The perceptual conversion into the interlaced modes. Two frames shown in turn mix at every pixel
// into one of the 136 colours of the mixed-colour table; the conversion dithers with those colours
// as the multicolour modes of PerceptualConvert.h dither with the 16 (with full-strength error
// diffusion each pixel then takes, in turn, the colour of its set that most lowers the blurred
// error, or exchanges colours with a neighbour: BlurredRefinement.h), and keeps each mode's rules
// by construction:
//
//   interlaced FLI  double pixels; in every line of a cell each frame shows the line's background,
//                   the cell's colour RAM and two colours of its own (one pair per frame);
//   MCI             double pixels; in every cell each frame shows the picture's background, the
//                   cell's colour RAM and two colours of its own.
//
// A mixed colour whose two frames differ much in lightness flickers on a real screen (the pixel
// alternates between a light and a dark colour fifty times a second). The flicker allowance is the
// largest lightness difference (CIELAB L*, 0..100) of the two colours of a pair the conversion may
// use: 0 allows plain colours only, 100 every pair.

#include "convert/InterlaceConvert.h"
#include "convert/PerceptualConvert.h"
#include "convert/TConvertOptions.h"

#include <cstdint>

namespace velkar {

enum class TInterlaceMode : std::uint8_t { InterlacedFli, Mci };

struct TInterlaceChoice {
    TDitherChoice dither;
    int flicker = kDefaultFlicker;  // clamped to 0..100
};

struct TPerceptualInterlaceResult {
    TByteMap map;         // mixed-colour indices (16 x first-frame rank + second-frame rank)
    TIfliColours ifli;    // InterlacedFli: the line backgrounds and the colour RAM, as ranks
    TMciColours mci;      // Mci: the background, the cells' own ranks and colour RAM, as ranks
};

// The lightness difference of the two frames' colours of a mixed colour, as the allowance counts it.
float MixedLightnessDifference(const TMixTable& mixTable, std::uint8_t mixed);

// The picture, cut to whole cells, converted into the mode with the mixed-colour table. A picture
// smaller than a cell gives an empty map.
TPerceptualInterlaceResult PerceptualInterlaceConvert(const TBitmap32& picture, const TMixTable& mixTable,
                                                      TInterlaceMode mode, const TInterlaceChoice& choice);

}  // namespace velkar
