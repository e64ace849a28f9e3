#pragma once

// What the NUFLI and MUFLI displayers share: the same raster code shows both, switching screens
// every second line and stretching the sprites over two lines each, with the sprites' row counter
// and the lower part's screens running the same way.

#include <cstddef>

namespace velkar {

constexpr int kSpriteFliUpperLines = 128;

// The byte of a 64-byte sprite block at which line y's sprite row starts, before it wraps inside
// the block: a row lasts from an odd line to the next even one, and the displayer lets the counter
// run one byte further at lines 123 and 165.
constexpr std::size_t SpriteFliRowCounter(int y)
{
    const std::size_t skip = y < 123 ? 0 : y < 165 ? 1 : 2;
    return 3 * ((static_cast<std::size_t>(y) + 47) / 2) + skip;
}

// Which of the four screens of the lower part (lines 128..199) line y shows: one every second
// line, one further from line 168 on.
constexpr std::size_t SpriteFliLowerScreen(int y)
{
    return (static_cast<std::size_t>(y) / 2 + (y >= 168 ? 1 : 0)) % 4;
}

}  // namespace velkar
