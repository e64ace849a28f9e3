/*
 * Resizes a picture in two passes, first across each source row and then down the columns of that
 * intermediate result. Each pass reads a table, built once per axis, that holds the first source
 * index, the tap count and the weights of every output position. The intermediate values stay
 * unrounded doubles, so rounding and clamping to bytes happen once, at the end.
 */
#include "imaging/Resample.h"

#include "core/WorkProgress.h"
#include "imaging/PixelMath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace velkar {
namespace {

// The two pieces meet at zero: t = 0 gives 1, t = 1 gives (1.5 - 2.5) + 1 = 0, and t = 2 gives 0
// again. Between 1 and 2 the weight is negative.
double Cubic(double t)
{
    constexpr double a = -0.5;
    t = std::abs(t);
    if (t < 1) return ((a + 2) * t - (a + 3)) * t * t + 1;
    if (t < 2) return ((a * t - 5 * a) * t + 8 * a) * t - 4 * a;
    return 0;
}

// The source positions and weights of every output position along one axis.
struct TTaps {
    std::vector<int> first;      // first source index per output
    std::vector<int> count;      // taps per output
    std::vector<double> weights; // count weights per output, at output * maxTaps
    int maxTaps = 0;
};

TTaps MakeTaps(int source, int target)
{
    const double scale = static_cast<double>(source) / target;
    // Shrinking 400 to 100 gives scale 4, support 8 and room for 17 taps; enlarging keeps support
    // 2 and 5 taps.
    const double support = 2.0 * std::max(1.0, scale);
    TTaps taps;
    taps.maxTaps = static_cast<int>(std::ceil(support)) * 2 + 1;
    taps.first.resize(static_cast<std::size_t>(target));
    taps.count.resize(static_cast<std::size_t>(target));
    taps.weights.assign(static_cast<std::size_t>(target) * taps.maxTaps, 0.0);
    const double filterScale = std::max(1.0, scale);
    for (int i = 0; i < target; ++i) {
        // Pixel centres are aligned, not corners: for 4 to 2, output 0 is centred at 0.5, between
        // source pixels 0 and 1. There first is -3 and count 8, so the indexes may lie outside the
        // source and readers must clamp them.
        const double centre = (i + 0.5) * scale - 0.5;
        const int first = static_cast<int>(std::floor(centre - support)) + 1;
        const int count = std::min(taps.maxTaps, static_cast<int>(std::floor(centre + support)) - first + 1);
        double sum = 0;
        double* w = &taps.weights[static_cast<std::size_t>(i) * taps.maxTaps];
        for (int k = 0; k < count; ++k) sum += w[k] = Cubic((first + k - centre) / filterScale);
        // The weights of one output must sum to 1, or flat areas would change brightness.
        for (int k = 0; k < count; ++k) w[k] /= sum;
        taps.first[static_cast<std::size_t>(i)] = first;
        taps.count[static_cast<std::size_t>(i)] = count;
    }
    return taps;
}

using TPlane = std::vector<std::array<double, 3>>;

}  // namespace

TBitmap32 ResizeBicubic(const TBitmap32& picture, int width, int height)
{
    if (picture.Width() <= 0 || picture.Height() <= 0 || width <= 0 || height <= 0) return {};
    const int sw = picture.Width(), sh = picture.Height();
    const TTaps across = MakeTaps(sw, width);
    const TTaps down = MakeTaps(sh, height);
    // Horizontal pass into sh rows of width values, then the vertical pass.
    TPlane rows(static_cast<std::size_t>(sh) * width);
    for (int y = 0; y < sh; ++y) {
        ReportRows(y, sh + height);
        const TColour32* in = picture.ScanLine(y);
        for (int x = 0; x < width; ++x) {
            const double* w = &across.weights[static_cast<std::size_t>(x) * across.maxTaps];
            std::array<double, 3> sum{};
            for (int k = 0; k < across.count[static_cast<std::size_t>(x)]; ++k) {
                const TColour32 c = in[std::clamp(across.first[static_cast<std::size_t>(x)] + k, 0, sw - 1)];
                sum[0] += w[k] * RedOf(c);
                sum[1] += w[k] * GreenOf(c);
                sum[2] += w[k] * BlueOf(c);
            }
            rows[static_cast<std::size_t>(y) * width + x] = sum;
        }
    }
    TBitmap32 result(width, height);
    for (int y = 0; y < height; ++y) {
        ReportRows(sh + y, sh + height);
        const double* w = &down.weights[static_cast<std::size_t>(y) * down.maxTaps];
        TColour32* out = result.ScanLine(y);
        for (int x = 0; x < width; ++x) {
            std::array<double, 3> sum{};
            for (int k = 0; k < down.count[static_cast<std::size_t>(y)]; ++k) {
                const int sy = std::clamp(down.first[static_cast<std::size_t>(y)] + k, 0, sh - 1);
                const auto& v = rows[static_cast<std::size_t>(sy) * width + x];
                for (int c = 0; c < 3; ++c) sum[c] += w[k] * v[c];
            }
            // The negative weights can push a sum below 0 or above 255 beside a hard edge, so it
            // is clamped here.
            out[x] = Colour32(ClampToByte(sum[0]), ClampToByte(sum[1]), ClampToByte(sum[2]));
        }
    }
    return result;
}

}  // namespace velkar
