#pragma once

#include "convert/TColourMatcher.h"
#include "core/TBitmap32.h"
#include "core/TByteMap.h"

#include <cstdint>

namespace velkar {

// Maps every pixel of the picture, cut to whole cells, to its nearest C64 colour: map receives the
// colour indices, picture the matched palette colours. With halve the picture is first made
// double-pixelled (see DoublePixelled).
void C16Convert(const TColourMatcher& matcher, TBitmap32& picture, bool halve, TByteMap& map);

// Forces a map of C64 colour indices into the multicolour rules: every 8 x 8 cell of double-width
// pixels shows the picture's background and three colours of its own. Returns the background, the
// colour that most cells with too many colours have as their most frequent one.
std::uint8_t MultiConvert(const TColourMatcher& matcher, TByteMap& map);

}  // namespace velkar
