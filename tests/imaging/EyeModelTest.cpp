#include "imaging/EyeModel.h"

#include "ImagingTestPictures.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace velkar {
namespace {

TBitmap32 Flat(int width, int height, TColour32 colour)
{
    TBitmap32 picture(width, height);
    picture.Clear(colour);
    return picture;
}

TBitmap32 Checkerboard(int size, TColour32 a, TColour32 b)
{
    TBitmap32 picture(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) picture.SetPixel(x, y, (x + y) % 2 ? a : b);
    return picture;
}

// Grey `left` on the left half, `right` on the right, the step between spread over `ramp` pixels.
TBitmap32 LightnessEdge(int width, int height, int left, int right, int ramp)
{
    TBitmap32 picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double t = ramp == 0 ? (x < width / 2 ? 0.0 : 1.0)
                                       : std::clamp((x - width / 2 + ramp / 2.0) / ramp, 0.0, 1.0);
            const auto grey = static_cast<std::uint8_t>(std::lround(left + (right - left) * t));
            picture.SetPixel(x, y, Colour32(grey, grey, grey));
        }
    return picture;
}

TEST(EyeModelTest, APictureAgainstItselfIsSeenEqual)
{
    const TBitmap32 picture = test::GradientPicture(40, 24);
    EXPECT_EQ(SCielab(picture, picture), 0.0);
    EXPECT_EQ(BlurredDeltaE(picture, picture), 0.0);
    EXPECT_NEAR(LightnessSsim(picture, picture), 1.0, 1e-9);
}

TEST(EyeModelTest, PicturesOfDifferentSizesHaveNoDifference)
{
    const TBitmap32 a = Flat(8, 8, Colour32(10, 20, 30)), b = Flat(9, 8, Colour32(10, 20, 30));
    EXPECT_TRUE(std::isnan(SCielab(a, b)));
    EXPECT_TRUE(std::isnan(LightnessSsim(a, b)));
    EXPECT_TRUE(std::isnan(BlurredDeltaE(a, b)));
}

// The filters keep a flat field flat, so two flat pictures differ by the CIELAB difference of
// their colours: the way through XYZ, the opponent channels and back loses nothing.
TEST(EyeModelTest, FlatPicturesDifferByTheirColoursDifference)
{
    const TColour32 a = Colour32(200, 120, 40), b = Colour32(30, 90, 170);
    const double expected = DeltaE76(SrgbToLab(a), SrgbToLab(b));
    for (const double distance : {kNearPixelsPerDegree, kFarPixelsPerDegree})
        EXPECT_NEAR(SCielabDeltaE(Flat(24, 16, a), Flat(24, 16, b), distance), expected, 0.02) << distance;
}

// Further away the eye mixes the pattern more into the flat colour between.
TEST(EyeModelTest, ACheckerboardOfFarLightnessesLooksWorseNear)
{
    const TColour32 dark = Colour32(20, 20, 90), light = Colour32(240, 230, 140);
    const TBitmap32 pattern = Checkerboard(48, dark, light);
    const auto mean = [](std::uint8_t u, std::uint8_t v) {
        return LinearToSrgb((SrgbToLinear(u) + SrgbToLinear(v)) / 2);
    };
    const TBitmap32 mixed = Flat(48, 48, Colour32(mean(20, 240), mean(20, 230), mean(90, 140)));
    const double near = SCielabDeltaE(mixed, pattern, kNearPixelsPerDegree);
    const double far = SCielabDeltaE(mixed, pattern, kFarPixelsPerDegree);
    EXPECT_GT(near, far + 1.0);
    EXPECT_GT(far, 0.0);
}

// Blurring an edge away loses structure that a change of brightness alone keeps.
TEST(EyeModelTest, AnEdgeBlurredAwayLowersTheStructure)
{
    const TBitmap32 edge = LightnessEdge(32, 16, 40, 200, 0);
    const TBitmap32 blurredAway = LightnessEdge(32, 16, 40, 200, 16);
    const TBitmap32 lighter = LightnessEdge(32, 16, 50, 210, 0);
    const double blurred = LightnessSsim(edge, blurredAway);
    EXPECT_LT(blurred, 0.9);
    EXPECT_LT(blurred, LightnessSsim(edge, lighter));
}

TEST(EyeModelTest, SeparableFilterReflectsOrRepeatsTheEdges)
{
    // A line of 4 values, a kernel of 5 taps: reflected, the first value meets 9, 0 | 0, 9, 18;
    // repeated, 0, 0 | 0, 9, 18. One line high, the kernel is longer than the picture is high, so
    // down the edge is repeated (and the kernel sums to 1) under both rules.
    const TEyePlane line{4, 1, {0, 9, 18, 27}};
    const std::array<float, 5> kernel{1 / 9.0f, 2 / 9.0f, 3 / 9.0f, 2 / 9.0f, 1 / 9.0f};
    const TEyePlane reflected = FilterSeparable(line, kernel, TEyeEdges::Reflected);
    const TEyePlane repeated = FilterSeparable(line, kernel, TEyeEdges::Repeated);
    const std::array<float, 4> expectReflected{5, 10, 17, 22}, expectRepeated{4, 10, 17, 23};
    for (int x = 0; x < 4; ++x) {
        EXPECT_NEAR(reflected.At(x, 0), expectReflected[static_cast<std::size_t>(x)], 1e-4) << x;
        EXPECT_NEAR(repeated.At(x, 0), expectRepeated[static_cast<std::size_t>(x)], 1e-4) << x;
    }
}

// The response of the red-green channel to one lit pixel, at the pixel: the weighted sum of each
// Gaussian's centre tap met twice (once across, once down), the weights made to sum 1.
TEST(EyeModelTest, OpponentFilterMatchesTheGaussiansByHand)
{
    constexpr int kSize = 41;
    TEyePlane impulse{kSize, kSize, std::vector<float>(kSize * kSize, 0.0f)};
    impulse.values[static_cast<std::size_t>(kSize / 2) * kSize + kSize / 2] = 1;
    const double ppd = kNearPixelsPerDegree;
    double expected = 0;
    for (const auto& [weight, degrees] : {std::pair{0.531, 0.0392}, std::pair{0.330, 0.494}}) {
        const double s = degrees * ppd;
        const int reach = static_cast<int>(std::ceil(3 * s / std::sqrt(2.0)));
        double sum = 0;
        for (int k = -reach; k <= reach; ++k) sum += std::exp(-k * k / (s * s));
        expected += weight / (0.531 + 0.330) / (sum * sum);
    }
    const TEyePlane seen = FilterOpponentChannel(impulse, 1, ppd);
    EXPECT_NEAR(seen.At(kSize / 2, kSize / 2), expected, 1e-5);
    // And a flat field stays flat, the lightness channel's negative surround included.
    const TEyePlane flat{kSize, kSize, std::vector<float>(kSize * kSize, 5.0f)};
    EXPECT_NEAR(FilterOpponentChannel(flat, 0, ppd).At(0, 7), 5.0f, 1e-4);
}

}  // namespace
}  // namespace velkar
