#pragma once

#include "core/TBitmap32.h"

#include <algorithm>

#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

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

// Smooth value noise in [-1, 1]: random values on a grid of the given cell size, interpolated.
class TValueNoise {
public:
    TValueNoise(int cellSize, std::uint32_t seed) : m_cell(std::max(cellSize, 1)), m_seed(seed) {}
    double At(double x, double y) const
    {
        const double gx = x / m_cell;
        const double gy = y / m_cell;
        const int x0 = static_cast<int>(std::floor(gx));
        const int y0 = static_cast<int>(std::floor(gy));
        const double fx = Smooth(gx - x0);
        const double fy = Smooth(gy - y0);
        const double top = Corner(x0, y0) + (Corner(x0 + 1, y0) - Corner(x0, y0)) * fx;
        const double bottom = Corner(x0, y0 + 1) + (Corner(x0 + 1, y0 + 1) - Corner(x0, y0 + 1)) * fx;
        return top + (bottom - top) * fy;
    }

    int Cell() const { return m_cell; }
    static double Smooth(double t) { return t * t * (3 - 2 * t); }
    // The random value at grid point (x, y).
    double Corner(int x, int y) const
    {
        std::uint32_t h = m_seed ^ (static_cast<std::uint32_t>(x) * 0x27D4EB2Du) ^ (static_cast<std::uint32_t>(y) * 0x165667B1u);
        h ^= h >> 15;
        h *= 0x85EBCA6Bu;
        h ^= h >> 13;
        return (h & 0xFFFF) / 32767.5 - 1.0;
    }

private:
    int m_cell;
    std::uint32_t m_seed;
};

// The same noise for whole rows x = 0 .. width - 1, with exactly At's arithmetic: the grid column
// and weight of each x are worked out once, and each grid corner once per row rather than per pixel.
class TValueNoiseRows {
public:
    TValueNoiseRows(const TValueNoise& noise, int width) : m_noise(noise)
    {
        m_column.resize(static_cast<std::size_t>(std::max(width, 0)));
        m_weight.resize(m_column.size());
        for (std::size_t x = 0; x < m_column.size(); ++x) {
            const double gx = static_cast<double>(x) / noise.Cell();
            m_column[x] = static_cast<int>(std::floor(gx));
            m_weight[x] = TValueNoise::Smooth(gx - m_column[x]);
        }
    }

    // values[x] = At(x, y) for the first values.size() columns (at most the width).
    void Fill(int y, std::span<double> values) const
    {
        const double gy = static_cast<double>(y) / m_noise.Cell();
        const int y0 = static_cast<int>(std::floor(gy));
        const double fy = TValueNoise::Smooth(gy - y0);
        int cornersOf = 0;
        double c00 = 0, c10 = 0, c01 = 0, c11 = 0;
        const std::size_t count = std::min(values.size(), m_column.size());
        for (std::size_t x = 0; x < count; ++x) {
            const int x0 = m_column[x];
            if (x == 0 || x0 != cornersOf) {
                cornersOf = x0;
                c00 = m_noise.Corner(x0, y0);
                c10 = m_noise.Corner(x0 + 1, y0);
                c01 = m_noise.Corner(x0, y0 + 1);
                c11 = m_noise.Corner(x0 + 1, y0 + 1);
            }
            const double fx = m_weight[x];
            const double top = c00 + (c10 - c00) * fx;
            const double bottom = c01 + (c11 - c01) * fx;
            values[x] = top + (bottom - top) * fy;
        }
    }

private:
    const TValueNoise& m_noise;
    std::vector<int> m_column;
    std::vector<double> m_weight;
};

}  // namespace velkar
