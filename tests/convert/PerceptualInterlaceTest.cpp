/*
 * Converts noise, gradients, photos, flat colours and hand-made maps to the two interlace modes
 * and checks the maps that come out. A map holds one byte per pixel, an index into one shared
 * table of mixed colours, and the checks either read those bytes (cell rules, lightness difference
 * of the pairs) or draw them through the table and compare colours. The last tests go through the
 * whole save path instead: a document is loaded, saved by file name, and the file is read back
 * through the global picture registry. Those need the registry filled and an edited settings file
 * in place first, which their fixture sees to.
 */
#include "ConvertTestSupport.h"
#include "RandomPicture.h"
#include "TestSupport.h"
#include "convert/PerceptualInterlace.h"
#include "convert/PerceptualSave.h"
#include "convert/SavePicture.h"
#include "core/TPictureRegistry.h"
#include "formats/interlace/InterlaceHelpers.h"
#include "formats/RegisterBuiltInFormats.h"
#include "imaging/PictureDifference.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace velkar {
namespace {

constexpr TInterlaceMode kModes[] = {TInterlaceMode::InterlacedFli, TInterlaceMode::Mci};
constexpr TDitherMethod kDithers[] = {TDitherMethod::None,           TDitherMethod::Bayer4,     TDitherMethod::Bayer8,
                                      TDitherMethod::FloydSteinberg, TDitherMethod::SierraLite, TDitherMethod::Atkinson};

// Built on the first call and then shared by the tests, so converter, flicker measures and drawing
// all use the same colours for an index.
const TMixTable& MixTable()
{
    static const TMixTable table = BuildMixTable();
    return table;
}

// The double-pixel check applies to both modes; the mode then decides which of the result's
// attribute sets the map is held against. Any mode other than InterlacedFli is judged as MCI, so a
// mode added to kModes needs its own branch here.
bool Legal(const TPerceptualInterlaceResult& result, TInterlaceMode mode)
{
    if (!test::DoublePixels(result.map)) return false;
    return mode == TInterlaceMode::InterlacedFli ? test::IfliLegal(result.map, result.ifli)
                                                 : test::MciLegal(result.map, result.mci);
}

// The largest lightness difference of the pairs the map uses.
float LargestFlicker(const TByteMap& map)
{
    // Starting from 0 makes an empty map report no flicker.
    float largest = 0;
    for (int i = 0; i < map.Width() * map.Height(); ++i)
        largest = std::max(largest, MixedLightnessDifference(MixTable(), map.Bits()[i]));
    return largest;
}

// Averages over map pixels, so both halves of a double pixel count, which leaves the mean
// unchanged. The map must not be empty, as its area is the divisor.
float MeanFlicker(const TByteMap& map)
{
    double sum = 0;
    for (int i = 0; i < map.Width() * map.Height(); ++i) sum += MixedLightnessDifference(MixTable(), map.Bits()[i]);
    return static_cast<float>(sum / (map.Width() * map.Height()));
}

// Comparing drawn pictures instead of maps lets two different indices count as equal when their
// table colours are the same.
TBitmap32 Shown(const TByteMap& map) { return test::PictureOf(map, MixTable()); }

TEST(PerceptualInterlaceTest, EveryDitherAndAllowanceIsLegalOnNoiseAndGradients)
{
    // Both sizes are whole multiples of 8, so no part cell is involved when the map is expected to
    // be as large as the picture.
    for (const TBitmap32& picture : {test::RandomPicture(48, 24, 3), test::GradientPicture(64, 40)})
        for (const TInterlaceMode mode : kModes)
            for (const TDitherMethod dither : kDithers)
                for (const int flicker : {0, 30, 100}) {
                    const auto result = PerceptualInterlaceConvert(picture, MixTable(), mode, {{dither, 70}, flicker});
                    EXPECT_EQ(result.map.Width(), picture.Width());
                    EXPECT_EQ(result.map.Height(), picture.Height());
                    EXPECT_TRUE(Legal(result, mode)) << int(mode) << " " << DitherMethodName(dither) << " " << flicker;
                    // The allowance bounds the worst pair, not the average: at 0, a single pair
                    // with a lightness difference above 0 fails.
                    EXPECT_LE(LargestFlicker(result.map), static_cast<float>(flicker));
                }
}

TEST(PerceptualInterlaceTest, RealPhotosAreLegalAndCloserThanTheClassicConversions)
{
    test::TShippedSettings settings;
    for (const char* name : {"astronaut.png", "chelsea.png", "coffee.png"}) {
        const TBitmap32 photo = test::SamplePhoto(name);
        // Skipping leaves the test at the first missing sample, so the photos after it are not
        // tried either.
        if (photo.Width() == 0) GTEST_SKIP() << "samples absent";
        for (const TInterlaceMode mode : kModes) {
            const auto result = PerceptualInterlaceConvert(photo, MixTable(), mode, {});
            EXPECT_TRUE(Legal(result, mode)) << name << " " << int(mode);
            // A new document for each mode, because the classic conversion changes the document's
            // picture and the next mode has to start from the photo.
            TImageDocument classic;
            test::LoadTrueColour(classic, photo);
            mode == TInterlaceMode::Mci ? classic.ColMCIBtnClick() : classic.Btn136ColClick({});
            // Both errors are taken against the same unconverted photo, and a tie fails.
            EXPECT_LT(BlurredDeltaE(photo, Shown(result.map)), BlurredDeltaE(photo, classic.Picture())) << name;
        }
    }
}

TEST(PerceptualInterlaceTest, AFlatColourStaysFlatAndExact)
{
    // Plain colours, and mixtures of two that differ little in lightness (blue with black, light
    // blue with grey), which the default allowance keeps.
    for (const std::uint8_t mixed : {0x00, 0x77, 0xFF, 0x44, 0x01, 0x78})
        for (const TInterlaceMode mode : kModes) {
            TBitmap32 flat(32, 16);
            flat.Clear(MixTable()[mixed]);
            const auto result = PerceptualInterlaceConvert(flat, MixTable(), mode, {});
            EXPECT_EQ(Shown(result.map), flat) << std::hex << int(mixed) << " mode " << int(mode);
        }
}

TEST(PerceptualInterlaceTest, APictureAlreadyLegalShowsItselfAgain)
{
    // Interlaced FLI cells: every line shows the line's background (rank 3), the colour RAM (rank 9
    // in the first cell, 12 in the second) and two pairs of its own; the pictures are their maps
    // drawn, ranks as two hexadecimal digits a double pixel.
    const std::vector<std::string> ifliRows = {
        "3393A1A199335757", "A193A199C3C37533", "99A1A193CCC53357", "33339393C5C5CCCC",
        "3393A1A199335757", "A193A199C3C37533", "99A1A193CCC53357", "33339393C5C5CCCC",
    };
    // MCI cells: background 0; the first cell's frames show ranks 1, 2 and 3, 4 of their own, the
    // second cell's the colour RAM (rank 5) beside the background.
    const std::vector<std::string> mciRows = {
        "1314232405550000", "2423141300550005", "1314232405550000", "2423141300550005",
        "1314232405550000", "2423141300550005", "1314232405550000", "2423141300550005",
    };
    for (const auto& [mode, rows] : {std::pair{TInterlaceMode::InterlacedFli, ifliRows}, std::pair{TInterlaceMode::Mci, mciRows}}) {
        TByteMap legal(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
        // Each column reads the two digits of its double pixel: in the first row, x = 2 and x = 3
        // both take the substring at 2, "93", and store 0x93. Sixteen digits thus give sixteen
        // columns, two cells side by side.
        for (int y = 0; y < legal.Height(); ++y)
            for (int x = 0; x < legal.Width(); ++x)
                legal.SetValue(x, y, static_cast<std::uint8_t>(std::stoi(rows[y].substr((x / 2) * 2, 2), nullptr, 16)));
        const TBitmap32 picture = Shown(legal);
        // The maps mix ranks such as 9 and 3, so the widest allowance used in these tests is
        // passed; a lower one could rule out a pair the picture needs.
        const auto result = PerceptualInterlaceConvert(picture, MixTable(), mode, {TDitherChoice{}, 100});
        EXPECT_EQ(Shown(result.map), picture) << int(mode);
    }
}

TEST(PerceptualInterlaceTest, PicturesSmallerThanACellGiveAnEmptyMap)
{
    for (const TInterlaceMode mode : kModes)
        for (const auto& [w, h] : {std::pair{1, 1}, std::pair{7, 5}}) {
            const auto result = PerceptualInterlaceConvert(test::RandomPicture(w, h, 1), MixTable(), mode, {});
            // The area is checked, so it is enough that one side is 0.
            EXPECT_EQ(result.map.Width() * result.map.Height(), 0) << w << "x" << h;
        }
}

TEST(PerceptualInterlaceTest, ALowFlickerAllowanceChoosesPairsOfCloserLightness)
{
    const TBitmap32 picture = test::GradientPicture(96, 48);
    for (const TInterlaceMode mode : kModes) {
        // Above any first mean that can pass: a mean is at most the largest difference, which is
        // held to 100 in the first round.
        float previous = 101;
        // The order must fall, since each mean is compared with the one before. The comparison is
        // strict, so the gradient has to use pairs that every lower step rules out.
        for (const int flicker : {100, 40, 15, 0}) {
            const auto result = PerceptualInterlaceConvert(picture, MixTable(), mode, {TDitherChoice{}, flicker});
            EXPECT_LE(LargestFlicker(result.map), static_cast<float>(flicker)) << int(mode);
            const float mean = MeanFlicker(result.map);
            EXPECT_LT(mean, previous) << int(mode) << " at " << flicker;
            previous = mean;
        }
        // Holds the mean of the last round, allowance 0. Exact comparison works because a sum of
        // zeros is exactly 0.
        EXPECT_EQ(previous, 0.0f);
    }
}

// The interlace files are read back with the second frame where it was written and the FLI-bug
// columns as stored.
std::string SettingsWithFramesAsWritten()
{
    std::string text = test::ReadTextFile(test::ShippedSettingsFile());
    for (const auto& [from, to] : {std::pair{"Move1=1", "Move1=0"}, std::pair{"FLIBug=1", "FLIBug=0"}}) {
        const auto at = text.find(from);
        // Only the first occurrence is changed, and a setting that is absent is left absent.
        if (at != std::string::npos) text.replace(at, std::string(from).size(), to);
    }
    return text;
}

// Members are constructed before the constructor body runs, so the edited settings are in place
// when the formats are registered. The destructor body likewise clears the registry before the
// settings and the directory go away.
class PerceptualInterlaceSaveTest : public ::testing::Test {
protected:
    PerceptualInterlaceSaveTest()
    {
        PictureRegistry().Clear();
        RegisterBuiltInFormats(PictureRegistry());
    }
    ~PerceptualInterlaceSaveTest() override { PictureRegistry().Clear(); }

    // Saving converts the document itself, so afterwards its map is the expected value for the
    // file. The whole maps are compared, which suits only pictures whose converted map has the
    // size the file reads back as. A failed save leaves this helper, not the calling test.
    void ExpectReadBackIdentity(const TBitmap32& picture, const std::string& name, TPictureFit fit = TPictureFit::Stretch)
    {
        TImageDocument document;
        test::LoadTrueColour(document, picture);
        TSaveRequest request;
        request.fileName = m_dir / name;
        request.options.method = TConvertMethod::Perceptual;
        request.options.fit = fit;
        ASSERT_EQ(SavePicture(document, request), TSaveResult::Written) << name;
        EXPECT_EQ(document.ColourCount(), 136);
        EXPECT_EQ(document.Picture(), Shown(document.IndexMap())) << name;
        const auto back = PictureRegistry().LoadByName(request.fileName);
        EXPECT_EQ(back->IndexMap(), document.IndexMap()) << name;
    }

    test::TScopedSettingsFile m_settings{SettingsWithFramesAsWritten()};
    test::TTempDir m_dir;
};

TEST_F(PerceptualInterlaceSaveTest, BothFormatsReadBackToTheConvertedMap)
{
    for (const char* extension : {".fp2", ".mci"}) {
        const std::string ext = extension;
        ExpectReadBackIdentity(test::RandomPicture(400, 240, 9), "noise" + ext);
        ExpectReadBackIdentity(test::GradientPicture(4000, 3000), "large" + ext, TPictureFit::Keep);
        const TBitmap32 photo = test::SamplePhoto("chelsea.png");
        // A missing sample is passed over here without skipping, so the checks below still run.
        if (photo.Width() > 0) ExpectReadBackIdentity(photo, "photo" + ext);
    }
    // Exactly the FLI screen area: taken as it is and written right of the FLI-bug columns. The
    // classic method's Render 16 choice has no say over the perceptual method's mixed colours.
    TImageDocument document;
    test::LoadTrueColour(document, test::GradientPicture(296, 200));
    TSaveRequest request;
    request.fileName = m_dir / "fli-area.fp2";
    request.options.method = TConvertMethod::Perceptual;
    request.options.ifliRender = TIfliRender::Render16;
    ASSERT_EQ(SavePicture(document, request), TSaveResult::Written);
    const auto back = PictureRegistry().LoadByName(request.fileName);
    // The map read back is wider than the document's, hence no whole-map comparison: column 0 is
    // found at 24 and column 295 at 319.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 296; ++x) ASSERT_EQ(back->IndexMap().Value(24 + x, y), document.IndexMap().Value(x, y));
}

}  // namespace
}  // namespace velkar
