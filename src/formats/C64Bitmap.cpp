/*
 * Expands a packed hires bitmap into a 320 x 200 map that holds HiresBit's value for each pixel.
 */
#include "formats/C64Bitmap.h"

namespace velkar {

TByteMap BitmapPlane(std::span<const std::uint8_t> bitmap)
{
    TByteMap plane(kC64Width, kC64Height);
    for (int y = 0; y < kC64Height; ++y) {
        std::uint8_t* row = plane.ScanLine(y);
        for (int x = 0; x < kC64Width; ++x) row[x] = HiresBit(bitmap, x, y);
    }
    return plane;
}

}  // namespace velkar
