#pragma once

#include "core/TBitmap32.h"
#include "imaging/ColourScience.h"

#include <span>

namespace velkar {

// How far a converted picture is from its original as the eye sees both at a normal viewing
// distance: each is blurred with a Gaussian of sigma 1 pixel (the scale at which dithering mixes
// colours), both are taken to CIELAB (sRGB, D65), and the CIE76 differences are averaged over all
// pixels. Lower is closer; 0 for equal pictures. Both pictures must have the same size (else the
// result is a NaN).
double BlurredDeltaE(const TBitmap32& original, const TBitmap32& converted);

// The least BlurredDeltaE from the original that any picture made of the colours (sRGB 0..1) can
// have: such a picture blurs into mixtures of them, so each blurred pixel is at least as far from
// the blurred original as the nearest mixture is (found exactly, by CIELAB's local metric: a floor
// within that metric's rounding). Slow: for measuring, not for converting.
double BlurredDeltaEFloor(const TBitmap32& original, std::span<const TVec3> colours);

}  // namespace velkar
