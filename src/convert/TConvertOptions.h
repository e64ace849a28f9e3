#pragma once

#include "imaging/DitherKernels.h"

#include <cstdint>

namespace velkar {

// The check marks of the frame window's conversion menus, as the commands read them.
enum class TTwoColourChoice : std::uint8_t { BlackWhite, BlueWhite, RedWhite };
enum class TMulticolourDither : std::uint8_t { To16Colours, To256Colours };
enum class TIfliRender : std::uint8_t { Render16, Render136 };

// Pairs up to this far apart in lightness may mix: every pair but those of the darkest colours
// against the lightest (black against white, yellow or light green), which flicker worst.
inline constexpr int kDefaultFlicker = 70;

// Classic: the conversions as they have always been. Perceptual: colours matched and cells chosen
// by the difference the eye sees (see PerceptualConvert.h).
enum class TConvertMethod : std::uint8_t { Classic, Perceptual };

// How a picture of another size or shape is brought to the size of the C64 screen.
enum class TPictureFit : std::uint8_t {
    Stretch,  // to the whole screen, whatever its shape
    Keep,     // as large as fits with its shape kept, the borders in the background colour
    Crop,     // as small as covers the screen with its shape kept, its centre shown
};

struct TConvertOptions {
    TTwoColourChoice twoColours = TTwoColourChoice::BlackWhite;
    TMulticolourDither multicolourDither = TMulticolourDither::To16Colours;
    bool ditherOnDoublePixels = false;  // "On double pixels" rather than "On single pixels"
    TIfliRender ifliRender = TIfliRender::Render136;
    TConvertMethod method = TConvertMethod::Classic;
    // The perceptual method's dithering; strength 0..100 percent of the error or threshold spread.
    TDitherMethod ditherMethod = TDitherMethod::FloydSteinberg;
    int ditherStrength = 100;
    // The perceptual interlaced conversions' flicker allowance: the largest lightness difference
    // (CIELAB L*, 0..100) of the two frames' colours of a mixed pair (see PerceptualInterlace.h).
    int flicker = kDefaultFlicker;
    TPictureFit fit = TPictureFit::Stretch;
};

}  // namespace velkar
