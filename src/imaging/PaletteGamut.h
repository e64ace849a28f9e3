#pragma once

#include "imaging/ColourScience.h"

#include <array>
#include <memory>
#include <span>
#include <vector>

namespace velkar {

// CIELAB's local metric around a colour: the rows of its derivative by the sRGB channels, so that
// |J d| is (nearly) the CIELAB distance of a small sRGB step d. Distances between colours that a
// fine pattern mixes are measured with it: the pattern is seen as the mean of its sRGB values, and
// the eye judges that mean in CIELAB.
struct TLabMetric {
    std::array<TVec3, 3> rows;  // dL, da, db by (r, g, b)
    TVec3 Apply(const TVec3& d) const
    {
        return {rows[0].x * d.x + rows[0].y * d.y + rows[0].z * d.z, rows[1].x * d.x + rows[1].y * d.y + rows[1].z * d.z,
                rows[2].x * d.x + rows[2].y * d.y + rows[2].z * d.z};
    }
    float Squared(const TVec3& d) const { return SquaredLength(Apply(d)); }
};

// The metric at an sRGB colour (0..1 each channel), for steps in the same units.
TLabMetric LabMetricAt(const TVec3& srgb);

// The colours a dithered pattern of a few palette colours can show: every mixture of them, as the
// eye mixes a fine pattern at a normal viewing distance (the mean of the sRGB values it blurs). A
// colour outside that set (a saturated red no C64 colour reaches) cannot be paid back by dithering:
// its error only grows, streaks and pulls the neighbours off. Projecting it first onto the nearest
// mixture, nearest as CIELAB measures it around the colour, keeps its lightness and hue as far as
// the palette allows and leaves dithering only what it can reach.
class TPaletteGamut {
public:
    // colours: sRGB values 0..1, at least one.
    explicit TPaletteGamut(std::span<const TVec3> colours);

    // The nearest mixture of the colours to an sRGB colour (0..1 each channel), interpolated from a
    // grid of exact projections. The colours themselves stay exactly as they are.
    TVec3 Project(const TVec3& srgb) const;

    // The exact projection (slow; for building the grid and for tests).
    static TVec3 ProjectExactly(std::span<const TVec3> colours, const TVec3& srgb);

private:
    static constexpr int kGridSteps = 16;  // 17 points a channel
    std::vector<TVec3> m_colours;
    std::array<TVec3, (kGridSteps + 1) * (kGridSteps + 1) * (kGridSteps + 1)> m_grid{};
};

// The gamut of the colours, built once per set of colours and shared (conversions of many pictures
// with the same palette, in parallel, build it once).
std::shared_ptr<const TPaletteGamut> SharedPaletteGamut(std::span<const TVec3> colours);

}  // namespace velkar
