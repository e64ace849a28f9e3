/*
 * Checks that the effect preview shows one effect at a time, computed from the untouched original,
 * and that each control passes the right settings to its effect function. Expected pictures come
 * from calling the effect functions directly, so these tests cover the choice of effect and its
 * arguments, not the look of the effects. TEffectPreview keeps the original and the current
 * preview between calls, while ApplyEffectOf takes a picture and settings and returns the result.
 */
#include "imaging/TEffectPreview.h"

#include "ImagingTestPictures.h"
#include "imaging/Effects.h"

#include <gtest/gtest.h>

namespace velkar {
namespace {

TEST(TEffectPreview, OnlyTheLastChangedEffectIsShown)
{
    const TBitmap32 original = test::GradientPicture(48, 32);
    TEffectPreview preview(original);
    EXPECT_EQ(preview.Preview(), original);
    TEffectSettings settings;
    settings.blur = 10;
    ASSERT_TRUE(preview.ControlChanged(TEffectControl::Blur, settings));
    EXPECT_EQ(preview.Preview(), BlurEdges(original, 10));
    settings.mosaicX = 4;
    settings.mosaicY = 4;
    // The settings still hold blur = 10, so only the changed control may decide which effect is
    // shown.
    preview.ControlChanged(TEffectControl::Mosaic, settings);
    EXPECT_EQ(preview.Preview(), Mosaic(original, 4, 4)) << "the blur is not applied under the mosaic";
    EXPECT_EQ(preview.Original(), original);
}

// One control applies all the settings of its group: Bleed also brings in blur and emboss, and
// Sharpen brings in sharpenMore. Values set earlier stay in s, so each later check also shows that
// other groups do not leak in.
TEST(TEffectPreview, PagesApplyTheirGroups)
{
    const TBitmap32 p = test::GradientPicture(40, 24);
    TEffectSettings s;
    s.blur = 30;
    s.bleed = 20;
    s.emboss = 10;
    s.sharpen = 40;
    s.sharpenMore = 5;
    EXPECT_EQ(ApplyEffectOf(TEffectControl::Bleed, s, p), ApplyEdgeEffects(p, 30, 20, 10));
    EXPECT_EQ(ApplyEffectOf(TEffectControl::Sharpen, s, p), ApplySharpenEffects(p, 40, 5));
    // Two directions are applied one after the other, the second shadow on the result of the
    // first.
    s.shadowUpLeft = true;
    s.shadowDownRight = true;
    EXPECT_EQ(ApplyEffectOf(TEffectControl::Shadow, s, p),
              Shadow(Shadow(p, TShadowDirection::UpLeft), TShadowDirection::DownRight));
    // The effect gets the reversed value: 255 - 100 = 155.
    s.solarize = 100;
    EXPECT_EQ(ApplyEffectOf(TEffectControl::Solarize, s, p), Solarize(p, 155)) << "the field is 255 - threshold";
}

// A default TEffectSettings must be neutral for each control listed, so a new default that alters
// the picture fails here. The marble controls are not in the list.
TEST(TEffectPreview, StartValuesLeaveThePicture)
{
    const TBitmap32 p = test::GradientPicture(40, 24);
    const TEffectSettings start;
    for (const TEffectControl control :
         {TEffectControl::Blur, TEffectControl::Sharpen, TEffectControl::Mosaic, TEffectControl::Shift, TEffectControl::Wave,
          TEffectControl::Twist, TEffectControl::Trace, TEffectControl::Buttonize, TEffectControl::Seamless,
          TEffectControl::Posterize, TEffectControl::TexturizeOverlap, TEffectControl::Solarize,
          TEffectControl::RippleRandom, TEffectControl::RippleTooth, TEffectControl::RippleTriangle,
          TEffectControl::ColourNoise, TEffectControl::MonoNoise, TEffectControl::Shadow, TEffectControl::BlueFilter,
          TEffectControl::GreenFilter, TEffectControl::RedFilter, TEffectControl::Shake, TEffectControl::SplitLight,
          TEffectControl::Spray}) {
        EXPECT_EQ(ApplyEffectOf(control, start, p), p) << static_cast<int>(control);
    }
}

TEST(TEffectPreview, MarbleFollowsTurbulenceAndVariantOnly)
{
    const TBitmap32 original = test::GradientPicture(40, 24);
    TEffectPreview preview(original);
    TEffectSettings s;
    s.marbleTurbulence = 10;
    s.marbleScale = 6.0;
    EXPECT_TRUE(preview.ControlChanged(TEffectControl::MarbleTurbulence, s));
    // The variant was not set, so the last argument shows that its default is 1.
    EXPECT_EQ(preview.Preview(), Marble(original, 10, 6.0, 1));
    s.marbleScale = 12.0;
    // A new scale alone returns false and leaves the old preview standing, still drawn with 6.0.
    EXPECT_FALSE(preview.ControlChanged(TEffectControl::MarbleScale, s));
    EXPECT_EQ(preview.Preview(), Marble(original, 10, 6.0, 1));
    s.marbleVariant = 3;
    EXPECT_TRUE(preview.ControlChanged(TEffectControl::MarbleVariant, s));
    // The variant change redraws with all the current marble settings, so the scale of 12.0 set
    // before takes effect only now.
    EXPECT_EQ(preview.Preview(), Marble(original, 10, 12.0, 3));
}

TEST(TEffectPreview, EveryControlAtItsRangeEndsKeepsThePictureSize)
{
    // Under the sanitizers a read or write outside the picture fails here.
    const TEffectSettings low{.texturizeTile = 1, .shadowUpLeft = true};
    // The minimums of 255 with maximums of 0 give the colour filters reversed ranges. Designated
    // initialisers must follow the declaration order of TEffectSettings, so a field added here has
    // to go in its proper place.
    const TEffectSettings high{.blur = 255, .bleed = 255, .emboss = 255, .sharpen = 255, .sharpenMore = 255,
                               .mosaicX = 255, .mosaicY = 255, .shiftX = 255, .shiftY = 255, .waveLength = 255,
                               .waveAmplitude = 255, .waveMode = 2, .marbleTurbulence = 100, .marbleScale = 255.0,
                               .marbleVariant = 8, .twist = 255, .trace = 255, .buttonizeBorder = 30,
                               .buttonizeStrength = 255, .seamless = 15, .posterize = 255, .texturizeTile = 255,
                               .texturizeOverlap = 255, .solarize = 255, .rippleRandom = 255, .rippleTooth = 255,
                               .rippleTriangle = 255, .colourNoise = 255, .monoNoise = 255, .shadowUpLeft = true,
                               .shadowDownLeft = true, .shadowUpRight = true, .shadowDownRight = true,
                               .blueMin = 255, .blueMax = 0, .greenMin = 255, .greenMax = 0, .redMin = 255,
                               .redMax = 0, .shake = 1.0, .shakeHorizontal = false, .splitLight = 15, .spray = 255};
    // Sizes of one or a few pixels are far smaller than the shifts and tiles of up to 255, which
    // puts the most strain on the edge handling.
    for (const auto& [w, h] : {std::pair{1, 1}, std::pair{2, 5}, std::pair{9, 1}, std::pair{31, 17}}) {
        const TBitmap32 p = test::GradientPicture(w, h);
        // Counts through the enum by number, which relies on Spray being its last value; a control
        // added after it would not be tested.
        for (int control = 0; control <= static_cast<int>(TEffectControl::Spray); ++control)
            for (const TEffectSettings& settings : {low, high}) {
                const TBitmap32 result = ApplyEffectOf(static_cast<TEffectControl>(control), settings, p);
                EXPECT_EQ(result.Width(), w) << control;
                EXPECT_EQ(result.Height(), h) << control;
            }
    }
}

}  // namespace
}  // namespace velkar
