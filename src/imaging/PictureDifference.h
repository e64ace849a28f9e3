#pragma once

#include "core/TBitmap32.h"
#include "imaging/ColourScience.h"
#include "imaging/EyeModel.h"

#include <span>

namespace velkar {

// The least BlurredDeltaE (EyeModel.h) from the original that any picture made of the colours
// (sRGB 0..1) can have: such a picture blurs into mixtures of them, so each blurred pixel is at
// least as far from the blurred original as the nearest mixture is (found exactly, by CIELAB's
// local metric: a floor within that metric's rounding). Slow: for measuring, not for converting.
double BlurredDeltaEFloor(const TBitmap32& original, std::span<const TVec3> colours);

}  // namespace velkar
