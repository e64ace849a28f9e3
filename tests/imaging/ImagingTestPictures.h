#pragma once

#include "core/TBitmap32.h"

#include <cstdint>

namespace velkar::test {

// A picture with something to change for every effect: a colour gradient with a bright square.
inline TBitmap32 GradientPicture(int width, int height)
{
    TBitmap32 picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool square = x > width / 3 && x < 2 * width / 3 && y > height / 3 && y < 2 * height / 3;
            picture.SetPixel(x, y, square ? Colour32(250, 240, 230)
                                          : Colour32(static_cast<std::uint8_t>(x * 255 / width),
                                                     static_cast<std::uint8_t>(y * 255 / height), 90));
        }
    return picture;
}

}  // namespace velkar::test
