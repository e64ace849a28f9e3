/*
 * Measures colour error after blurring. Each picture becomes an array of blurred sRGB values,
 * these are taken to CIELAB, and the distances are averaged. The floor measure blurs the original
 * alone and compares each blurred colour with its own projection onto the mixtures of the given
 * colours, so both results share the same blur and scale.
 */
#include "imaging/PictureDifference.h"

#include "imaging/ColourScience.h"
#include "imaging/PaletteGamut.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace velkar {
namespace {

constexpr int kBlurRadius = 3;  // three sigmas

std::array<float, 2 * kBlurRadius + 1> GaussianKernel()
{
    std::array<float, 2 * kBlurRadius + 1> kernel{};
    float sum = 0;
    for (int i = -kBlurRadius; i <= kBlurRadius; ++i)
        sum += kernel[static_cast<std::size_t>(i + kBlurRadius)] = std::exp(-0.5f * static_cast<float>(i * i));
    // Weights summing to 1 leave a flat area at its own value.
    for (float& k : kernel) k /= sum;
    return kernel;
}

// The picture's sRGB values (0..1), blurred separably with edges repeated outward.
std::vector<TVec3> Blurred(const TBitmap32& picture)
{
    const int w = picture.Width(), h = picture.Height();
    const auto kernel = GaussianKernel();
    std::vector<TVec3> across(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            TVec3 sum;
            for (int k = -kBlurRadius; k <= kBlurRadius; ++k) {
                // At x = 0 the offsets -3 to 0 all read column 0, so the weights still sum to 1 at
                // the edge.
                const TColour32 c = picture.Pixel(std::clamp(x + k, 0, w - 1), y);
                sum += TVec3{RedOf(c) / 255.0f, GreenOf(c) / 255.0f, BlueOf(c) / 255.0f} *
                       kernel[static_cast<std::size_t>(k + kBlurRadius)];
            }
            across[static_cast<std::size_t>(y) * w + x] = sum;
        }
    // A second buffer is needed, since rows written in place would be read again, already blurred,
    // by the rows below.
    std::vector<TVec3> blurred(across.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            TVec3 sum;
            for (int k = -kBlurRadius; k <= kBlurRadius; ++k)
                sum += across[static_cast<std::size_t>(std::clamp(y + k, 0, h - 1)) * w + x] *
                       kernel[static_cast<std::size_t>(k + kBlurRadius)];
            blurred[static_cast<std::size_t>(y) * w + x] = sum;
        }
    return blurred;
}

// sRGB value 0..1 to linear light, by the formula (the blurred values fall between table entries).
float ToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

// Linearised only after the blur: black and white in equal parts give 0.5, then about 0.21 linear,
// where mixing in linear light would give 0.5.
TVec3 BlurredToLab(const TVec3& srgb) { return LinearToLab({ToLinear(srgb.x), ToLinear(srgb.y), ToLinear(srgb.z)}); }

}  // namespace

double BlurredDeltaE(const TBitmap32& original, const TBitmap32& converted)
{
    if (original.Width() != converted.Width() || original.Height() != converted.Height())
        return std::numeric_limits<double>::quiet_NaN();
    const std::vector<TVec3> a = Blurred(original);
    const std::vector<TVec3> b = Blurred(converted);
    if (a.empty()) return 0;
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) sum += DeltaE76(BlurredToLab(a[i]), BlurredToLab(b[i]));
    return sum / static_cast<double>(a.size());
}

double BlurredDeltaEFloor(const TBitmap32& original, std::span<const TVec3> colours)
{
    const std::vector<TVec3> blurred = Blurred(original);
    if (blurred.empty()) return 0;
    double sum = 0;
    // ProjectExactly starts from the first colour, so colours must not be empty once there are
    // pixels to measure.
    for (const TVec3& colour : blurred) sum += DeltaE76(BlurredToLab(colour), BlurredToLab(TPaletteGamut::ProjectExactly(colours, colour)));
    return sum / static_cast<double>(blurred.size());
}

}  // namespace velkar
