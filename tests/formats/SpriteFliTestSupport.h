#pragma once

// What the tests of the sprite-FLI pictures share: the packers' backward runs, and the MUFLI frame
// written out pixel by pixel over file offsets, the rule the decoders must agree with on every file.

#include "FormatTestSupport.h"

#include <optional>

namespace velkar::test {

// Backward U-RLE of image: its bytes in runs (at most 255), each stored as value, count, escape, so
// that reading from the end meets the escape first.
inline TBytes BackwardURleRuns(const TBytes& image, std::uint8_t escape)
{
    TBytes runs;
    for (std::size_t i = 0; i < image.size();) {
        std::size_t end = i;
        while (end < image.size() && image[end] == image[i] && end - i < 255) ++end;
        runs.insert(runs.end(), {image[i], static_cast<std::uint8_t>(end - i), escape});
        i = end;
    }
    return runs;
}

// One MUFLI frame (offsets as in a .muf file) as 296 x 200 colours, row by row; nullopt when a
// shown sprite names a block outside the 340.
inline std::optional<TBytes> MufliReference(const TBytes& frame)
{
    const auto at = [&](long offset) { return offset >= 0 && std::size_t(offset) < frame.size() ? frame[std::size_t(offset)] : 0; };
    TBytes picture;
    for (int y = 0; y < 200; ++y) {
        const long v = y < 128 ? 7938 + 1024 * (7 - (y / 2) % 8) : -254 + 1024 * (((y / 2) + (y >= 168 ? 1 : 0)) % 4);
        const int r = (y + 1) / 2;
        for (int x = 0; x < 296; ++x) {
            const long o = (y / 8) * 40 + 3 + x / 8;
            const int c = at(v + o);
            const int bits = at((y < 128 ? 16130 : -254) + 8 * o + y % 8);
            int colour = c & 15;
            if ((bits >> (7 - x % 8)) & 1) {
                colour = c >> 4;
            } else if (x / 8 < 36) {
                const int s = (x / 8) / 6;
                const int p = at(v + 1017 + s) + (y < 128 ? 124 : -132);
                if (p < 0 || p > 339) return std::nullopt;
                const int k = ((y + 47) / 2) * 3 + ((x / 8) / 2) % 3 + (y < 123 ? 0 : y < 165 ? 1 : 2);
                const int b = at(2 + 64 * p + k % 64);
                const int spriteColour = at(770 + 1024 * (s / 2) + 128 * (s % 2) + r);
                if ((at(4610 + r) >> (s + 1)) & 1) {
                    const int pair = (b >> (6 - 2 * ((x / 4) % 4))) & 3;
                    colour = pair == 1 ? at(7923) : pair == 2 ? spriteColour : pair == 3 ? at(7922) : colour;
                } else if ((b >> (7 - (x / 2) % 8)) & 1) {
                    colour = spriteColour;
                }
            }
            picture.push_back(std::uint8_t(colour & 15));
        }
    }
    return picture;
}

// A MUFLI frame of random bytes whose sprite pointers all name blocks inside the 340.
template <class TRandom>
TBytes RandomMufliFrame(TRandom& random, std::size_t size)
{
    TBytes frame(size);
    for (std::uint8_t& byte : frame) byte = std::uint8_t(random());
    for (long screen = 0; screen < 8; ++screen)
        for (long s = 0; s < 6; ++s) frame[std::size_t(7938 + 1024 * screen + 1017 + s)] = std::uint8_t(random() % 216);
    for (long screen = 0; screen < 4; ++screen)
        for (long s = 0; s < 6; ++s) frame[std::size_t(-254 + 1024 * screen + 1017 + s)] = std::uint8_t(132 + random() % 124);
    return frame;
}

// Where picture and the colours expected differ: the first few named, the count checked.
inline void ExpectColours(const TGraphic& picture, const TBytes& expected, int width, int height)
{
    ASSERT_EQ(picture.GetWidth(), width);
    ASSERT_EQ(picture.GetHeight(), height);
    ASSERT_EQ(expected.size(), std::size_t(width * height));
    int differing = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (picture.IndexMap().Value(x, y) != expected[std::size_t(width * y + x)] && ++differing <= 5)
                ADD_FAILURE() << "pixel " << x << ", " << y;
    EXPECT_EQ(differing, 0);
}

}  // namespace velkar::test
