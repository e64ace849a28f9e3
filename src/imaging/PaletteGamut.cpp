#include "imaging/PaletteGamut.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <utility>
#include <vector>

namespace velkar {
namespace {

float ChannelToLinear(float c)
{
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

TVec3 SrgbFloatToLab(const TVec3& srgb)
{
    return LinearToLab({ChannelToLinear(srgb.x), ChannelToLinear(srgb.y), ChannelToLinear(srgb.z)});
}

}  // namespace

TLabMetric LabMetricAt(const TVec3& srgb)
{
    // Central differences, moved inward at the edges of the cube where the companding is steep.
    constexpr float kStep = 0.01f;
    const TVec3 centre{std::clamp(srgb.x, kStep, 1 - kStep), std::clamp(srgb.y, kStep, 1 - kStep),
                       std::clamp(srgb.z, kStep, 1 - kStep)};
    std::array<TVec3, 3> columns;
    for (int axis = 0; axis < 3; ++axis) {
        TVec3 step;
        (axis == 0 ? step.x : axis == 1 ? step.y : step.z) = kStep;
        columns[static_cast<std::size_t>(axis)] =
            (SrgbFloatToLab(centre + step) - SrgbFloatToLab(centre - step)) * (0.5f / kStep);
    }
    TLabMetric metric;
    metric.rows[0] = {columns[0].x, columns[1].x, columns[2].x};
    metric.rows[1] = {columns[0].y, columns[1].y, columns[2].y};
    metric.rows[2] = {columns[0].z, columns[1].z, columns[2].z};
    return metric;
}

namespace {

// Frank-Wolfe over the mixtures, in a fixed metric: step from `point` towards the colour that
// most lowers the distance, by the best share, until no colour lowers it.
TVec3 NearestMixture(std::span<const TVec3> colours, const TVec3& srgb, const TLabMetric& metric, TVec3 point)
{
    constexpr int kIterations = 200;
    for (int i = 0; i < kIterations; ++i) {
        const TVec3 gradient = metric.Apply(point - srgb);
        const TVec3* vertex = &colours.front();
        float lowest = std::numeric_limits<float>::max();
        for (const TVec3& c : colours) {
            const TVec3 d = metric.Apply(c - point);
            const float slope = gradient.x * d.x + gradient.y * d.y + gradient.z * d.z;
            if (slope < lowest) {
                lowest = slope;
                vertex = &c;
            }
        }
        const TVec3 direction = *vertex - point;
        const float curvature = metric.Squared(direction);
        if (lowest >= -1e-7f || curvature <= 0) break;
        point += direction * std::min(1.0f, -lowest / curvature);
    }
    return point;
}

}  // namespace

TVec3 TPaletteGamut::ProjectExactly(std::span<const TVec3> colours, const TVec3& srgb)
{
    // The metric is CIELAB's only near where it is taken; far outside the mixtures it misjudges.
    // So it is taken again halfway to each answer, and the answer CIELAB itself finds nearest kept.
    const TVec3 lab = SrgbFloatToLab(srgb);
    const auto distance = [&lab](const TVec3& c) { return SquaredLength(SrgbFloatToLab(c) - lab); };
    TVec3 best = colours.front();
    for (const TVec3& c : colours)
        if (distance(c) < distance(best)) best = c;
    TVec3 metricAt = srgb;
    TVec3 point = best;
    constexpr int kPasses = 3;
    for (int pass = 0; pass < kPasses; ++pass) {
        point = NearestMixture(colours, srgb, LabMetricAt(metricAt), point);
        if (distance(point) < distance(best)) best = point;
        metricAt = (srgb + point) * 0.5f;
    }
    return best;
}

TPaletteGamut::TPaletteGamut(std::span<const TVec3> colours) : m_colours(colours.begin(), colours.end())
{
    constexpr float kSpacing = 1.0f / kGridSteps;
    std::size_t i = 0;
    for (int b = 0; b <= kGridSteps; ++b)
        for (int g = 0; g <= kGridSteps; ++g)
            for (int r = 0; r <= kGridSteps; ++r)
                m_grid[i++] = ProjectExactly(colours, {r * kSpacing, g * kSpacing, b * kSpacing});
}

TVec3 TPaletteGamut::Project(const TVec3& srgb) const
{
    // Interpolation pulls a corner of the gamut slightly inward; a palette colour must stay exact,
    // or a flat area of it would be dithered.
    constexpr float kSame = 0.5f / 255.0f;
    for (const TVec3& c : m_colours)
        if (std::abs(c.x - srgb.x) < kSame && std::abs(c.y - srgb.y) < kSame && std::abs(c.z - srgb.z) < kSame)
            return c;
    constexpr int kSide = kGridSteps + 1;
    const auto cellOf = [](float c, int& index, float& fraction) {
        const float scaled = std::clamp(c, 0.0f, 1.0f) * kGridSteps;
        index = std::min(static_cast<int>(scaled), kGridSteps - 1);
        fraction = scaled - static_cast<float>(index);
    };
    int r = 0, g = 0, b = 0;
    float fr = 0, fg = 0, fb = 0;
    cellOf(srgb.x, r, fr);
    cellOf(srgb.y, g, fg);
    cellOf(srgb.z, b, fb);
    const auto at = [&](int dr, int dg, int db) -> const TVec3& {
        return m_grid[static_cast<std::size_t>(((b + db) * kSide + (g + dg)) * kSide + (r + dr))];
    };
    const auto lerp = [](const TVec3& a, const TVec3& c, float t) { return a + (c - a) * t; };
    const TVec3 low = lerp(lerp(at(0, 0, 0), at(1, 0, 0), fr), lerp(at(0, 1, 0), at(1, 1, 0), fr), fg);
    const TVec3 high = lerp(lerp(at(0, 0, 1), at(1, 0, 1), fr), lerp(at(0, 1, 1), at(1, 1, 1), fr), fg);
    return lerp(low, high, fb);
}

std::shared_ptr<const TPaletteGamut> SharedPaletteGamut(std::span<const TVec3> colours)
{
    using TKey = std::vector<float>;
    static std::mutex mutex;
    static std::vector<std::pair<TKey, std::shared_ptr<const TPaletteGamut>>> cache;
    TKey key;
    for (const TVec3& c : colours) key.insert(key.end(), {c.x, c.y, c.z});
    const std::lock_guard lock(mutex);
    for (const auto& [known, gamut] : cache)
        if (known == key) return gamut;
    constexpr std::size_t kKept = 8;  // a few palettes and colour sets at a time
    if (cache.size() == kKept) cache.erase(cache.begin());
    cache.emplace_back(std::move(key), std::make_shared<const TPaletteGamut>(colours));
    return cache.back().second;
}

}  // namespace velkar
