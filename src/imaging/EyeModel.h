#pragma once

// Measures of how far a converted picture is from its original as the eye sees both.
//
// - The blurred difference: both pictures blurred with a Gaussian of sigma 1 pixel (the scale at
//   which dithering mixes colours), taken to CIELAB, the CIE76 differences averaged.
// - S-CIELAB (Zhang and Wandell, 1996): the eye resolves lightness almost pixel-sharp and blurs
//   colour far more. Both pictures go to an opponent colour space (lightness, red-green,
//   blue-yellow), each channel is filtered by the eye's spread for it at a viewing distance, and
//   the results are compared in CIELAB.
// - SSIM of lightness: whether the structure of the picture (edges, texture) survives, on L* of
//   both pictures after the sigma 1 blur.
//
// Both pictures must have the same size: else the differences are a NaN.

#include "core/TBitmap32.h"
#include "imaging/ColourScience.h"

#include <span>
#include <vector>

namespace velkar {

// One channel of a picture, row-major.
struct TEyePlane {
    int width = 0;
    int height = 0;
    std::vector<float> values;
    float At(int x, int y) const { return values[static_cast<std::size_t>(y) * width + x]; }
};

// How a filter reads beyond the picture's edge: the edge pixel repeated, or the picture mirrored
// about its edge (the edge pixel met twice); a mirrored axis shorter than the kernel repeats its
// edge instead.
enum class TEyeEdges { Repeated, Reflected };

// The plane correlated with `kernel` (odd length, its centre in the middle) along both axes.
TEyePlane FilterSeparable(const TEyePlane& plane, std::span<const float> kernel, TEyeEdges edges);

// One Gaussian of an S-CIELAB channel's spread: exp(-(x^2 + y^2) / s^2), s in degrees of visual angle.
struct TEyeGaussian {
    float weight;
    float degrees;
};
// The Gaussians of opponent channel 0 (lightness), 1 (red-green) or 2 (blue-yellow).
std::span<const TEyeGaussian> EyeSpread(int channel);
// The taps of one Gaussian of spread s pixels, normalised to sum 1, reaching three sigmas.
std::vector<float> EyeGaussianTaps(float spreadPixels);
// An opponent channel filtered as the eye sees it at `pixelsPerDegree`: the weighted sum (weights
// normalised to sum 1) of the plane filtered by each of its Gaussians, edges reflected.
TEyePlane FilterOpponentChannel(const TEyePlane& plane, int channel, double pixelsPerDegree);

// The opponent channels of CIE XYZ (D65) and back.
TVec3 XyzToOpponent(const TVec3& xyz);
TVec3 OpponentToXyz(const TVec3& opponent);

// The viewing distances the eye measures are taken at: a monitor at 2x zoom from 60 cm, a TV
// across the room.
constexpr double kNearPixelsPerDegree = 16;
constexpr double kFarPixelsPerDegree = 32;

// The three measures against one original, its side worked out once.
class TEyeMeasures {
public:
    explicit TEyeMeasures(const TBitmap32& original);
    double SCielab(const TBitmap32& converted) const;
    double LightnessSsim(const TBitmap32& converted) const;
    double BlurredDeltaE(const TBitmap32& converted) const;

private:
    bool SameSize(const TBitmap32& converted) const;
    int m_width;
    int m_height;
    std::vector<TVec3> m_nearLab;  // as the eye sees it at the near distance, in CIELAB
    std::vector<TVec3> m_farLab;
    std::vector<TVec3> m_blurredLab;  // after the sigma 1 blur
    std::vector<float> m_lightness;   // ... its L*, and that windowed for SSIM: mean and mean square
    std::vector<float> m_windowedLightness;
    std::vector<float> m_windowedSquare;
};

// The mean S-CIELAB difference (CIE76 after the eye's filters) at one viewing distance.
double SCielabDeltaE(const TBitmap32& original, const TBitmap32& converted, double pixelsPerDegree);
// The mean of SCielabDeltaE at the near and the far distance. 0 for equal pictures.
double SCielab(const TBitmap32& original, const TBitmap32& converted);

// The mean structural similarity of the pictures' lightness after the sigma 1 blur (Gaussian
// windows of sigma 1.5, 7 taps; C1 = 1, C2 = 9 for L* 0..100). 1 for equal pictures.
double LightnessSsim(const TBitmap32& original, const TBitmap32& converted);

// The picture's sRGB values (0..1) blurred with the Gaussian of sigma 1, edges repeated outward.
std::vector<TVec3> BlurredSrgb(const TBitmap32& picture);
// A blurred sRGB value (0..1) in CIELAB.
TVec3 BlurredSrgbToLab(const TVec3& srgb);
// The mean CIE76 difference of the blurred pictures. Lower is closer; 0 for equal pictures.
double BlurredDeltaE(const TBitmap32& original, const TBitmap32& converted);

}  // namespace velkar
