#pragma once

#include "core/TBitmap32.h"

namespace velkar {

// The whole picture scaled to width x height by nearest neighbour: each target pixel takes the
// source pixel under its centre, so the first and last rows and columns of the source both show.
// An empty picture or a size below 1 gives an empty picture.
TBitmap32 ScaleNearest(const TBitmap32& picture, int width, int height);

}  // namespace velkar
