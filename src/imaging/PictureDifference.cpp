/*
 * Averages, over the blurred picture's pixels, the Lab distance between each colour and its
 * projection onto the mixtures of the palette colours; no blurred pixels give 0, not a division by
 * zero.
 */
#include "imaging/PictureDifference.h"

#include "imaging/PaletteGamut.h"

#include <vector>

namespace velkar {

double BlurredDeltaEFloor(const TBitmap32& original, std::span<const TVec3> colours)
{
    const std::vector<TVec3> blurred = BlurredSrgb(original);
    if (blurred.empty()) return 0;
    double sum = 0;
    for (const TVec3& colour : blurred)
        sum += DeltaE76(BlurredSrgbToLab(colour), BlurredSrgbToLab(TPaletteGamut::ProjectExactly(colours, colour)));
    return sum / static_cast<double>(blurred.size());
}

}  // namespace velkar
