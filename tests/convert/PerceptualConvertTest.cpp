/*
 * Tests the perceptual conversion in two layers. The first calls PerceptualConvert on pictures in
 * memory and checks the index map against the colour rules of each mode, which Legal gathers in
 * one place. The second saves through SavePicture, reads the file back through the registry and
 * expects the same index map. Noise and gradients test the rules, while flat and already legal
 * pictures have one exact answer. The saving tests need the shared PictureRegistry() filled, which
 * their fixture does before each test and undoes afterwards.
 */
#include "ConvertTestSupport.h"
#include "TestSupport.h"
#include "convert/FliConvert.h"
#include "convert/PerceptualConvert.h"
#include "convert/PerceptualSave.h"
#include "convert/SavePicture.h"
#include "core/EVelkarError.h"
#include "core/TPictureRegistry.h"
#include "formats/RegisterBuiltInFormats.h"
#include "imaging/EyeModel.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace velkar {
namespace {

// Takes whatever defaults TDitherChoice defines, so these tests follow a change of the defaults.
const TDitherChoice kDefaultDither{};

// Tells whether the map uses no colour outside the allowed set. Allowed colours need not occur,
// and an empty map passes.
bool OnlyColours(const TByteMap& map, const std::set<std::uint8_t>& allowed)
{
    for (int y = 0; y < map.Height(); ++y)
        for (int x = 0; x < map.Width(); ++x)
            if (!allowed.contains(map.Value(x, y))) return false;
    return true;
}

// Whether the result keeps the rules of its mode.
bool Legal(const TPerceptualResult& result, TPerceptualMode mode)
{
    switch (mode) {
    case TPerceptualMode::Hires: return test::HiresLegal(result.map);
    case TPerceptualMode::Multicolour: return test::MulticolourLegal(result.map, result.background);
    // The grey picture is dithered with all 16 colours, as the grey filter re-runs the 16-colour
    // conversion on the grey picture.
    case TPerceptualMode::GoDot:
    // Neither mode has a cell rule to check, so this only makes sure that every index lies in 0 to
    // 15.
    case TPerceptualMode::Grey: return OnlyColours(result.map, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    case TPerceptualMode::Fli:
        // The size is checked before FliLegal runs, so that function gets one colour RAM entry for
        // each 8 x 8 cell: a 48 x 24 map has 6 * 3 = 18.
        return result.background == kFliBackground && test::DoublePixels(result.map) &&
               result.colourRam.size() == static_cast<std::size_t>(result.map.Width() / 8 * (result.map.Height() / 8)) &&
               test::FliLegal(result.map, result.colourRam);
    }
    // Reached only for a mode that has no case above, which then counts as not legal.
    return false;
}

// The loops over modes and dithers run over these two lists, so a new mode or method is tested
// only once it is added here.
constexpr TPerceptualMode kModes[] = {TPerceptualMode::Hires, TPerceptualMode::Multicolour, TPerceptualMode::GoDot,
                                      TPerceptualMode::Grey, TPerceptualMode::Fli};
constexpr TDitherMethod kDithers[] = {TDitherMethod::None,           TDitherMethod::Bayer4,     TDitherMethod::Bayer8,
                                      TDitherMethod::FloydSteinberg, TDitherMethod::SierraLite, TDitherMethod::Atkinson};

TBitmap32 NoisePicture(int width, int height)
{
    // The fixed seed makes the noise the same on every run, so a failure can be repeated.
    std::mt19937 random(18);
    TBitmap32 picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.SetPixel(x, y, Colour32(random() & 255, random() & 255, random() & 255));
    return picture;
}

TEST(PerceptualConvertTest, EveryModeAndDitherIsLegalOnNoiseAndGradients)
{
    // Two pictures, five modes, six dithers and two strengths make 120 conversions. Both sizes are
    // multiples of 8, so the map must be exactly as large as the picture.
    const TPaletteTable palette = test::ShippedPalette();
    // At full strength error diffusion is followed by the refinement.
    for (const TBitmap32& picture : {NoisePicture(48, 24), test::GradientPicture(64, 40)})
        for (const TPerceptualMode mode : kModes)
            for (const TDitherMethod dither : kDithers)
                for (const int strength : {70, 100}) {
                    const auto result = PerceptualConvert(picture, palette, mode, {dither, strength});
                    EXPECT_EQ(result.map.Width(), picture.Width());
                    EXPECT_EQ(result.map.Height(), picture.Height());
                    EXPECT_TRUE(Legal(result, mode)) << int(mode) << " " << DitherMethodName(dither) << " " << strength;
                }
}

TEST(PerceptualConvertTest, RealPhotosAreLegalAndCloserThanTheClassicMulticolourAndFli)
{
    const TBitmap32 photo = test::SamplePhoto("chelsea.png");
    // The photo is optional: an empty bitmap means it was not found, and the test is skipped, not
    // failed.
    if (photo.Width() == 0) GTEST_SKIP() << "samples absent";
    test::TShippedSettings settings;
    TImageDocument document;
    for (const TPerceptualMode mode : kModes)
        EXPECT_TRUE(Legal(PerceptualConvert(photo, document.RankPalette(), mode, kDefaultDither), mode)) << int(mode);
    // Closer by every measure of the eye: S-CIELAB and the blurred difference lower, the structure
    // of the lightness higher.
    const TEyeMeasures eye(photo);
    // Both pictures are measured against the original photo. Two of the measures are differences,
    // where lower is better, and the similarity of structure is better when higher.
    const auto expectCloser = [&](const TBitmap32& perceptual, const TBitmap32& classic, const char* mode) {
        EXPECT_LT(eye.SCielab(perceptual), eye.SCielab(classic)) << mode;
        EXPECT_GT(eye.LightnessSsim(perceptual), eye.LightnessSsim(classic)) << mode;
        EXPECT_LT(eye.BlurredDeltaE(perceptual), eye.BlurredDeltaE(classic)) << mode;
    };
    const auto multicolour =
        PerceptualConvert(photo, document.RankPalette(), TPerceptualMode::Multicolour, kDefaultDither);
    // The classic conversion works on the document and replaces its picture, so the photo is
    // loaded first.
    test::LoadTrueColour(document, photo);
    document.BtnMcColClick({});
    expectCloser(test::PictureOf(multicolour.map, document.C64Colors32()), document.Picture(), "multicolour");
    const auto fli = PerceptualConvert(photo, document.RankPalette(), TPerceptualMode::Fli, kDefaultDither);
    // Loaded again, because the document now holds the multicolour result; without this the
    // classic FLI would start from a picture already reduced.
    test::LoadTrueColour(document, photo);
    document.BtnFliColClick();
    expectCloser(test::PictureOf(fli.map, document.C64Colors32()), document.Picture(), "fli");
}

TEST(PerceptualConvertTest, AFlatPaletteColourStaysFlatAndExact)
{
    const TPaletteTable palette = test::ShippedPalette();
    for (const std::uint8_t colour : {0, 6, 12, 1})
        for (const TPerceptualMode mode : kModes) {
            // Grey mode takes the colour out of the picture first, so a blue one cannot come back
            // as index 6.
            if (mode == TPerceptualMode::Grey && colour == 6) continue;  // blue is no grey
            TBitmap32 flat(32, 16);
            // The OR makes the palette colour opaque and leaves its red, green and blue alone.
            flat.Clear(ColourOfIndex(palette, colour) | kOpaqueBlack);
            const auto result = PerceptualConvert(flat, palette, mode, kDefaultDither);
            // Dithering is on at its defaults here, so a single stray pixel of another colour
            // shows that an error was spread where there is none.
            EXPECT_TRUE(OnlyColours(result.map, {colour})) << int(mode) << " colour " << int(colour);
        }
}

TEST(PerceptualConvertTest, APictureAlreadyLegalConvertsToItself)
{
    const TPaletteTable palette = test::ShippedPalette();
    const TColourList colours = C64ColourList(palette);
    // Multicolour cells of background 6 with three colours of their own, double pixels; hires cells
    // of two colours each.
    const TByteMap multicolour = test::MapOfRows({
        "6622448866557766", "2244886655776666", "4488662277556666", "8866224455776666",
        "6622448866557766", "2244886655776666", "4488662277556666", "8866224455776666",
    });
    // The left cell uses only 0 and 1, the right one only 2 and 3.
    const TByteMap hires = test::MapOfRows({
        "1010101023232323", "0101010132323232", "1100110022332233", "0011001133223322",
        "1010101023232323", "0101010132323232", "1100110022332233", "0011001133223322",
    });
    const auto mc = PerceptualConvert(test::PictureOf(multicolour, colours), palette, TPerceptualMode::Multicolour,
                                      kDefaultDither);
    EXPECT_EQ(mc.map, multicolour);
    const auto hr = PerceptualConvert(test::PictureOf(hires, colours), palette, TPerceptualMode::Hires, kDefaultDither);
    EXPECT_EQ(hr.map, hires);
    // GoDot has no cell limits, so a picture legal as hires has to pass through it unchanged as
    // well.
    for (const TPerceptualMode mode : {TPerceptualMode::GoDot, TPerceptualMode::Hires})
        EXPECT_EQ(PerceptualConvert(test::PictureOf(hires, colours), palette, mode, kDefaultDither).map, hires);
    // FLI cells: black, the colour RAM (5, then 1) and two colours of their own in every line.
    const TByteMap fli = test::MapOfRows({
        "0055223311CC0099", "2233005599CC1100", "55EE7700DD11FF00", "EE005577FF00DD11",
        "0055223311CC0099", "2233005599CC1100", "55EE7700DD11FF00", "EE005577FF00DD11",
    });
    const auto fl = PerceptualConvert(test::PictureOf(fli, colours), palette, TPerceptualMode::Fli, kDefaultDither);
    EXPECT_EQ(fl.map, fli);
    // The colour RAM is one colour for a whole cell. In the left cell the first line needs 0, 5,
    // 2, 3 and the third 5, E, 7, 0; besides black they share only 5. In the right cell 0, 1, C, 9
    // and 0, 1, D, F leave only 1.
    EXPECT_EQ(fl.colourRam, (std::vector<std::uint8_t>{5, 1}));
}

TEST(PerceptualConvertTest, PicturesSmallerThanACellGiveAnEmptyMap)
{
    const TPaletteTable palette = test::ShippedPalette();
    for (const TPerceptualMode mode : kModes)
        for (const auto& [w, h] : {std::pair{1, 1}, std::pair{7, 5}}) {
            // Neither size holds a whole 8 x 8 cell, as 7 / 8 is 0 in integers. The product is
            // checked, so it is enough that one side of the map is 0.
            const auto result = PerceptualConvert(NoisePicture(w, h), palette, mode, kDefaultDither);
            EXPECT_EQ(result.map.Width() * result.map.Height(), 0) << w << "x" << h;
        }
}

TEST(PerceptualConvertTest, ZeroStrengthMatchesEveryPixelWithoutSpreading)
{
    // At 0 % a diffusion or ordered dither is no dither: the result equals that of None.
    const TPaletteTable palette = test::ShippedPalette();
    // None is given strength 100 and the others 0, which also shows that the strength has no
    // effect on None: the list contains None too, at 0.
    const TBitmap32 picture = test::GradientPicture(64, 32);
    const auto none = PerceptualConvert(picture, palette, TPerceptualMode::GoDot, {TDitherMethod::None, 100});
    for (const TDitherMethod dither : kDithers)
        EXPECT_EQ(PerceptualConvert(picture, palette, TPerceptualMode::GoDot, {dither, 0}).map, none.map)
            << DitherMethodName(dither);
    // Guards the loop above: if dithering never changed this picture, the equal maps would prove
    // nothing.
    EXPECT_NE(PerceptualConvert(picture, palette, TPerceptualMode::GoDot, kDefaultDither).map, none.map);
}

TEST(PerceptualFitTest, KeptAndCroppedRectanglesHoldTheShape)
{
    // The rectangles are left, top, right, bottom, with right and bottom exclusive, so this is 320
    // by 200.
    constexpr TRect screen{0, 0, 320, 200};
    struct TCase {
        int width, height;
        TRect kept, cropped;
    };
    // For 512 x 512, keeping the shape gives 200 x 200 and a left edge of (320 - 200) / 2 = 60.
    // Cropping keeps the full width and 512 * 200 / 320 = 320 rows, starting at (512 - 320) / 2 =
    // 96. For 1 x 1 the cropped height would be 0.625, yet the rectangle must still hold one
    // pixel.
    const TCase cases[] = {
        {512, 512, {60, 0, 260, 200}, {0, 96, 512, 416}},
        {640, 200, {0, 50, 320, 150}, {160, 0, 480, 200}},
        {320, 200, {0, 0, 320, 200}, {0, 0, 320, 200}},
        {1, 1, {60, 0, 260, 200}, {0, 0, 1, 1}},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(KeptRect(c.width, c.height, screen), c.kept) << c.width << "x" << c.height;
        EXPECT_EQ(CroppedRect(c.width, c.height, screen), c.cropped) << c.width << "x" << c.height;
    }
}

class PerceptualSaveTest : public ::testing::Test {
protected:
    PerceptualSaveTest()
    {
        // The registry outlives each test, so it is cleared before the formats are registered and
        // again in the destructor. No test then depends on what ran before it.
        PictureRegistry().Clear();
        RegisterBuiltInFormats(PictureRegistry());
    }
    ~PerceptualSaveTest() override { PictureRegistry().Clear(); }

    // Builds a request for a file in the temporary directory with the perceptual method; whatever
    // is not set here stays at the defaults of TSaveRequest.
    TSaveRequest PerceptualRequest(const std::string& name, TPictureFit fit = TPictureFit::Stretch) const
    {
        TSaveRequest request;
        request.fileName = m_dir / name;
        request.options.method = TConvertMethod::Perceptual;
        request.options.fit = fit;
        return request;
    }

    // Saves the picture as the file by the perceptual method and reads the file back.
    void ExpectReadBackIdentity(const TBitmap32& picture, const std::string& name, TPictureFit fit = TPictureFit::Stretch,
                                bool hires = false)
    {
        TImageDocument document;
        test::LoadTrueColour(document, picture);
        const TSaveRequest request = PerceptualRequest(name, fit);
        // Saving leaves the converted index map in the document, and the lines below compare the
        // file with that map. A failure here ends only this helper, and the calling test goes on.
        ASSERT_EQ(SavePicture(document, request), TSaveResult::Written) << name;
        const auto back = PictureRegistry().LoadByName(request.fileName);
        EXPECT_EQ(back->IndexMap(), document.IndexMap()) << name;
        // The legality check depends on the format. GoDot has no cell rule, so for it the equal
        // map is enough; the other checks need a cell mode.
        if (name.ends_with(".4bt")) return;
        if (name.ends_with(".fli")) {
            EXPECT_EQ(document.PictureMode(), TPictureMode::Fli);
            // Unlike in Legal no colour RAM is passed, so the check asks whether there is any
            // colour RAM with which the map is legal.
            EXPECT_TRUE(test::FliLegalForSomeColourRam(document.IndexMap())) << name;
            return;
        }
        if (hires) {
            EXPECT_TRUE(test::HiresLegal(document.IndexMap())) << name;
            return;
        }
        EXPECT_TRUE(test::MulticolourLegal(document.IndexMap(), document.BackgroundColour())) << name;
    }

    test::TShippedSettings m_settings;
    test::TTempDir m_dir;
};

TEST_F(PerceptualSaveTest, EveryBitmapFormatAndGoDotReadBackToTheSameMap)
{
    const TBitmap32 picture = NoisePicture(400, 240);
    // The settings decide which formats are tested, and each one says whether the hires or the
    // multicolour rules apply. The picture is 400 x 240, so it also has to be fitted.
    for (const TSaveableFormat& format : SaveableSettingsFormats())
        ExpectReadBackIdentity(picture, "noise" + format.fileExt, TPictureFit::Stretch, format.hires);
    ExpectReadBackIdentity(picture, "noise.4bt");
}

TEST_F(PerceptualSaveTest, LargeAndTinyPicturesAreFittedInEveryWay)
{
    for (const TPictureFit fit : {TPictureFit::Stretch, TPictureFit::Keep, TPictureFit::Crop}) {
        // The number of the fit goes into the file name, so the three rounds write separate files.
        const std::string suffix = std::to_string(static_cast<int>(fit));
        ExpectReadBackIdentity(test::GradientPicture(4000, 3000), "large" + suffix + ".koa", fit);
        // Smaller than the screen, a picture is not fitted: as in the classic method it holds no
        // whole cell to convert, and saving it must still work.
        ExpectReadBackIdentity(NoisePicture(1, 1), "tiny" + suffix + ".4bt", fit);
    }
}

TEST_F(PerceptualSaveTest, KeptBordersShowTheBackground)
{
    TImageDocument document;
    test::LoadTrueColour(document, test::GradientPicture(400, 400));
    const TSaveRequest request = PerceptualRequest("square.koa", TPictureFit::Keep);
    ASSERT_EQ(SavePicture(document, request), TSaveResult::Written);
    // A square on the 320 x 200 screen leaves 60 columns either side.
    for (const int x : {0, 59, 260, 319})
        for (const int y : {0, 100, 199}) EXPECT_EQ(document.IndexMap().Value(x, y), document.BackgroundColour());
}

TEST_F(PerceptualSaveTest, FliIsSavedAsConvertedAndReadsBackToTheSameMap)
{
    // The classic conversion's geometry: a picture of another size is fitted to the FLI screen
    // area, the columns the FLI bug hides left black; a 296-column picture is taken as it is.
    ExpectReadBackIdentity(NoisePicture(400, 240), "noise.fli");
    ExpectReadBackIdentity(test::GradientPicture(296, 200), "gradient.fli");
    // At 640 x 200 the picture is too wide in shape to fill the screen area with Keep, so the map
    // with its borders also has to be legal FLI and read back unchanged.
    ExpectReadBackIdentity(test::GradientPicture(640, 200), "kept.fli", TPictureFit::Keep);
}

}  // namespace
}  // namespace velkar
