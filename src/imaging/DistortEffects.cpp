#include "imaging/EffectSupport.h"
#include "imaging/Effects.h"
#include "imaging/PixelMath.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace velkar {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Each row y moved sideways by offsets[y] pixels (edges repeat outward).
TBitmap32 ShiftRows(const TBitmap32& picture, const std::vector<int>& offsets)
{
    return MapPixels(picture, [&](int x, int y) { return PixelClamped(picture, x - offsets[y], y); });
}

TBitmap32 ShiftColumns(const TBitmap32& picture, const std::vector<int>& offsets)
{
    return MapPixels(picture, [&](int x, int y) { return PixelClamped(picture, x, y - offsets[x]); });
}

std::vector<int> SineOffsets(int count, int wavelength, int amplitude)
{
    std::vector<int> offsets(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        offsets[i] = static_cast<int>(std::lround(amplitude * std::sin(kTwoPi * i / std::max(wavelength, 1))));
    return offsets;
}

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

private:
    static double Smooth(double t) { return t * t * (3 - 2 * t); }
    double Corner(int x, int y) const
    {
        std::uint32_t h = m_seed ^ (static_cast<std::uint32_t>(x) * 0x27D4EB2Du) ^ (static_cast<std::uint32_t>(y) * 0x165667B1u);
        h ^= h >> 15;
        h *= 0x85EBCA6Bu;
        h ^= h >> 13;
        return (h & 0xFFFF) / 32767.5 - 1.0;
    }
    int m_cell;
    std::uint32_t m_seed;
};

}  // namespace

TBitmap32 Mosaic(const TBitmap32& picture, int blockWidth, int blockHeight)
{
    const int bw = std::max(blockWidth, 1);
    const int bh = std::max(blockHeight, 1);
    if (bw == 1 && bh == 1) return picture;
    // Every pixel of a block takes the block's top-left pixel.
    return MapPixels(picture, [&](int x, int y) { return picture.Pixel(x - x % bw, y - y % bh); });
}

TBitmap32 Shift(const TBitmap32& picture, int dx, int dy)
{
    if (picture.Empty()) return picture;
    return MapPixels(picture, [&](int x, int y) { return PixelWrapped(picture, x - dx, y - dy); });
}

TBitmap32 Wave(const TBitmap32& picture, int wavelength, int amplitude, int mode)
{
    if (amplitude == 0 || picture.Empty()) return picture;
    TBitmap32 result = picture;
    if (mode == 0 || mode == 2) result = ShiftRows(result, SineOffsets(result.Height(), wavelength, amplitude));
    if (mode == 1 || mode == 2) result = ShiftColumns(result, SineOffsets(result.Width(), wavelength, amplitude));
    return result;
}

TBitmap32 Marble(const TBitmap32& picture, int turbulence, double scale, int variant)
{
    if (picture.Empty()) return picture;
    const TValueNoise noiseX(turbulence, static_cast<std::uint32_t>(variant) * 2654435761u);
    const TValueNoise noiseY(turbulence, static_cast<std::uint32_t>(variant) * 2246822519u + 1);
    return MapPixels(picture, [&](int x, int y) {
        const int sx = x + static_cast<int>(std::lround(scale * noiseX.At(x, y)));
        const int sy = y + static_cast<int>(std::lround(scale * noiseY.At(x, y)));
        return PixelClamped(picture, sx, sy);
    });
}

TBitmap32 Twist(const TBitmap32& picture, int amount)
{
    if (amount == 0 || picture.Empty()) return picture;
    const double cx = (picture.Width() - 1) / 2.0;
    const double cy = (picture.Height() - 1) / 2.0;
    const double radius = std::hypot(cx, cy) + 1;
    const double strength = amount / 255.0 * std::numbers::pi;
    return MapPixels(picture, [&](int x, int y) {
        const double dx = x - cx;
        const double dy = y - cy;
        const double angle = strength * (1 - std::hypot(dx, dy) / radius);
        const double sx = cx + dx * std::cos(angle) - dy * std::sin(angle);
        const double sy = cy + dx * std::sin(angle) + dy * std::cos(angle);
        return PixelClamped(picture, static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)));
    });
}

TBitmap32 RippleRandom(const TBitmap32& picture, int amount, std::uint32_t seed)
{
    TEffectRandom random(seed);
    std::vector<int> offsets(static_cast<std::size_t>(picture.Height()));
    for (int& offset : offsets) offset = random.Between((amount + 7) / 8);
    return ShiftRows(picture, offsets);
}

TBitmap32 RippleTooth(const TBitmap32& picture, int amount)
{
    const int height = (amount + 7) / 8;
    std::vector<int> offsets(static_cast<std::size_t>(picture.Height()));
    for (int y = 0; y < picture.Height(); ++y) offsets[y] = height == 0 ? 0 : y % (height + 1);
    return ShiftRows(picture, offsets);
}

TBitmap32 RippleTriangle(const TBitmap32& picture, int amount)
{
    const int height = (amount + 7) / 8;
    std::vector<int> offsets(static_cast<std::size_t>(picture.Height()));
    for (int y = 0; y < picture.Height(); ++y) {
        const int phase = height == 0 ? 0 : y % (2 * height);
        offsets[y] = phase <= height ? phase : 2 * height - phase;
    }
    return ShiftRows(picture, offsets);
}

TBitmap32 Shake(const TBitmap32& picture, double amount, bool horizontal, std::uint32_t seed)
{
    TEffectRandom random(seed);
    const int lines = horizontal ? picture.Height() : picture.Width();
    const int size = horizontal ? picture.Width() : picture.Height();
    const int range = static_cast<int>(std::lround(std::clamp(amount, 0.0, 1.0) * size / 10.0));
    std::vector<int> offsets(static_cast<std::size_t>(lines));
    for (int& offset : offsets) offset = random.Between(range);
    return horizontal ? ShiftRows(picture, offsets) : ShiftColumns(picture, offsets);
}

TBitmap32 Spray(const TBitmap32& picture, int amount, std::uint32_t seed)
{
    const int radius = (std::max(amount, 0) + 15) / 16;
    if (radius == 0) return picture;
    TEffectRandom random(seed);
    return MapPixels(picture, [&](int x, int y) {
        const int dx = random.Between(radius);
        return PixelClamped(picture, x + dx, y + random.Between(radius));
    });
}

}  // namespace velkar
