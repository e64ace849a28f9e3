#pragma once

#include "convert/TColourMatcher.h"
#include "core/TBitmap32.h"
#include "core/TByteMap.h"

#include <cstdint>
#include <vector>

namespace velkar {

// Multicolour FLI converts with black as the background of the whole picture.
constexpr std::uint8_t kFliBackground = 0;

// Forces the picture, cut to whole cells, into multicolour FLI: double-width pixels, one
// colour-RAM colour per 8 x 8 cell and two colours of its own for every line of every cell. Only
// the even columns are read; lines that needed reducing come out as double pixels, the others keep
// their odd pixels. map receives the C64 colour indices, picture the map drawn through colours.
// Returns the colour-RAM colour of every cell, cell rows top to bottom.
std::vector<std::uint8_t> FLIConvert(const TColourMatcher& matcher, TBitmap32& picture, TByteMap& map,
                                     const TColourList& colours);

}  // namespace velkar
