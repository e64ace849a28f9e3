#pragma once

#include "core/C64Colours.h"

#include <cmath>

namespace velkar {

// The "redmean" weighted RGB distance behind every colour decision of the writers and the
// conversion engine. Computed in double precision with the constants 2, 256, 4 and 255 exactly:
// ties between candidates are exact comparisons of these values, so the formula must not be
// rearranged.
inline double ColourDistance(int r1, int g1, int b1, int r2, int g2, int b2)
{
    const double m = (r1 + r2) / 2.0;
    const double dr = r1 - r2;
    const double dg = g1 - g2;
    const double db = b1 - b2;
    return std::sqrt((2 + m / 256) * (dr * dr) + 4 * (dg * dg) + (2 + (255 - m) / 256) * (db * db));
}

inline double ColourDistance(TColour32 a, TColour32 b)
{
    return ColourDistance(RedOf(a), GreenOf(a), BlueOf(a), RedOf(b), GreenOf(b), BlueOf(b));
}

}  // namespace velkar
