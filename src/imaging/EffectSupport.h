#pragma once

#include "core/TBitmap32.h"

#include <cstdint>

namespace velkar {

// A picture of the source's size whose pixel (x, y) is pixelAt(x, y).
template <class TPixelAt>
TBitmap32 MapPixels(const TBitmap32& source, TPixelAt pixelAt)
{
    TBitmap32 result(source.Width(), source.Height());
    for (int y = 0; y < source.Height(); ++y) {
        TColour32* out = result.ScanLine(y);
        for (int x = 0; x < source.Width(); ++x) out[x] = pixelAt(x, y);
    }
    return result;
}

// A small random generator with a fixed algorithm (xorshift32), so seeded effects give the same
// picture on every machine.
class TEffectRandom {
public:
    explicit TEffectRandom(std::uint32_t seed) : m_state(seed != 0 ? seed : 1) {}
    std::uint32_t Next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    // Uniform in [-range, range].
    int Between(int range) { return range <= 0 ? 0 : static_cast<int>(Next() % (2u * range + 1)) - range; }

private:
    std::uint32_t m_state;
};

}  // namespace velkar
