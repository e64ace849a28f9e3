#pragma once

#include "core/TBitmap32.h"

#include <random>

namespace velkar::test {

// A picture of random colours, the same for the same seed.
inline TBitmap32 RandomPicture(int width, int height, unsigned seed)
{
    std::mt19937 random(seed);
    TBitmap32 picture(width, height);
    for (int i = 0; i < width * height; ++i) picture.Bits()[i] = 0xFF000000u | (random() & 0xFFFFFF);
    return picture;
}

}  // namespace velkar::test
