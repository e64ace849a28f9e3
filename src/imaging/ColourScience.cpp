/*
 * Takes colours from sRGB bytes to linear light, on to XYZ and then to CIELAB, where distance
 * stands for visible difference. SrgbToLab runs that chain for one colour and PictureToLab for a
 * bitmap, while LinearToSrgb leads back from linear light. The only shared state is the
 * byte-to-linear table, built on first use and only read afterwards.
 */
#include "imaging/ColourScience.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace velkar {
namespace {

std::array<float, 256> MakeLinearTable()
{
    std::array<float, 256> table{};
    for (int i = 0; i < 256; ++i) {
        const double c = i / 255.0;
        table[static_cast<std::size_t>(i)] =
            static_cast<float>(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return table;
}

const std::array<float, 256>& LinearTable()
{
    // A function-local static is initialised once, even if several threads make the first call
    // together.
    static const std::array<float, 256> table = MakeLinearTable();
    return table;
}

// The CIELAB companding of a white-relative tristimulus value.
float LabCompand(float t)
{
    // The two branches meet here without a jump: the cube root of 216/24389 is 6/29, and the
    // straight line gives (8 + 16) / 116, also 6/29.
    constexpr float kEpsilon = 216.0f / 24389.0f;
    constexpr float kKappa = 24389.0f / 27.0f;
    return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16.0f) / 116.0f;
}

}  // namespace

float SrgbToLinear(std::uint8_t channel) { return LinearTable()[channel]; }

std::uint8_t LinearToSrgb(float linear)
{
    // Without the clamp, 1.2 would come out near 276, which wraps to 20 in a byte.
    const double c = std::clamp(static_cast<double>(linear), 0.0, 1.0);
    const double srgb = c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
    return static_cast<std::uint8_t>(std::lround(srgb * 255.0));
}

TVec3 LinearToXyz(const TVec3& rgb)
{
    // The rows sum to 0.95047, 1 and 1.08883, the white that XyzToLab divides by, so equal
    // channels give a* and b* of about 0.
    return {0.4124564f * rgb.x + 0.3575761f * rgb.y + 0.1804375f * rgb.z,
            0.2126729f * rgb.x + 0.7151522f * rgb.y + 0.0721750f * rgb.z,
            0.0193339f * rgb.x + 0.1191920f * rgb.y + 0.9503041f * rgb.z};
}

TVec3 XyzToLab(const TVec3& xyz)
{
    // Each tristimulus value divided by the D65 white's (0.95047, 1, 1.08883).
    const float fx = LabCompand(xyz.x / 0.95047f), fy = LabCompand(xyz.y), fz = LabCompand(xyz.z / 1.08883f);
    return {116.0f * fy - 16.0f, 500.0f * (fx - fy), 200.0f * (fy - fz)};
}

TVec3 LinearToLab(const TVec3& rgb) { return XyzToLab(LinearToXyz(rgb)); }

TVec3 SrgbToLab(TColour32 colour)
{
    return LinearToLab({SrgbToLinear(RedOf(colour)), SrgbToLinear(GreenOf(colour)), SrgbToLinear(BlueOf(colour))});
}

float DeltaE76(const TVec3& a, const TVec3& b) { return std::sqrt(SquaredLength(a - b)); }

std::vector<TVec3> PictureToLab(const TBitmap32& picture)
{
    std::vector<TVec3> lab(static_cast<std::size_t>(picture.Width()) * picture.Height());
    const TColour32* pixels = picture.Bits();
    for (std::size_t i = 0; i < lab.size(); ++i) lab[i] = SrgbToLab(pixels[i]);
    return lab;
}

}  // namespace velkar
