/*
 * Looks up the source column and row of every target position once, in two tables, then copies
 * pixels row by row through them.
 */
#include "imaging/NearestScale.h"

#include <cstdint>
#include <vector>

namespace velkar {
namespace {

// The source index under the centre of each of count target positions over a source of size.
std::vector<int> CentreSamples(int count, int size)
{
    std::vector<int> samples(static_cast<std::size_t>(count));
    // The centre (i + 0.5) * size / count is doubled to stay whole: size 5 to count 2 gives 5 / 4
    // = 1 and 15 / 4 = 3. The quotient stays below size, so it is a valid index.
    for (int i = 0; i < count; ++i)
        samples[static_cast<std::size_t>(i)] =
            static_cast<int>((2 * static_cast<std::int64_t>(i) + 1) * size / (2 * static_cast<std::int64_t>(count)));
    return samples;
}

}  // namespace

TBitmap32 ScaleNearest(const TBitmap32& picture, int width, int height)
{
    if (picture.Empty() || width < 1 || height < 1) return {};
    TBitmap32 result(width, height);
    const std::vector<int> columns = CentreSamples(width, picture.Width());
    const std::vector<int> rows = CentreSamples(height, picture.Height());
    for (int y = 0; y < height; ++y) {
        const TColour32* in = picture.ScanLine(rows[static_cast<std::size_t>(y)]);
        TColour32* out = result.ScanLine(y);
        for (int x = 0; x < width; ++x) out[x] = in[columns[static_cast<std::size_t>(x)]];
    }
    return result;
}

}  // namespace velkar
