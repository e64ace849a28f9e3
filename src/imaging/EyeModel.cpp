/*
 * Measures how much a converted picture differs from its original once blurring has mixed
 * neighbouring pixels. One path blurs opponent-colour planes by Gaussians sized for a viewing
 * distance, the other blurs the sRGB values by a small fixed Gaussian; both end in CIELAB, where
 * the pixel differences are averaged or the lightness is compared by SSIM. TEyeMeasures keeps the
 * filtered original, so several conversions can be scored against it without filtering it again.
 * Pictures of different sizes score NaN.
 */
#include "imaging/EyeModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace velkar {
namespace {

using TMatrix = std::array<std::array<double, 3>, 3>;

// XYZ to the opponent channels: lightness, red-green, blue-yellow.
constexpr TMatrix kToOpponent{{{0.279, 0.72, -0.107}, {-0.449, 0.29, -0.077}, {0.086, -0.59, 0.501}}};

// Inverts by cofactors over the determinant, so m must not be singular.
TMatrix Inverse(const TMatrix& m)
{
    // Taking the indices modulo 3 builds the sign into the cofactor: (0, 1) gives m[1][2] *
    // m[2][0] - m[1][0] * m[2][2], which is already the negated minor.
    const auto cofactor = [&](int r, int c) {
        const auto at = [&](int i, int j) { return m[static_cast<std::size_t>((r + i) % 3)][static_cast<std::size_t>((c + j) % 3)]; };
        return at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1);
    };
    const double determinant = m[0][0] * cofactor(0, 0) + m[0][1] * cofactor(0, 1) + m[0][2] * cofactor(0, 2);
    TMatrix inverse{};
    // The cofactor of (r, c) is stored at (c, r), because the inverse needs the transposed
    // cofactor matrix.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) inverse[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] = cofactor(r, c) / determinant;
    return inverse;
}

TVec3 Apply(const TMatrix& m, const TVec3& v)
{
    const auto row = [&](std::size_t r) { return static_cast<float>(m[r][0] * v.x + m[r][1] * v.y + m[r][2] * v.z); };
    return {row(0), row(1), row(2)};
}

// The weights sum to 0.918 here, 0.861 for red-green and 0.859 for blue-yellow, not to 1;
// FilterOpponentChannel divides by the sum. The negative weight subtracts a very wide average from
// the lightness.
constexpr std::array<TEyeGaussian, 3> kLightnessSpread{{{0.921f, 0.0283f}, {0.105f, 0.133f}, {-0.108f, 4.336f}}};
constexpr std::array<TEyeGaussian, 2> kRedGreenSpread{{{0.531f, 0.0392f}, {0.330f, 0.494f}}};
constexpr std::array<TEyeGaussian, 2> kBlueYellowSpread{{{0.488f, 0.0536f}, {0.371f, 0.386f}}};

// Where a filter reads position i of an axis of n values, `reach` beyond the centre at most.
int EdgeIndex(int i, int n, int reach, TEyeEdges edges)
{
    if (i >= 0 && i < n) return i;
    // The mirror repeats the edge value: with n = 5, index -1 reads 0, -2 reads 1 and 6 reads 3.
    // One reflection lands inside the axis only while reach < n, so a wider kernel falls through
    // to repeating the edge value.
    if (edges == TEyeEdges::Reflected && reach < n) return i < 0 ? -1 - i : 2 * n - 1 - i;
    return std::clamp(i, 0, n - 1);
}

// Correlates every line of `count` lines of `length` values (line l's value k at from[l * lineStep
// + k * step]) with the kernel.
void CorrelateLines(const float* from, float* to, int count, int length, std::ptrdiff_t lineStep, std::ptrdiff_t step,
                    std::span<const float> kernel, TEyeEdges edges)
{
    // The kernel needs an odd number of taps to have a centre: 7 taps give a reach of 3, read at
    // offsets -3 to 3.
    const int reach = static_cast<int>(kernel.size() / 2);
    for (int line = 0; line < count; ++line)
        for (int k = 0; k < length; ++k) {
            float sum = 0;
            for (int t = -reach; t <= reach; ++t)
                sum += from[line * lineStep + EdgeIndex(k + t, length, reach, edges) * step] *
                       kernel[static_cast<std::size_t>(t + reach)];
            // The result must go to a separate buffer, since the neighbours still to come read the
            // unfiltered values around k.
            to[line * lineStep + k * step] = sum;
        }
}

// The picture as three planes of a function of each pixel's colour.
template <class TOfColour>
std::array<TEyePlane, 3> PlanesOf(int width, int height, std::size_t count, TOfColour ofPixel)
{
    std::array<TEyePlane, 3> planes;
    // The count must be width * height, as the filters find rows by stepping through the values by
    // the width.
    for (TEyePlane& plane : planes) plane = {width, height, std::vector<float>(count)};
    for (std::size_t i = 0; i < count; ++i) {
        const TVec3 v = ofPixel(i);
        planes[0].values[i] = v.x, planes[1].values[i] = v.y, planes[2].values[i] = v.z;
    }
    return planes;
}

TVec3 PixelOf(const std::array<TEyePlane, 3>& planes, std::size_t i)
{
    return {planes[0].values[i], planes[1].values[i], planes[2].values[i]};
}

std::array<TEyePlane, 3> OpponentPlanes(const TBitmap32& picture)
{
    const TColour32* pixels = picture.Bits();
    return PlanesOf(picture.Width(), picture.Height(), static_cast<std::size_t>(picture.Width()) * picture.Height(),
                    [&](std::size_t i) {
                        const TColour32 c = pixels[i];
                        const TVec3 linear{SrgbToLinear(RedOf(c)), SrgbToLinear(GreenOf(c)), SrgbToLinear(BlueOf(c))};
                        return XyzToOpponent(LinearToXyz(linear));
                    });
}

// The picture in CIELAB as the eye sees it at the distance.
std::vector<TVec3> SeenLab(const TBitmap32& picture, double pixelsPerDegree)
{
    std::array<TEyePlane, 3> planes = OpponentPlanes(picture);
    // The blur comes before the step to CIELAB because the opponent channels are linear in light,
    // so averaging them mixes light as the eye would. CIELAB is not linear, and averaging there
    // would give other colours.
    for (int c = 0; c < 3; ++c)
        planes[static_cast<std::size_t>(c)] = FilterOpponentChannel(planes[static_cast<std::size_t>(c)], c, pixelsPerDegree);
    std::vector<TVec3> lab(planes[0].values.size());
    for (std::size_t i = 0; i < lab.size(); ++i) lab[i] = XyzToLab(OpponentToXyz(PixelOf(planes, i)));
    return lab;
}

bool SameSizes(const TBitmap32& a, const TBitmap32& b) { return a.Width() == b.Width() && a.Height() == b.Height(); }

// The lists must be equally long, since b is indexed by a's length; the callers compare the
// picture sizes first. An empty picture gives 0 instead of 0 / 0.
double MeanDeltaE(const std::vector<TVec3>& a, const std::vector<TVec3>& b)
{
    if (a.empty()) return 0;
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) sum += DeltaE76(a[i], b[i]);
    return sum / static_cast<double>(a.size());
}

// The Gaussian of the given sigma in 2 * reach + 1 taps, normalised to sum 1.
std::vector<float> GaussianOfSigma(float sigma, int reach)
{
    std::vector<float> taps;
    float sum = 0;
    for (int k = -reach; k <= reach; ++k) {
        taps.push_back(std::exp(-0.5f * static_cast<float>(k * k) / (sigma * sigma)));
        sum += taps.back();
    }
    // Dividing by the sum makes up for the tails cut off at the reach, so a flat area keeps its
    // value. Sigma 1 with reach 3 gives about 0.399 in the centre, then 0.242, 0.054 and 0.004 on
    // either side.
    for (float& tap : taps) tap /= sum;
    return taps;
}

// The sigma 1 blur that mixes a dithered pattern, three sigmas each side.
const std::vector<float>& MixingBlur()
{
    static const std::vector<float> kernel = GaussianOfSigma(1.0f, 3);
    return kernel;
}

// sRGB value 0..1 to linear light, by the formula (the blurred values fall between table entries).
float ToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

// Blurs the encoded sRGB values and converts to CIELAB afterwards, unlike SeenLab, which blurs in
// linear light.
std::vector<TVec3> BlurredLab(const TBitmap32& picture)
{
    std::vector<TVec3> lab = BlurredSrgb(picture);
    for (TVec3& v : lab) v = BlurredSrgbToLab(v);
    return lab;
}

std::vector<float> LightnessOf(const std::vector<TVec3>& lab)
{
    std::vector<float> lightness(lab.size());
    for (std::size_t i = 0; i < lab.size(); ++i) lightness[i] = lab[i].x;
    return lightness;
}

// Multiplies value by value; windowed, the products give the mean squares and cross terms from
// which LightnessSsim derives variances and covariance.
std::vector<float> Product(const std::vector<float>& a, const std::vector<float>& b)
{
    std::vector<float> product(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) product[i] = a[i] * b[i];
    return product;
}

// A plane of lightness averaged in the SSIM windows: Gaussians of sigma 1.5, 7 taps, edges repeated.
std::vector<float> SsimWindowed(int width, int height, std::vector<float> values)
{
    // Reach 3 is only two sigmas here, and the normalisation makes up for the missing tails.
    static const std::vector<float> window = GaussianOfSigma(1.5f, 3);
    return FilterSeparable(TEyePlane{width, height, std::move(values)}, window, TEyeEdges::Repeated).values;
}

}  // namespace

// Filters along the rows, then filters that result along the columns, which equals one
// two-dimensional pass with the kernel's product but costs two short sums per pixel.
TEyePlane FilterSeparable(const TEyePlane& plane, std::span<const float> kernel, TEyeEdges edges)
{
    TEyePlane across{plane.width, plane.height, std::vector<float>(plane.values.size())};
    if (plane.values.empty()) return across;
    CorrelateLines(plane.values.data(), across.values.data(), plane.height, plane.width, plane.width, 1, kernel, edges);
    // The copy only provides a plane of the right size; the second pass overwrites every value.
    TEyePlane down = across;
    // Swapping the counts and steps turns columns into lines: neighbours now lie a width apart and
    // lines one value apart.
    CorrelateLines(across.values.data(), down.values.data(), plane.width, plane.height, 1, plane.width, kernel, edges);
    return down;
}

std::span<const TEyeGaussian> EyeSpread(int channel)
{
    switch (channel) {
    case 0: return kLightnessSpread;
    case 1: return kRedGreenSpread;
    default: return kBlueYellowSpread;
    }
}

std::vector<float> EyeGaussianTaps(float spreadPixels)
{
    // exp(-x^2 / s^2) is a Gaussian of sigma s / sqrt(2).
    const float sigma = std::max(spreadPixels, 1e-3f) / std::sqrt(2.0f);
    // Three sigmas each side, at least one tap. At 40 pixels per degree, for example, a spread of
    // 4.336 degrees is 173.4 pixels, sigma 122.6 and reach 368, so 737 taps; an axis of 368 pixels
    // or fewer then gets repeated edges instead of reflected ones.
    return GaussianOfSigma(sigma, std::max(1, static_cast<int>(std::ceil(3 * sigma))));
}

TEyePlane FilterOpponentChannel(const TEyePlane& plane, int channel, double pixelsPerDegree)
{
    const std::span<const TEyeGaussian> spread = EyeSpread(channel);
    float weights = 0;
    for (const TEyeGaussian& g : spread) weights += g.weight;
    TEyePlane sum{plane.width, plane.height, std::vector<float>(plane.values.size())};
    for (const TEyeGaussian& g : spread) {
        const std::vector<float> taps = EyeGaussianTaps(static_cast<float>(g.degrees * pixelsPerDegree));
        const TEyePlane filtered = FilterSeparable(plane, taps, TEyeEdges::Reflected);
        // Each Gaussian's taps already sum to 1, so with the weights scaled to sum 1 a flat plane
        // passes through unchanged, apart from rounding.
        const float weight = g.weight / weights;
        for (std::size_t i = 0; i < sum.values.size(); ++i) sum.values[i] += filtered.values[i] * weight;
    }
    return sum;
}

TVec3 XyzToOpponent(const TVec3& xyz) { return Apply(kToOpponent, xyz); }

TVec3 OpponentToXyz(const TVec3& opponent)
{
    // Computed from kToOpponent on the first call, so the two directions stay matched when that
    // matrix is changed.
    static const TMatrix kFromOpponent = Inverse(kToOpponent);
    return Apply(kFromOpponent, opponent);
}

// Filters the original once for the later comparisons. Later initialisers read earlier members:
// the lightness comes from m_blurredLab, and the windowed planes from m_lightness and the size.
// Members are initialised in the order the class declares them, so that declaration must keep
// these dependencies in order.
TEyeMeasures::TEyeMeasures(const TBitmap32& original)
    : m_width(original.Width()), m_height(original.Height()), m_nearLab(SeenLab(original, kNearPixelsPerDegree)),
      m_farLab(SeenLab(original, kFarPixelsPerDegree)), m_blurredLab(BlurredLab(original)),
      m_lightness(LightnessOf(m_blurredLab)), m_windowedLightness(SsimWindowed(m_width, m_height, m_lightness)),
      m_windowedSquare(SsimWindowed(m_width, m_height, Product(m_lightness, m_lightness)))
{
}

bool TEyeMeasures::SameSize(const TBitmap32& converted) const
{
    return converted.Width() == m_width && converted.Height() == m_height;
}

// Averages the mean colour difference at the near and the far viewing distance; only the converted
// picture is filtered here.
double TEyeMeasures::SCielab(const TBitmap32& converted) const
{
    if (!SameSize(converted)) return std::numeric_limits<double>::quiet_NaN();
    return (MeanDeltaE(m_nearLab, SeenLab(converted, kNearPixelsPerDegree)) +
            MeanDeltaE(m_farLab, SeenLab(converted, kFarPixelsPerDegree))) / 2;
}

double TEyeMeasures::LightnessSsim(const TBitmap32& converted) const
{
    if (!SameSize(converted)) return std::numeric_limits<double>::quiet_NaN();
    const std::vector<float> b = LightnessOf(BlurredLab(converted));
    // An empty picture counts as identical, which also avoids 0 / 0 at the end.
    if (b.empty()) return 1;
    const std::vector<float> meanB = SsimWindowed(m_width, m_height, b);
    const std::vector<float> squareB = SsimWindowed(m_width, m_height, Product(b, b));
    const std::vector<float> product = SsimWindowed(m_width, m_height, Product(m_lightness, b));
    // The usual SSIM constants for a range of 100, (0.01 * 100)^2 and (0.03 * 100)^2. They keep
    // the denominator above 0 where both windows are black or flat.
    constexpr double kC1 = 1, kC2 = 9;
    double sum = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double ma = m_windowedLightness[i], mb = meanB[i];
        // Variance is the windowed mean of the squares less the square of the windowed mean, so
        // both must use the same window; the covariance follows the same way from the product.
        const double va = m_windowedSquare[i] - ma * ma, vb = squareB[i] - mb * mb, cov = product[i] - ma * mb;
        // Equal windows give 1. Flat white against flat black has no variance and means of 100 and
        // 0, so it gives 1 * 9 / (10001 * 9), about 0.0001.
        sum += (2 * ma * mb + kC1) * (2 * cov + kC2) / ((ma * ma + mb * mb + kC1) * (va + vb + kC2));
    }
    return sum / static_cast<double>(b.size());
}

double TEyeMeasures::BlurredDeltaE(const TBitmap32& converted) const
{
    if (!SameSize(converted)) return std::numeric_limits<double>::quiet_NaN();
    return MeanDeltaE(m_blurredLab, BlurredLab(converted));
}

double SCielabDeltaE(const TBitmap32& original, const TBitmap32& converted, double pixelsPerDegree)
{
    if (!SameSizes(original, converted)) return std::numeric_limits<double>::quiet_NaN();
    return MeanDeltaE(SeenLab(original, pixelsPerDegree), SeenLab(converted, pixelsPerDegree));
}

double SCielab(const TBitmap32& original, const TBitmap32& converted)
{
    // Different sizes make both terms NaN, and the sum passes that on.
    return (SCielabDeltaE(original, converted, kNearPixelsPerDegree) +
            SCielabDeltaE(original, converted, kFarPixelsPerDegree)) / 2;
}

double LightnessSsim(const TBitmap32& original, const TBitmap32& converted)
{
    // The temporary filters the original anew on each call; to score several conversions of one
    // picture, keep a TEyeMeasures instead.
    return TEyeMeasures(original).LightnessSsim(converted);
}

std::vector<TVec3> BlurredSrgb(const TBitmap32& picture)
{
    const TColour32* pixels = picture.Bits();
    std::array<TEyePlane, 3> planes =
        PlanesOf(picture.Width(), picture.Height(), static_cast<std::size_t>(picture.Width()) * picture.Height(),
                 [&](std::size_t i) {
                     const TColour32 c = pixels[i];
                     return TVec3{RedOf(c) / 255.0f, GreenOf(c) / 255.0f, BlueOf(c) / 255.0f};
                 });
    // Edges are repeated rather than reflected here, and the original and the converted picture
    // get the same treatment, so their borders stay comparable.
    for (TEyePlane& plane : planes) plane = FilterSeparable(plane, MixingBlur(), TEyeEdges::Repeated);
    std::vector<TVec3> blurred(planes[0].values.size());
    for (std::size_t i = 0; i < blurred.size(); ++i) blurred[i] = PixelOf(planes, i);
    return blurred;
}

TVec3 BlurredSrgbToLab(const TVec3& srgb) { return LinearToLab({ToLinear(srgb.x), ToLinear(srgb.y), ToLinear(srgb.z)}); }

double BlurredDeltaE(const TBitmap32& original, const TBitmap32& converted)
{
    if (!SameSizes(original, converted)) return std::numeric_limits<double>::quiet_NaN();
    return MeanDeltaE(BlurredLab(original), BlurredLab(converted));
}

}  // namespace velkar
