#pragma once

// The captions under which the desktop program offers the conversion method, the perceptual
// method's dither, strength and flicker allowance, and the fitting, with the object names its
// menus store them by.

#include "convert/TConvertOptions.h"

#include <array>

namespace velkar {

template <class TValue>
struct TNamedChoice {
    const char* objectName;
    const char* caption;
    TValue value;
};

inline constexpr std::array kMethodChoices{
    TNamedChoice<TConvertMethod>{"ClassicMethod", "Classic method", TConvertMethod::Classic},
    TNamedChoice<TConvertMethod>{"PerceptualMethod", "Perceptual method", TConvertMethod::Perceptual},
};

inline constexpr std::array kDitherChoices{
    TNamedChoice<TDitherMethod>{"DitherNone", "No dither", TDitherMethod::None},
    TNamedChoice<TDitherMethod>{"DitherBayer4", "Bayer 4x4", TDitherMethod::Bayer4},
    TNamedChoice<TDitherMethod>{"DitherBayer8", "Bayer 8x8", TDitherMethod::Bayer8},
    TNamedChoice<TDitherMethod>{"DitherFloydSteinberg", "Floyd-Steinberg", TDitherMethod::FloydSteinberg},
    TNamedChoice<TDitherMethod>{"DitherSierraLite", "Sierra Lite", TDitherMethod::SierraLite},
    TNamedChoice<TDitherMethod>{"DitherAtkinson", "Atkinson", TDitherMethod::Atkinson},
};

// The menu offers the strength in quarters; the batch dialog takes any percentage.
inline constexpr std::array kStrengthChoices{
    TNamedChoice<int>{"Strength100", "100 %", 100}, TNamedChoice<int>{"Strength75", "75 %", 75},
    TNamedChoice<int>{"Strength50", "50 %", 50},    TNamedChoice<int>{"Strength25", "25 %", 25},
    TNamedChoice<int>{"Strength0", "0 %", 0},
};

// The flicker allowance of the interlaced modes: the largest lightness difference of a mixed pair.
inline constexpr std::array kFlickerChoices{
    TNamedChoice<int>{"Flicker100", "Any pair (100)", 100},
    TNamedChoice<int>{"Flicker70", "Not the darkest with the lightest (70)", 70},
    TNamedChoice<int>{"Flicker50", "Some flicker (50)", 50},
    TNamedChoice<int>{"Flicker30", "Little flicker (30)", 30},
    TNamedChoice<int>{"Flicker15", "Hardly any flicker (15)", 15},
    TNamedChoice<int>{"Flicker0", "Plain colours only (0)", 0},
};

inline constexpr std::array kFitChoices{
    TNamedChoice<TPictureFit>{"FitStretch", "Stretch to the screen", TPictureFit::Stretch},
    TNamedChoice<TPictureFit>{"FitKeep", "Keep the shape", TPictureFit::Keep},
    TNamedChoice<TPictureFit>{"FitCrop", "Crop to the screen", TPictureFit::Crop},
};

}  // namespace velkar
