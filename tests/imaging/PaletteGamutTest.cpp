#include "imaging/PaletteGamut.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace velkar {
namespace {

// A dark red, a light red and a grey: a saturated red lies outside every mixture of them.
constexpr std::array<TVec3, 3> kColours{TVec3{0.41f, 0.22f, 0.17f}, TVec3{0.60f, 0.40f, 0.35f}, TVec3{0.42f, 0.42f, 0.42f}};

float LabDistance(const TVec3& a, const TVec3& b)
{
    const auto lab = [](const TVec3& c) {
        const auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
        return LinearToLab({linear(c.x), linear(c.y), linear(c.z)});
    };
    return DeltaE76(lab(a), lab(b));
}

TEST(PaletteGamutTest, AMixtureOfTheColoursStaysWhereItIs)
{
    const TPaletteGamut gamut(kColours);
    const TVec3 mixture = kColours[0] * 0.5f + kColours[1] * 0.3f + kColours[2] * 0.2f;
    EXPECT_LT(SquaredLength(gamut.Project(mixture) - mixture), 1e-4f);
    for (const TVec3& colour : kColours) {
        const TVec3 projected = gamut.Project(colour);
        EXPECT_EQ(projected.x, colour.x);
        EXPECT_EQ(projected.y, colour.y);
        EXPECT_EQ(projected.z, colour.z);
    }
}

TEST(PaletteGamutTest, AColourOutsideComesToTheNearestMixture)
{
    const TPaletteGamut gamut(kColours);
    const TVec3 saturated{0.64f, 0.14f, 0.05f};
    const TVec3 exact = TPaletteGamut::ProjectExactly(kColours, saturated);
    for (const TVec3& colour : kColours) EXPECT_LE(LabDistance(exact, saturated), LabDistance(colour, saturated));
    // A red between the two reds, more saturated than either: a mixture of them beats both.
    const TVec3 between{0.52f, 0.26f, 0.20f};
    const TVec3 mixed = TPaletteGamut::ProjectExactly(kColours, between);
    for (const TVec3& colour : kColours) EXPECT_LT(LabDistance(mixed, between), LabDistance(colour, between) - 1.0f);
    // The mixture keeps to the reds' side: redder than grey.
    EXPECT_GT(exact.x - exact.y, 0.1f);
    // The grid's interpolation is near the exact projection.
    EXPECT_LT(LabDistance(gamut.Project(saturated), exact), 2.0f);
}

TEST(PaletteGamutTest, TheSameColoursShareOneGamut)
{
    EXPECT_EQ(SharedPaletteGamut(kColours), SharedPaletteGamut(kColours));
    const std::array<TVec3, 2> other{kColours[0], kColours[1]};
    EXPECT_NE(SharedPaletteGamut(kColours), SharedPaletteGamut(other));
}

}  // namespace
}  // namespace velkar
