#pragma once

// The perceptual conversion: a true-colour picture into a C64 mode, judged by the difference the
// eye sees at a normal viewing distance, where a dithered pattern blurs into one colour (the mean
// of its sRGB values, judged in CIELAB). Colours that no mixture of the palette reaches are first
// brought to the nearest mixture. The error of every pixel (a double pixel asking for the mean of
// its two) is carried to its neighbours (or an ordered threshold spreads the colours), across cell
// borders, in a serpentine scan, and each pixel takes the allowed colour nearest in CIELAB's
// local metric. Each cell's colours are chosen by trying the likely sets with the cell dithered
// and keeping the one that leaves the least error, not by counting colours. The multicolour
// background is chosen by converting a sample of the cells with each and keeping the one the eye
// sees closest. The likely colours of a cell are led by those the picture dithered free of cell
// limits uses there. The eye sees lightness almost pixel-sharp and blurs colour: only part of a
// pixel's lightness error is carried on (all of its colour error), so that a calm surface is
// sprinkled less with light and dark pixels that mix into it only on average. With full-strength
// error diffusion the results are then refined against the picture (as the mixtures reach it) by
// a model of the eye, the blurred difference with every pixel's own difference beside it,
// lightness weighed most (BlurredRefinement.h); in FLI every line of every cell then chooses its
// two colours again against the refined picture as the eye sees it, and is refined once more. Every
// result keeps its mode's rules by construction: a pixel only ever takes a colour its cell (or
// line) is allowed.

#include "convert/TConvertOptions.h"
#include "core/C64Colours.h"
#include "core/TBitmap32.h"
#include "core/TByteMap.h"

#include <cstdint>
#include <vector>

namespace velkar {

enum class TPerceptualMode : std::uint8_t {
    Hires,        // two colours in every 8 x 8 cell
    Multicolour,  // double pixels; the background and three colours of its own in every cell
    GoDot,        // the 16 colours, no cell limits
    Grey,         // the picture made grey (the grey filter's intensity), dithered with the 16 colours
    Fli,          // multicolour FLI: double pixels; black, the cell's colour RAM and two colours of
                  // its own in every line of every cell
};

struct TPerceptualResult {
    TByteMap map;                         // C64 colour indices, the picture cut to whole cells
    std::uint8_t background = 0;  // Multicolour; black in Fli
    std::vector<std::uint8_t> colourRam;  // Fli: the colour of every cell, cell rows top to bottom
};

struct TDitherChoice {
    TDitherMethod method = TDitherMethod::FloydSteinberg;
    int strength = 100;  // percent, clamped to 0..100
};

// The picture, cut to whole cells, converted into the mode with the palette (by luminance rank).
// Pixels outside the picture's whole cells are dropped, so a picture smaller than a cell gives an
// empty map. In multicolour, fully transparent pixels are no part of the picture (the borders of a
// picture fitted in its shape): they take the background and carry no error.
TPerceptualResult PerceptualConvert(const TBitmap32& picture, const TPaletteTable& rankPalette, TPerceptualMode mode,
                                    const TDitherChoice& dither);

}  // namespace velkar
