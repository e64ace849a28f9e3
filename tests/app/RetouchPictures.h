#pragma once

#include "core/TBitmap32.h"

namespace velkar::test {

// Two filled rectangles on white, as a flat Koala picture looks.
inline TBitmap32 FlatPicture()
{
    TBitmap32 picture(320, 200);
    picture.Clear(Colour32(255, 255, 255));
    for (int y = 40; y < 120; ++y)
        for (int x = 32; x < 128; ++x) picture.SetPixel(x, y, Colour32(200, 40, 40));
    for (int y = 80; y < 180; ++y)
        for (int x = 176; x < 300; ++x) picture.SetPixel(x, y, Colour32(40, 40, 200));
    return picture;
}

// Soft gradients and a disc: a photo's kind of colours.
inline TBitmap32 PhotoPicture()
{
    TBitmap32 picture(320, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            const bool disc = (x - 160) * (x - 160) + (y - 100) * (y - 100) < 60 * 60;
            picture.SetPixel(x, y, Colour32(static_cast<std::uint8_t>(x * 255 / 320), static_cast<std::uint8_t>(y * 255 / 200),
                                            disc ? 60 : 190));
        }
    return picture;
}

}  // namespace velkar::test
