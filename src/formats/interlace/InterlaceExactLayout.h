#pragma once

// The interlace writers choose the backgrounds and colour RAM of a picture by counting its colours
// (and reduce what those cannot show). For a picture that the format can show exactly but whose
// counts point elsewhere (a picture converted with colours chosen for the eye, not by count),
// that choice would change pixels the file could have held. These find the backgrounds and colour
// RAM that show such a picture unchanged.

#include "core/TByteMap.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace velkar {

// Bit r set for every rank r that one frame of the pixels shows.
using TRankMask = std::uint16_t;

// The ranks the first and the second frame of pixels (mixed-colour indices) show.
TRankMask FirstFrameRanks(const std::array<std::uint8_t, 4>& pixels);
TRankMask SecondFrameRanks(const std::array<std::uint8_t, 4>& pixels);

// A frame's two own ranks where it shows at most two besides the background and the colour RAM
// (the background where it shows fewer); empty where it shows more.
std::optional<std::array<std::uint8_t, 2>> OwnRanks(TRankMask shown, std::uint8_t background, std::uint8_t colourRam);

// Interlaced FLI, a 320 x 200 map read at its even columns: a background per line and a colour RAM
// per cell with which every frame of every cell line shows at most two ranks of its own. The
// preferred backgrounds are tried first.
struct TIfliColourLayout {
    std::array<std::uint8_t, 200> backgrounds{};
    std::vector<std::uint8_t> colourRam;  // 1000 cells, cell rows top to bottom
};
std::optional<TIfliColourLayout> ExactIfliLayout(const TByteMap& map, const std::array<std::uint8_t, 200>& preferred);

// Multicolour interlace, a 320 x 200 map read at its even columns: one background and a colour RAM
// per cell with which every frame of every cell shows at most two ranks of its own. The preferred
// background is tried first.
struct TMciColourLayout {
    std::uint8_t background = 0;
    std::vector<std::uint8_t> colourRam;  // 1000 cells
};
std::optional<TMciColourLayout> ExactMciLayout(const TByteMap& map, std::uint8_t preferred);

}  // namespace velkar
