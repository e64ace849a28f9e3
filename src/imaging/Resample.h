#pragma once

#include "core/TBitmap32.h"

namespace velkar {

// The picture resampled to width x height with the bicubic (Catmull-Rom, a = -0.5) filter, widened
// by the scale when shrinking so that every source pixel counts. Edges repeat outward; the result is
// opaque. An empty picture or size gives an empty picture.
TBitmap32 ResizeBicubic(const TBitmap32& picture, int width, int height);

}  // namespace velkar
