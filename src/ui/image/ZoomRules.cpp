/*
 * Turns scale bar positions into zoom factors on a logarithmic scale, where equal steps multiply
 * the factor equally.
 */
#include "ui/image/ZoomRules.h"

#include <cmath>

namespace velkar {

int SnapScalePosition(int position)
{
    if (position >= 46 && position <= 55) return 50;
    if (position >= 76 && position <= 85) return 80;
    if (position >= 16 && position <= 25) return 20;
    return position;
}

double ScaleOfPosition(int position)
{
    // Position 0 gives 10^-0.5, about 0.316.
    return std::pow(10.0, (position - kScaleBarOriginal) / 100.0);
}

double MagnificationOfPosition(int position)
{
    return std::pow(10.0, position / 50.0);
}

}  // namespace velkar
