#pragma once

#include "core/TBitmap32.h"

#include <functional>

namespace velkar {

// Calls band(first, last) for consecutive bands of the rows [0, height), some of them on other
// threads, and returns when all are done. For work whose rows are independent of each other (each
// row written by one band, the source only read), so the result never depends on the split: the
// previews of big pictures follow their sliders. Small heights run in one band on the caller.
void ForEachRowBand(int height, const std::function<void(int first, int last)>& band);

// MapPixels (see EffectSupport.h) for a pixelAt that only reads: the rows are shared out by
// ForEachRowBand. Effects that draw random numbers in pixel order must use MapPixels.
template <class TPixelAt>
TBitmap32 MapPixelsInBands(const TBitmap32& source, const TPixelAt& pixelAt)
{
    TBitmap32 result(source.Width(), source.Height());
    ForEachRowBand(source.Height(), [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            TColour32* out = result.ScanLine(y);
            for (int x = 0; x < source.Width(); ++x) out[x] = pixelAt(x, y);
        }
    });
    return result;
}

}  // namespace velkar
