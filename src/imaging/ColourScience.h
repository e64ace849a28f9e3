#pragma once

#include "core/C64Colours.h"
#include "core/TBitmap32.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace velkar {

// Colour science for the perceptual conversion and its quality measure: sRGB (IEC 61966-2-1) to
// linear light and back, CIELAB with the D65 white, and the CIE76 colour difference.

struct TVec3 {
    float x = 0, y = 0, z = 0;
    constexpr TVec3& operator+=(const TVec3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr TVec3& operator-=(const TVec3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    friend constexpr TVec3 operator+(TVec3 a, const TVec3& b) { return a += b; }
    friend constexpr TVec3 operator-(TVec3 a, const TVec3& b) { return a -= b; }
    friend constexpr TVec3 operator*(TVec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
};

constexpr float SquaredLength(const TVec3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

// The colour of a set (its first `count` entries of `colours`, indices into palette) nearest to a
// value, and the squared distance to it.
template <class TSet, class TPalette>
std::uint8_t NearestOf(const TVec3& value, const TSet& set, const TPalette& palette, float& distance)
{
    std::uint8_t best = set.colours[0];
    distance = std::numeric_limits<float>::max();
    for (int i = 0; i < set.count; ++i) {
        const std::uint8_t c = set.colours[static_cast<std::size_t>(i)];
        const float d = SquaredLength(value - palette[c]);
        if (d < distance) {
            distance = d;
            best = c;
        }
    }
    return best;
}

// One sRGB channel (0..255) in linear light (0..1), through a table.
float SrgbToLinear(std::uint8_t channel);
// Linear light (clamped to 0..1) back to an sRGB channel, rounded.
std::uint8_t LinearToSrgb(float linear);

// CIE XYZ (Y of the white 1) of linear-light sRGB, and CIELAB (L* 0..100, the D65 white) of XYZ.
TVec3 LinearToXyz(const TVec3& rgb);
TVec3 XyzToLab(const TVec3& xyz);
// CIELAB (L* 0..100) of linear-light RGB and of an sRGB colour.
TVec3 LinearToLab(const TVec3& rgb);
TVec3 SrgbToLab(TColour32 colour);

// CIE76: the Euclidean distance of two CIELAB colours.
float DeltaE76(const TVec3& a, const TVec3& b);

// Every pixel of the picture in CIELAB, row-major.
std::vector<TVec3> PictureToLab(const TBitmap32& picture);

}  // namespace velkar
