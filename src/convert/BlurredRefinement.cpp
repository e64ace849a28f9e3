#include "convert/BlurredRefinement.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace velkar {
namespace {

// A kernel of odd length, its centre in the middle.
using TKernel = std::vector<float>;

int RadiusOf(const TKernel& kernel) { return static_cast<int>(kernel.size() / 2); }

float Tap(const TKernel& kernel, int offset)
{
    const int radius = RadiusOf(kernel);
    return offset < -radius || offset > radius ? 0.0f : kernel[static_cast<std::size_t>(offset + radius)];
}

TKernel Gaussian()
{
    TKernel kernel;
    float sum = 0;
    for (int k = -kBlurRadius; k <= kBlurRadius; ++k) {
        kernel.push_back(std::exp(-0.5f * static_cast<float>(k * k)));
        sum += kernel.back();
    }
    for (float& tap : kernel) tap /= sum;
    return kernel;
}

// The blur met twice: the sum of the squared blurred differences is sum_i e_i . (B e)_i, where B is
// the blur correlated with itself.
TKernel SelfCorrelated(const TKernel& blur)
{
    const int radius = RadiusOf(blur);
    TKernel twice;
    for (int j = -2 * radius; j <= 2 * radius; ++j) {
        float sum = 0;
        for (int k = -radius; k <= radius; ++k) sum += Tap(blur, k) * Tap(blur, k + j);
        twice.push_back(sum);
    }
    return twice;
}

// The same across work pixels `pixelWidth` screen pixels wide: the taps between every screen pixel
// of one and every screen pixel of the other, summed.
TKernel AcrossWorkPixels(const TKernel& screen, int pixelWidth)
{
    const int reach = (RadiusOf(screen) + pixelWidth - 1) / pixelWidth;
    TKernel work;
    for (int m = -reach; m <= reach; ++m) {
        float sum = 0;
        for (int a = 0; a < pixelWidth; ++a)
            for (int b = 0; b < pixelWidth; ++b) sum += Tap(screen, m * pixelWidth + a - b);
        work.push_back(sum);
    }
    return work;
}

}  // namespace

TBlurredField::TBlurredField(int width, int height, int pixelWidth, const std::vector<TVec3>& differences)
    : m_width(width), m_height(height), m_tileColumns((width + kTile - 1) / kTile)
{
    const TKernel twice = SelfCorrelated(Gaussian());
    m_across = AcrossWorkPixels(twice, pixelWidth);
    m_down = twice;
    // The field of all the differences, across and then down; beyond the picture there are none.
    const int across = RadiusOf(m_across), down = RadiusOf(m_down);
    std::vector<TVec3> lines(differences.size());
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            TVec3 sum;
            for (int dx = std::max(-across, -x); dx <= std::min(across, m_width - 1 - x); ++dx)
                sum += differences[Index(x + dx, y)] * Tap(m_across, dx);
            lines[Index(x, y)] = sum;
        }
    m_field.assign(differences.size(), TVec3{});
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            TVec3 sum;
            for (int dy = std::max(-down, -y); dy <= std::min(down, m_height - 1 - y); ++dy)
                sum += lines[Index(x, y + dy)] * Tap(m_down, dy);
            m_field[Index(x, y)] = sum;
        }
    m_stamps.assign(static_cast<std::size_t>(m_tileColumns) * ((height + kTile - 1) / kTile), 0);
}

float TBlurredField::Weight(int dx, int dy) const { return Tap(m_across, dx) * Tap(m_down, dy); }

void TBlurredField::Add(int x, int y, const TVec3& change, int stamp)
{
    const int across = RadiusOf(m_across), down = RadiusOf(m_down);
    for (int dy = std::max(-down, -y); dy <= std::min(down, m_height - 1 - y); ++dy) {
        const TVec3 row = change * Tap(m_down, dy);
        for (int dx = std::max(-across, -x); dx <= std::min(across, m_width - 1 - x); ++dx)
            m_field[Index(x + dx, y + dy)] += row * Tap(m_across, dx);
    }
    const int left = std::max(0, x - across) / kTile, right = std::min(m_width - 1, x + across) / kTile;
    const int top = std::max(0, y - down) / kTile, bottom = std::min(m_height - 1, y + down) / kTile;
    for (int ty = top; ty <= bottom; ++ty)
        for (int tx = left; tx <= right; ++tx) m_stamps[TileIndex(tx, ty)] = stamp;
}

}  // namespace velkar
