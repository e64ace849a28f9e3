#pragma once

#include "convert/TColourMatcher.h"
#include "core/TBitmap32.h"
#include "core/TByteMap.h"

#include <cstdint>
#include <optional>

namespace velkar {

// Maps every pixel of the picture, cut to whole cells, to its nearest C64 colour: map receives the
// colour indices, picture the matched palette colours. With halve the picture is first made
// double-pixelled (see DoublePixelled).
void C16Convert(const TColourMatcher& matcher, TBitmap32& picture, bool halve, TByteMap& map);

// Forces a map of C64 colour indices into the multicolour rules: every 8 x 8 cell of double-width
// pixels shows the picture's background and three colours of its own. Returns the background, the
// colour that most cells with too many colours have as their most frequent one.
std::uint8_t MultiConvert(const TColourMatcher& matcher, TByteMap& map);
// The same with the background given: a cell that already keeps the rules with it stays as it is.
// A cell that must give up colours keeps the colour keep among its own when it holds it (a colour
// just drawn stays where it was drawn); kNoColourKept: none is preferred.
constexpr int kNoColourKept = -1;
void MultiConvert(const TColourMatcher& matcher, TByteMap& map, std::uint8_t background, int keep = kNoColourKept);

// The background of a map that keeps the multicolour rules: the colour every cell of four colours
// shows (fallback when it is one of several such colours, or when no cell has four colours).
// Nothing when a cell has more than four colours or the four-colour cells share none.
std::optional<std::uint8_t> SharedBackground(const TByteMap& map, std::uint8_t fallback);

}  // namespace velkar
