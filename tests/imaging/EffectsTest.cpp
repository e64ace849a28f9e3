/*
 * Runs the picture effects from one shared table of calls, first with settings that must do
 * nothing and then with settings that must show. Two more tests cover effects driven by a seed and
 * parameters far outside the useful range. The exact pixels of an effect are not checked here,
 * only equality or difference against the source or another run, and the size.
 */
#include "ImagingTestPictures.h"
#include "imaging/Effects.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace velkar {
namespace {

struct TEffectCase {
    const char* name;
    // An empty function is skipped by the neutral test. The nullptr in a table row becomes such an
    // empty function, which converts to false.
    std::function<TBitmap32(const TBitmap32&)> neutral;  // nullptr where the range has no neutral value
    std::function<TBitmap32(const TBitmap32&)> active;
};

// The table is built on the first call and then lives until the program ends, so the tests can
// hold a reference to it. A row added here is picked up by both the neutral and the active test.
const std::vector<TEffectCase>& EffectCases()
{
    using P = const TBitmap32&;
    // The neutral setting is not zero everywhere: posterize uses 1, solarize 255, wave a first
    // value of 1, and a channel filter the full range 0 to 255.
    static const std::vector<TEffectCase> cases{
        {"blur", [](P p) { return BlurEdges(p, 0); }, [](P p) { return BlurEdges(p, 200); }},
        {"bleed", [](P p) { return BleedEdges(p, 0); }, [](P p) { return BleedEdges(p, 200); }},
        {"emboss", [](P p) { return EmbossEdges(p, 0); }, [](P p) { return EmbossEdges(p, 200); }},
        {"edges", [](P p) { return ApplyEdgeEffects(p, 0, 0, 0); }, [](P p) { return ApplyEdgeEffects(p, 10, 10, 10); }},
        {"sharpen", [](P p) { return Sharpen(p, 0); }, [](P p) { return Sharpen(p, 255); }},
        {"sharpen more", [](P p) { return SharpenMore(p, 0); }, [](P p) { return SharpenMore(p, 255); }},
        {"sharpen group", [](P p) { return ApplySharpenEffects(p, 0, 0); }, [](P p) { return ApplySharpenEffects(p, 5, 5); }},
        {"trace", [](P p) { return Trace(p, 0); }, [](P p) { return Trace(p, 128); }},
        {"mosaic", [](P p) { return Mosaic(p, 0, 0); }, [](P p) { return Mosaic(p, 4, 4); }},
        {"shift", [](P p) { return Shift(p, 0, 0); }, [](P p) { return Shift(p, 7, 3); }},
        {"wave", [](P p) { return Wave(p, 1, 0, 0); }, [](P p) { return Wave(p, 20, 5, 2); }},
        {"marble", nullptr, [](P p) { return Marble(p, 10, 8.0, 3); }},
        {"twist", [](P p) { return Twist(p, 0); }, [](P p) { return Twist(p, 100); }},
        {"ripple random", [](P p) { return RippleRandom(p, 0); }, [](P p) { return RippleRandom(p, 40); }},
        {"ripple tooth", [](P p) { return RippleTooth(p, 0); }, [](P p) { return RippleTooth(p, 40); }},
        {"ripple triangle", [](P p) { return RippleTriangle(p, 0); }, [](P p) { return RippleTriangle(p, 40); }},
        {"shake", [](P p) { return Shake(p, 0.0, true); }, [](P p) { return Shake(p, 0.5, false); }},
        {"spray", [](P p) { return Spray(p, 0); }, [](P p) { return Spray(p, 40); }},
        {"posterize", [](P p) { return Posterize(p, 1); }, [](P p) { return Posterize(p, 64); }},
        {"solarize", [](P p) { return Solarize(p, 255); }, [](P p) { return Solarize(p, 100); }},
        {"colour noise", [](P p) { return ColourNoise(p, 0); }, [](P p) { return ColourNoise(p, 30); }},
        {"mono noise", [](P p) { return MonoNoise(p, 0); }, [](P p) { return MonoNoise(p, 30); }},
        {"filter red", [](P p) { return ChannelFilter(p, TColourChannel::Red, 0, 255); },
         [](P p) { return ChannelFilter(p, TColourChannel::Red, 100, 150); }},
        {"filter blue", [](P p) { return ChannelFilter(p, TColourChannel::Blue, 0, 255); },
         [](P p) { return ChannelFilter(p, TColourChannel::Blue, 120, 255); }},
        {"split light", [](P p) { return SplitLight(p, 0); }, [](P p) { return SplitLight(p, 3); }},
        {"buttonize", [](P p) { return Buttonize(p, 5, 0); }, [](P p) { return Buttonize(p, 5, 200); }},
        {"seamless", [](P p) { return Seamless(p, 0); }, [](P p) { return Seamless(p, 8); }},
        {"texturize tile", nullptr, [](P p) { return TexturizeTile(p, 50); }},
        {"texturize overlap", [](P p) { return TexturizeOverlap(p, 0); }, [](P p) { return TexturizeOverlap(p, 128); }},
        {"shadow", nullptr, [](P p) { return Shadow(p, TShadowDirection::DownRight); }},
    };
    return cases;
}

TEST(Effects, NeutralValueLeavesThePicture)
{
    const TBitmap32 picture = test::GradientPicture(64, 40);
    for (const TEffectCase& effect : EffectCases())
        if (effect.neutral) {
            // The whole picture must be equal, so an effect that rounds a pixel differently at its
            // neutral setting fails.
            EXPECT_EQ(effect.neutral(picture), picture) << effect.name;
        }
}

TEST(Effects, ActiveValueChangesThePictureAndKeepsItsSize)
{
    // Width and height differ, so an effect that swaps them is caught by the size checks.
    const TBitmap32 picture = test::GradientPicture(64, 40);
    for (const TEffectCase& effect : EffectCases()) {
        const TBitmap32 result = effect.active(picture);
        EXPECT_EQ(result.Width(), 64) << effect.name;
        EXPECT_EQ(result.Height(), 40) << effect.name;
        // One changed pixel is enough, but the active setting has to be strong enough to alter
        // this gradient. A row whose effect leaves it as it was fails here.
        EXPECT_NE(result, picture) << effect.name;
    }
}

TEST(Effects, SeededEffectsRepeat)
{
    const TBitmap32 picture = test::GradientPicture(32, 32);
    // The last argument is the seed. The same seed must give the same picture again, so no state
    // may carry over from one call to the next, and a different seed must give different noise.
    EXPECT_EQ(ColourNoise(picture, 20, 7), ColourNoise(picture, 20, 7));
    EXPECT_NE(ColourNoise(picture, 20, 7), ColourNoise(picture, 20, 8));
    EXPECT_EQ(Spray(picture, 50, 3), Spray(picture, 50, 3));
}

TEST(Effects, ParameterExtremesStayInsideThePicture)
{
    // Under the sanitizers any read or write outside a picture fails this test.
    for (const auto& [w, h] : {std::pair{1, 1}, std::pair{2, 3}, std::pair{7, 1}, std::pair{1, 9}, std::pair{33, 21}}) {
        const TBitmap32 p = test::GradientPicture(w, h);
        // The values go below zero, beyond the byte range and, at 1000, far beyond the largest
        // side of 33 pixels, so offsets and block sizes exceed the whole picture.
        for (int v : {-1000, -255, 0, 1, 15, 30, 100, 255, 1000}) {
            // Marble's cell size is raised to at least 1, while its strength is passed as it is.
            // ChannelFilter gets v and -v, so for positive v its lower bound lies above its upper
            // one. Shake's strength runs from -10 to 10.
            const std::vector<TBitmap32> results{
                ApplyEdgeEffects(p, v, v, v), ApplySharpenEffects(p, v, v), Trace(p, v), Mosaic(p, v, v),
                Shift(p, v, -v), Wave(p, v, v, 2), Wave(p, v, v, 1), Marble(p, std::max(v, 1), v, 8), Twist(p, v),
                RippleRandom(p, v), RippleTooth(p, v), RippleTriangle(p, v), Shake(p, v / 100.0, true),
                Shake(p, v / 100.0, false), Spray(p, v), Posterize(p, v), Solarize(p, v), ColourNoise(p, v),
                MonoNoise(p, v), ChannelFilter(p, TColourChannel::Green, v, -v), SplitLight(p, v), Buttonize(p, v, v),
                Seamless(p, v), TexturizeTile(p, v), TexturizeOverlap(p, v), Shadow(p, TShadowDirection::UpLeft)};
            // Only the size is compared, because these tests set no expected pixels for such
            // values. The calls themselves are the main point.
            for (const TBitmap32& result : results) {
                EXPECT_EQ(result.Width(), w);
                EXPECT_EQ(result.Height(), h);
            }
        }
    }
}

}  // namespace
}  // namespace velkar
