#include "convert/BlurredRefinement.h"

#include <algorithm>
#include <array>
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

// Every row of `from` (rows of `width` values and the kernel's margin on each side) correlated with
// the kernel into `to` (rows of `width`): the taps in order, each added to the whole row, so that
// every value is summed in the same order as one sum over its taps.
void CorrelateAcross(const float* from, float* to, int width, const TKernel& kernel)
{
    for (std::size_t k = 0; k < kernel.size(); ++k) {
        const float tap = kernel[k];
        for (int x = 0; x < width; ++x) to[x] += from[static_cast<std::size_t>(x) + k] * tap;
    }
}

// The kernel down is the blur met twice on single pixels, of a fixed length.
constexpr std::size_t kDownTaps = 4 * kBlurRadius + 1;

// A change of one channel of a difference added to the field of every pixel it reaches, a row of
// the kernel across at a time from the top left one, the kernels' lengths known when compiled so
// that a row is a few vector operations.
template <std::size_t kAcrossTaps>
void AddAlongRows(float* corner, std::size_t stride, const float* down, float change, const float* across)
{
    // Kept apart from the field, so that the compiler knows a row's sums are free of each other.
    std::array<float, kAcrossTaps> taps;
    for (std::size_t k = 0; k < kAcrossTaps; ++k) taps[k] = across[k];
    for (std::size_t dy = 0; dy < kDownTaps; ++dy) {
        const float row = change * down[dy];
        float* line = corner + dy * stride;
        std::array<float, kAcrossTaps> sums;
        for (std::size_t k = 0; k < kAcrossTaps; ++k) sums[k] = line[k] + row * taps[k];
        for (std::size_t k = 0; k < kAcrossTaps; ++k) line[k] = sums[k];
    }
}

}  // namespace

TBlurredField::TBlurredField(int width, int height, int pixelWidth, const TVec3& sharp, const TVec3& blurred)
    : m_width(width), m_height(height), m_tileColumns((width + kTile - 1) / kTile), m_blurred(blurred)
{
    const TKernel twice = SelfCorrelated(Gaussian());
    m_across = AcrossWorkPixels(twice, pixelWidth);
    m_down = twice;
    m_acrossReach = RadiusOf(m_across);
    m_downReach = RadiusOf(m_down);
    m_sharp = sharp * static_cast<float>(pixelWidth);
    m_self = m_sharp + m_blurred * Weight(0, 0);
    m_stride = static_cast<std::size_t>(width + 2 * m_acrossReach);
    for (std::vector<float>& channel : m_channels)
        channel.assign(static_cast<std::size_t>(height + 2 * m_downReach) * m_stride, 0.0f);
    m_stamps.assign(static_cast<std::size_t>(m_tileColumns) * ((height + kTile - 1) / kTile), 0);
    m_padded.assign(m_stride, 0.0f);
    m_blurredAcross.resize(static_cast<std::size_t>(width));
}

void TBlurredField::AddLine(int y, std::span<const TVec3> differences)
{
    // The line blurred across (beyond the picture there are no differences), then added to every
    // line the blur down reaches: line by line from the top, each line's field sums its taps in order.
    const auto width = static_cast<std::size_t>(m_width);
    float* padded = m_padded.data() + m_acrossReach;
    for (std::size_t channel = 0; channel < 3; ++channel) {
        for (std::size_t x = 0; x < width; ++x) {
            const TVec3& d = differences[x];
            padded[x] = channel == 0 ? d.x : channel == 1 ? d.y : d.z;
        }
        std::fill(m_blurredAcross.begin(), m_blurredAcross.end(), 0.0f);
        CorrelateAcross(m_padded.data(), m_blurredAcross.data(), m_width, m_across);
        const float blurred = channel == 0 ? m_blurred.x : channel == 1 ? m_blurred.y : m_blurred.z;
        for (std::size_t k = 0; k < m_down.size(); ++k) {
            const float tap = m_down[k] * blurred;
            float* to = &m_channels[channel][Index(0, y + m_downReach - static_cast<int>(k))];
            for (std::size_t x = 0; x < width; ++x) to[x] += m_blurredAcross[x] * tap;
        }
        const float sharp = channel == 0 ? m_sharp.x : channel == 1 ? m_sharp.y : m_sharp.z;
        float* own = &m_channels[channel][Index(0, y)];
        for (std::size_t x = 0; x < width; ++x) own[x] += padded[x] * sharp;
    }
}

float TBlurredField::Weight(int dx, int dy) const { return Tap(m_across, dx) * Tap(m_down, dy); }

void TBlurredField::Add(int x, int y, const TVec3& change, int stamp)
{
    const std::array<float, 3> channels{change.x, change.y, change.z};
    const std::array<float, 3> blurred{m_blurred.x, m_blurred.y, m_blurred.z};
    for (std::size_t c = 0; c < 3; ++c) {
        float* corner = &m_channels[c][Index(x - m_acrossReach, y - m_downReach)];
        // The kernel across has 9 taps for single pixels, 5 for double ones, 3 for any wider.
        switch (m_across.size()) {
        case 9: AddAlongRows<9>(corner, m_stride, m_down.data(), channels[c] * blurred[c], m_across.data()); break;
        case 5: AddAlongRows<5>(corner, m_stride, m_down.data(), channels[c] * blurred[c], m_across.data()); break;
        default: AddAlongRows<3>(corner, m_stride, m_down.data(), channels[c] * blurred[c], m_across.data()); break;
        }
        m_channels[c][Index(x, y)] += channels[c] * (c == 0 ? m_sharp.x : c == 1 ? m_sharp.y : m_sharp.z);
    }
    const int left = std::max(0, x - m_acrossReach) / kTile, right = std::min(m_width - 1, x + m_acrossReach) / kTile;
    const int top = std::max(0, y - m_downReach) / kTile, bottom = std::min(m_height - 1, y + m_downReach) / kTile;
    for (int ty = top; ty <= bottom; ++ty)
        for (int tx = left; tx <= right; ++tx) m_stamps[TileIndex(tx, ty)] = stamp;
}

}  // namespace velkar
