/*
 * Checks the path from a save request to a written file: which writer an extension selects,
 * whether the picture is first fitted to a format's area, what the conversion does to the document
 * and what the picture registry reads back. Most tests build a document from a synthetic picture,
 * call SavePicture on a path in a temporary folder and compare the reloaded picture with the
 * document, so writer, reader and the state shown in the window are held against one another. The
 * registry is shared by the whole program, so the fixture empties it before and after a test, and
 * its own settings file is in place before the formats are registered.
 */
#include "ConvertTestSupport.h"
#include "TestSupport.h"
#include "convert/PerceptualSave.h"
#include "convert/SavePicture.h"
#include "core/EVelkarError.h"
#include "core/TPictureRegistry.h"
#include "formats/IniPicFixtures.h"
#include "formats/RegisterBuiltInFormats.h"
#include "formats/interlace/TIfliPic.h"
#include "formats/pc/JpegFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

namespace velkar {
namespace {

using test::TScopedSettingsFile;
using test::TTempDir;

// The shipped palettes with formats of the test's own: a saveable Koala layout, one not saveable,
// and a saveable one whose FileExt is written in capitals.
std::string NotSaveable(std::string body)
{
    // The 10 is the length of the text searched for. Should the body lack it, find gives npos and
    // replace throws std::out_of_range, so a changed fixture body stops the test instead of
    // slipping through as saveable.
    body.replace(body.find("Saveable=1"), 10, "Saveable=0");
    return body;
}

// Cuts the shipped settings at their format list and appends a list of three, so the palettes stay
// real while the saveable formats are known exactly. Num has to agree with the number of [FormatN]
// sections that follow.
std::string SaveSettingsText()
{
    std::string text = test::ReadTextFile(test::ShippedSettingsFile());
    text = text.substr(0, text.find("[Formats]"));
    return text + "[Formats]\nNum=3\n[Format1]\n" + test::KoalaBody(".koa") + "[Format2]\n" +
           NotSaveable(test::KoalaBody(".xyz")) + "[Format3]\n" + test::KoalaBody(".KOB");
}

// Everything but the name keeps its default. The tests lean on that: with replaceExisting
// untouched, a save onto an existing file is refused.
TSaveRequest SaveAs(const std::filesystem::path& file)
{
    TSaveRequest request;
    request.fileName = file;
    return request;
}

// The rectangle is given as left, top, right, bottom, with the right and bottom edges outside it:
// {100, 50, 164, 98} selects 64 x 48 pixels.
TSaveRequest SelectAs(const std::filesystem::path& file, const TRect& selection)
{
    TSaveRequest request = SaveAs(file);
    request.fitting = TFitting::SelectArea;
    request.selection = selection;
    return request;
}

// Tells a map of plain colours, at most 15, from one that also holds mixed values, 16 and up. The
// empty case needs its own answer, because max_element on an empty range returns the end pointer,
// which must not be dereferenced.
std::uint8_t MaxIndex(const TByteMap& map)
{
    return map.Empty() ? 0 : *std::max_element(map.Bits(), map.Bits() + map.Width() * map.Height());
}

// The settings member is built before the constructor's body runs, so registration finds the
// test's settings in force. On the way out the destructor's body clears the registry while both
// members still exist; the temporary folder goes next and the settings last, in reverse order of
// declaration.
class SavePictureTest : public ::testing::Test {
protected:
    SavePictureTest() : m_settings(SaveSettingsText())
    {
        // Starting from an empty registry keeps formats registered by an earlier test in the same
        // process from adding to this one's.
        PictureRegistry().Clear();
        RegisterBuiltInFormats(PictureRegistry());
    }
    ~SavePictureTest() override { PictureRegistry().Clear(); }

    // Puts a picture in the state of a true-colour image not yet reduced to C64 colours, so that a
    // save in a C64 format has to run the conversion itself.
    TImageDocument DocumentOf(const TBitmap32& picture)
    {
        TImageDocument document;
        document.SetPicture(picture);
        document.SetColourCount(256);
        document.SetPictureMode(TPictureMode::TrueColour);
        document.SetPaletteMapped(false);
        return document;
    }
    // Loading goes through the registry by file name, not through a chosen reader, so the
    // ClassName checks also show that the written file is recognised as its own format.
    std::unique_ptr<TGraphic> ReadBack(const std::filesystem::path& file) { return PictureRegistry().LoadByName(file); }

    TScopedSettingsFile m_settings;
    TTempDir m_dir;
};

TEST_F(SavePictureTest, SaveableFormatsAreTheSectionsMarkedSo)
{
    // The .xyz section is left out because it is marked Saveable=0, and .KOB keeps the capitals of
    // its FileExt.
    const std::vector<TSaveableFormat> expected{{"Koala", ".koa"}, {"Koala", ".KOB"}};
    EXPECT_EQ(SaveableSettingsFormats(), expected);
}

// The typed extension is lowered before it is compared, while a settings FileExt is taken as it
// stands. So .KOA becomes .koa and matches, but .KOB becomes .kob and misses the FileExt .KOB,
// even though it was typed exactly like that.
TEST_F(SavePictureTest, DispatchComparesBuiltInRowsInLowerCaseAndSettingsFormatsAsWritten)
{
    const auto formats = SaveableSettingsFormats();
    const struct {
        const char* extension;
        TSaveWriter writer;
    } cases[]{
        {".jpg", TSaveWriter::Jpeg}, {".GIF", TSaveWriter::Gif},        {".Bmp", TSaveWriter::Bmp},
        {".4bt", TSaveWriter::GoDot}, {".CLP", TSaveWriter::GoDot},     {".FP2", TSaveWriter::Ifli},
        {".mci", TSaveWriter::Mci},   {".FLI", TSaveWriter::Fli},       {".koa", TSaveWriter::SettingsFormat},
        {".KOA", TSaveWriter::SettingsFormat}, {".KOB", TSaveWriter::None}, {".kob", TSaveWriter::None},
        {".xyz", TSaveWriter::None},  {".png", TSaveWriter::Png},       {".PNG", TSaveWriter::Png},
        {"", TSaveWriter::None},
    };
    for (const auto& c : cases) EXPECT_EQ(SaveWriterFor(c.extension, formats), c.writer) << c.extension;
}

// The settings formats follow the built-in ones in the order of their sections. The .KOB entry is
// listed although no typed name reaches it, since the filter shows the formats and does not
// dispatch.
TEST_F(SavePictureTest, FilterListsEachSaveableFormatOnce)
{
    const std::string filter = SaveDialogFilter(SaveableSettingsFormats());
    EXPECT_TRUE(filter.starts_with("IFLI Image (*.fp2)|*.fp2|FLI Image (*.fli)|*.fli|"));
    EXPECT_TRUE(filter.ends_with(
        "|JPEG Image (*.jpg)|*.jpg|PNG Image (*.png)|*.png|Koala (*.koa)|*.koa|Koala (*.KOB)|*.KOB"));
    EXPECT_EQ(filter.find("xyz"), std::string::npos);
}

TEST_F(SavePictureTest, FilterExtensionsFollowTheFilter)
{
    // The positions in this list are the filter indices: .fli is 1, .mci 2, .png 8 and .koa 9. A
    // format put in front of these shifts the numbers expected by the test of the dialog's start.
    const std::vector<std::string> expected{".fp2", ".fli", ".mci", ".4bt", ".clp", ".bmp",
                                            ".gif", ".jpg", ".png", ".koa", ".KOB"};
    EXPECT_EQ(SaveFilterExtensions(SaveableSettingsFormats()), expected);
}

TEST_F(SavePictureTest, TheDialogStartsAtThePicturesOwnFormatElseTheLastChosenElseTheFirst)
{
    const std::vector<std::string> filter = SaveFilterExtensions(SaveableSettingsFormats());
    const struct {
        std::vector<std::string> own;
        const char* last;
        int expected;
    } cases[]{
        {{".fli", ".png"}, ".mci", 1},  // the current file's format first
        {{".tif", ".PNG"}, ".mci", 8},  // then the opened file's, in any case
        {{".tif", ".d64"}, ".mci", 2},  // a picture of no savable format: the last chosen
        {{".koa", ""}, "", 9},          // a settings format
        {{".kob", ""}, ".KOA", 9},      // a FileExt in capitals matches no typed name
        {{"", ""}, "", 0},              // nothing known: the first entry
        {{".tif"}, ".xyz", 0},          // a last choice of no format
    };
    for (const auto& c : cases) EXPECT_EQ(InitialSaveFilter(filter, c.own, c.last), c.expected) << c.own.front() << c.last;
}

// GoDot is fitted only when it exceeds 320 x 200 in one direction, so 160 x 100 stays as it is.
// MCI is fitted from a smaller size as well, FLI and IFLI take 296 x 200 unfitted, and a JPEG of
// 4000 x 3000 is left alone.
TEST_F(SavePictureTest, FittingRules)
{
    const struct {
        TSaveWriter writer;
        int width, height;
        bool fits;
    } cases[]{
        {TSaveWriter::GoDot, 160, 100, false}, {TSaveWriter::GoDot, 321, 200, true},
        {TSaveWriter::GoDot, 320, 201, true},  {TSaveWriter::SettingsFormat, 320, 200, false},
        {TSaveWriter::SettingsFormat, 320, 201, true}, {TSaveWriter::Mci, 320, 200, false},
        {TSaveWriter::Mci, 160, 100, true},    {TSaveWriter::Fli, 296, 200, false},
        {TSaveWriter::Fli, 320, 200, true},    {TSaveWriter::Ifli, 296, 200, false},
        {TSaveWriter::Ifli, 100, 100, true},   {TSaveWriter::Jpeg, 4000, 3000, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NeedsFitting(c.writer, c.width, c.height), c.fits) << int(c.writer) << " " << c.width << "x" << c.height;
}

// A photo saved in a C64 format is fitted to the format's area anyway: it may be decoded at about
// that size, and the fitted picture comes out as from the whole photo, whichever the method.
TEST_F(SavePictureTest, APhotoDecodedAtTheFittedSizeFitsAsTheWholePhotoDoes)
{
    // Red and green run over their full range across the photo, and blue swings between 28 and
    // 228, so the cast to a byte cannot wrap. The slow waves leave no fine detail that a reduced
    // decoding would lose.
    TBitmap32 photo(1600, 1000);
    for (int y = 0; y < photo.Height(); ++y)
        for (int x = 0; x < photo.Width(); ++x)
            photo.SetPixel(x, y, Colour32(static_cast<std::uint8_t>(x * 255 / 1599), static_cast<std::uint8_t>(y * 255 / 999),
                                          static_cast<std::uint8_t>(128 + 100 * std::sin(x / 150.0) * std::cos(y / 120.0))));
    const std::vector<std::uint8_t> jpeg = EncodeJpeg(photo);
    const TBitmap32 whole = DecodeJpeg(jpeg).picture;
    for (const TSaveWriter writer : {TSaveWriter::SettingsFormat, TSaveWriter::Fli, TSaveWriter::GoDot}) {
        const std::optional<TPcMinimumSize> minimum = FittedDecodingSize(writer, TFitting::Resize);
        ASSERT_TRUE(minimum);
        // Reduced decoding works in eighths. One eighth of 1600 x 1000 is 200 x 125, too small for
        // the area, so two eighths, 400 x 250, is the least that will do, and all three writers
        // are expected to get it.
        const TBitmap32 reduced = DecodeJpegAtLeast(jpeg, minimum).picture;
        EXPECT_EQ(reduced.Width(), 400);  // 2/8 of the photo still covers 320 x 200
        // Both methods are run because the fitting takes the options, so the tolerance has to hold
        // for each of them.
        for (const TConvertMethod method : {TConvertMethod::Classic, TConvertMethod::Perceptual}) {
            TConvertOptions options;
            options.method = method;
            const TRect area = FittingArea(writer);
            const TBitmap32 fromWhole = FitPicture(whole, whole.BoundsRect(), area, options);
            const TBitmap32 fromReduced = FitPicture(reduced, reduced.BoundsRect(), area, options);
            // Equal sizes are a condition for the loop below, which reads both pictures at the
            // coordinates of the first.
            ASSERT_EQ(fromReduced.Width(), fromWhole.Width());
            ASSERT_EQ(fromReduced.Height(), fromWhole.Height());
            long long total = 0;
            int largest = 0;
            for (int y = 0; y < fromWhole.Height(); ++y)
                for (int x = 0; x < fromWhole.Width(); ++x) {
                    const TColour32 a = fromWhole.Pixel(x, y), b = fromReduced.Pixel(x, y);
                    // Each pixel gives three differences, one for each channel, which is why the
                    // mean divides by three times the pixel count: 192000 values for a picture of
                    // 320 x 200.
                    for (const int d : {RedOf(a) - RedOf(b), GreenOf(a) - GreenOf(b), BlueOf(a) - BlueOf(b)}) {
                        total += std::abs(d);
                        largest = std::max(largest, std::abs(d));
                    }
                }
            const double mean = static_cast<double>(total) / (3.0 * fromWhole.Width() * fromWhole.Height());
            // The two limits catch different faults. A shift of 2 over the whole picture stays
            // under the largest allowed difference but breaks the mean, while one pixel off by 9
            // hardly moves the mean but breaks the other limit.
            EXPECT_LE(mean, 1.0) << int(writer) << " " << int(method);
            EXPECT_LE(largest, 8) << int(writer) << " " << int(method);
        }
    }
    // The PC formats keep the picture whole; a selected area counts the whole picture's pixels.
    EXPECT_FALSE(FittedDecodingSize(TSaveWriter::Png, TFitting::Resize));
    EXPECT_FALSE(FittedDecodingSize(TSaveWriter::None, TFitting::Resize));
    // A selection is given in pixels of the full picture, so its coordinates would point elsewhere
    // in a photo decoded at a quarter of its size.
    EXPECT_FALSE(FittedDecodingSize(TSaveWriter::SettingsFormat, TFitting::SelectArea));
    EXPECT_EQ(FittedDecodingSize(TSaveWriter::Fli, TFitting::Resize)->width, kFliVisibleWidth);
}

TEST_F(SavePictureTest, FittedPictureStretchesIntoTheAreaOnBlack)
{
    // A square source shows that the picture is stretched and its proportions are not kept: 10 x
    // 10 becomes 296 x 200.
    TBitmap32 white(10, 10);
    white.Clear(0xFFFFFFFFu);
    const TBitmap32 fitted = FittedPicture(white, white.BoundsRect(), kFliScreenArea);
    ASSERT_EQ(fitted.Width(), 320);
    ASSERT_EQ(fitted.Height(), 200);
    // Columns 22 and 23 lie on either side of the left edge, 318 and 319 on either side of the
    // right one. The filled part is thus 318 - 23 + 1 = 296 columns wide, and row 199 shows that
    // it reaches the last line.
    for (int x : {0, 22, 319}) EXPECT_EQ(fitted.Pixel(x, 100), kOpaqueBlack) << x;
    for (int x : {23, 200, 318}) EXPECT_EQ(fitted.Pixel(x, 199), 0xFFFFFFFFu) << x;
}

TEST_F(SavePictureTest, FliOfA320x200PictureIsSqueezedIntoColumns23To318)
{
    // A picture of the palette's white only: no dithering error spreads into the black border.
    TImageDocument document;
    TBitmap32 white(320, 200);
    // The white comes from the document's own palette, so the conversion finds an exact match and
    // has no error to spread.
    white.Clear(document.C64Colors32()[1]);
    document.SetPicture(white);
    document.SetColourCount(256);
    const auto file = m_dir / "squeezed.fli";
    ASSERT_EQ(SavePicture(document, SaveAs(file)), TSaveResult::Written);
    EXPECT_EQ(document.PictureMode(), TPictureMode::Fli);
    // Pixels come in pairs: the pairs 22/23 and 318/319 each take one of their two colours.
    for (int y : {0, 100, 199}) {
        // Columns 21 and 24 are the nearest whose pairs, 20/21 and 24/25, lie wholly on one side
        // of the edge at 23.
        for (int x : {0, 21}) EXPECT_EQ(document.IndexMap().Value(x, y), 0) << x << "," << y;
        for (int x : {24, 160, 317}) EXPECT_EQ(document.IndexMap().Value(x, y), 1) << x << "," << y;
    }
    const auto back = ReadBack(file);
    EXPECT_STREQ(back->ClassName(), "TFliPic");
    for (int x : {24, 160, 318}) EXPECT_EQ(back->IndexMap().Value(x, 100), 1) << x;
}

TEST_F(SavePictureTest, AfterAnFliSaveThePictureShowsWhatTheFileHolds)
{
    // A yellow-to-navy gradient makes cells whose lines the writer has to fit: its colour-RAM vote
    // can pick another colour than the one the converter's map needs.
    TImageDocument document;
    TBitmap32 gradient(320, 200);
    for (int y = 0; y < 200; ++y) {
        // Runs linearly from the top value in row 0 to the bottom value in row 199 and meets both
        // exactly. The product is taken before the division to keep precision in whole numbers:
        // for mix(255, 0) in row 100, -25500 / 199 is cut to -128, giving 127.
        const auto mix = [y](int top, int bottom) { return static_cast<std::uint8_t>(top + (bottom - top) * y / 199); };
        for (int x = 0; x < 320; ++x) gradient.SetPixel(x, y, Colour32(mix(255, 0), mix(255, 0), mix(0, 128)));
    }
    document.SetPicture(gradient);
    document.SetColourCount(256);
    const auto file = m_dir / "gradient.fli";
    ASSERT_EQ(SavePicture(document, SaveAs(file)), TSaveResult::Written);
    const auto back = ReadBack(file);
    // Compares the whole map: if the document kept the converter's map where the writer chose
    // another colour, this would differ.
    EXPECT_EQ(back->IndexMap(), document.IndexMap());
}

TEST_F(SavePictureTest, Fp2Of296x200IsOnlyConverted)
{
    TImageDocument document = DocumentOf(test::GradientPicture(296, 200));
    const auto file = m_dir / "only.fp2";
    ASSERT_EQ(SavePicture(document, SaveAs(file)), TSaveResult::Written);
    // The document keeps its 296 columns, while the reader of the file returns the full screen of
    // 320 x 200.
    EXPECT_EQ(document.Picture().Width(), 296);
    EXPECT_EQ(document.ColourCount(), 136);
    const auto back = ReadBack(file);
    EXPECT_STREQ(back->ClassName(), "TIfliPic");
    EXPECT_EQ(back->GetWidth(), 320);
    EXPECT_EQ(back->GetHeight(), 200);
}

TEST_F(SavePictureTest, Fp2AfterRender16HandsTheWriterTheFramePairsMixed)
{
    TImageDocument document = DocumentOf(test::GradientPicture(296, 200));
    TSaveRequest request = SaveAs(m_dir / "render16.fp2");
    request.options.ifliRender = TIfliRender::Render16;
    // A second document goes through the conversion alone, which exposes the map as it is before
    // the save mixes it.
    TImageDocument converted = DocumentOf(test::GradientPicture(296, 200));
    RunWriterConversion(TSaveWriter::Ifli, converted, request.options);
    // Without this the test would prove nothing: only when the converted map is still plain does
    // the mixing during the save make a difference.
    ASSERT_LT(MaxIndex(converted.IndexMap()), 16) << "Render 16 leaves plain colours";
    ASSERT_EQ(SavePicture(document, request), TSaveResult::Written);
    // The same map handed over mixed by hand gives the same file.
    TIfliPic expected;
    expected.IndexMap() = MixedMapOfFramePairs(converted.IndexMap());
    std::vector<std::uint8_t> bytes;
    expected.SaveToStream(bytes);
    const std::string written = test::ReadTextFile(request.fileName);
    // Compared byte for byte with the output of the writer fed directly, so a difference anywhere
    // in the file shows, not just in the decoded picture.
    EXPECT_EQ(std::vector<std::uint8_t>(written.begin(), written.end()), bytes);
    // The window then shows the two frames' colours mixed, as the file holds them.
    EXPECT_EQ(document.ColourCount(), 136);
    EXPECT_EQ(document.PictureMode(), TPictureMode::InterlacedFli);
    EXPECT_EQ(document.IndexMap().Width(), 296);
    // A value of 16 or more cannot come from a map of plain colours, so the document must have
    // taken over the mixed map and not the converter's.
    EXPECT_GE(MaxIndex(document.IndexMap()), 16);
}

TEST_F(SavePictureTest, GoDotOfA160x100PictureIsNotEnlarged)
{
    TImageDocument document = DocumentOf(test::GradientPicture(160, 100));
    const auto file = m_dir / "small.4bt";
    ASSERT_EQ(SavePicture(document, SaveAs(file)), TSaveResult::Written);
    // The conversion keeps whole cells; nothing is stretched.
    EXPECT_EQ(document.Picture().Width(), 160);
    // Only complete rows of cells are kept: 100 / 8 gives 12, and 12 * 8 is 96, so the last four
    // lines are dropped. The width, 20 cells, loses nothing.
    EXPECT_EQ(document.Picture().Height(), 96);
    EXPECT_EQ(document.PictureMode(), TPictureMode::GoDot);
    const auto back = ReadBack(file);
    EXPECT_STREQ(back->ClassName(), "TGodPic");
    // A clip holds whole 8 x 8 tiles.
    ASSERT_EQ(back->IndexMap().Width(), 160);
    ASSERT_EQ(back->IndexMap().Height(), 96);
    for (int y : {0, 50, 95})
        for (int x : {0, 80, 159}) EXPECT_EQ(back->IndexMap().Value(x, y), document.IndexMap().Value(x, y));
}

TEST_F(SavePictureTest, MciOfAnotherSizeIsFittedTo320x200)
{
    TImageDocument document = DocumentOf(test::GradientPicture(100, 60));
    const auto file = m_dir / "fitted.mci";
    ASSERT_EQ(SavePicture(document, SaveAs(file)), TSaveResult::Written);
    EXPECT_EQ(document.Picture().Width(), 320);
    EXPECT_EQ(document.Picture().Height(), 200);
    EXPECT_EQ(document.PictureMode(), TPictureMode::MulticolourInterlace);
    const auto back = ReadBack(file);
    EXPECT_STREQ(back->ClassName(), "TMciPic");
    EXPECT_EQ(back->GetWidth(), 320);
}

TEST_F(SavePictureTest, SettingsFormatGetsTheBackgroundAndTheExtensionAsTyped)
{
    TImageDocument document = DocumentOf(test::GradientPicture(320, 200));
    // The capitals match the .koa format once lowered, but the file has to keep the name as typed:
    // on a case-sensitive file system the reads below would not find it otherwise.
    const auto file = m_dir / "typed.KOA";
    ASSERT_EQ(SavePicture(document, SaveAs(file)), TSaveResult::Written);
    EXPECT_EQ(document.ColourCount(), 4);
    const std::string bytes = test::ReadTextFile(file);
    // Has to hold before the byte at offset 10002 is read.
    ASSERT_EQ(bytes.size(), test::kKoalaSize);
    // A Koala file starts with 2 bytes of load address, 8000 of bitmap, 1000 of screen and 1000 of
    // colour RAM, which puts the background colour at offset 10002. A C64 colour needs only the
    // low four bits.
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[10002]) & 0x0F, document.BackgroundColour());
    const auto back = ReadBack(file);
    EXPECT_STREQ(back->ClassName(), "TIniPic");
    EXPECT_EQ(back->IndexMap(), document.IndexMap());
}

// Four quadrants of palette colours: white, red / blue, green. A file holding only the top-left
// crop of the screen shows no green.
TBitmap32 Quadrants(const TImageDocument& colours, int width, int height)
{
    const TColourList& c64 = colours.C64Colors32();
    TBitmap32 picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool right = x >= width / 2;
            // Exact palette entries are used so that a conversion can keep them as they are, and
            // the tests can ask for the indices 5 and 6 in the result.
            picture.SetPixel(x, y, y < height / 2 ? c64[right ? 2 : 1] : c64[right ? 5 : 6]);
        }
    return picture;
}

TEST_F(SavePictureTest, AConvertedPictureLargerThanTheScreenIsSavedWhole)
{
    using TConversion = void (*)(TImageDocument&);
    // These documents have already been converted when they are saved, at a size larger than the
    // screen. The save must therefore fit the whole picture and convert again, also when the
    // file's format differs from the first conversion's, as with FLI saved as Koala.
    const struct {
        const char* name;
        TConversion convert;
        const char* file;
    } cases[]{
        {"multicolour", [](TImageDocument& d) { d.BtnMcColClick(TConvertOptions{}); }, "mc.koa"},
        {"multicolour", [](TImageDocument& d) { d.BtnMcColClick(TConvertOptions{}); }, "mc.fli"},
        {"GoDot", [](TImageDocument& d) { d.Btn16ColClick(); }, "godot.fli"},
        {"GoDot", [](TImageDocument& d) { d.Btn16ColClick(); }, "godot.4bt"},
        {"FLI", [](TImageDocument& d) { d.BtnFliColClick(); }, "fli.koa"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " saved as " + c.file);
        const TImageDocument colours;
        TImageDocument document = DocumentOf(Quadrants(colours, 512, 512));
        c.convert(document);
        ASSERT_EQ(SavePicture(document, SaveAs(m_dir / c.file)), TSaveResult::Written);
        ASSERT_EQ(document.Picture().Width(), 320);
        ASSERT_EQ(document.Picture().Height(), 200);
        const auto back = ReadBack(m_dir / c.file);
        EXPECT_EQ(back->IndexMap(), document.IndexMap());
        EXPECT_EQ(back->Picture(), document.Picture());
        // The bottom-right quadrant reached the file.
        EXPECT_EQ(back->IndexMap().Value(300, 180), 5);
        // The quadrants meet at row 256, so a crop of the first 200 lines would hold neither green
        // nor blue. Fitted whole, row 180 of 200 comes from about row 460 of 512, well inside the
        // lower half.
        EXPECT_EQ(back->IndexMap().Value(100, 180), 6);
    }
}

// Saving in a PC format must leave the document's picture untouched. The reloaded pixels are
// compared only for BMP and PNG: JPEG is lossy and GIF holds at most 256 colours, so for those two
// only the size is checked.
TEST_F(SavePictureTest, PcFormatsWriteTheShownPictureAsItIs)
{
    const TBitmap32 picture = test::GradientPicture(123, 45);
    for (const char* name : {"shown.bmp", "shown.GIF", "shown.jpg", "shown.png"}) {
        SCOPED_TRACE(name);
        TImageDocument document = DocumentOf(picture);
        ASSERT_EQ(SavePicture(document, SaveAs(m_dir / name)), TSaveResult::Written);
        EXPECT_EQ(document.Picture(), picture);
        const auto back = ReadBack(m_dir / name);
        EXPECT_EQ(back->GetWidth(), 123);
        EXPECT_EQ(back->GetHeight(), 45);
    }
    EXPECT_EQ(ReadBack(m_dir / "shown.bmp")->Picture().Pixel(77, 33), picture.Pixel(77, 33));
    EXPECT_EQ(ReadBack(m_dir / "shown.png")->Picture(), picture);
}

TEST_F(SavePictureTest, AnExtensionOfNoFormatWritesNothingAndChangesNothing)
{
    const TBitmap32 picture = test::GradientPicture(50, 50);
    TImageDocument document = DocumentOf(picture);
    // One document serves all four names, so the comparison after the loop covers every attempt. A
    // missing format is reported as a result and does not raise.
    for (const char* name : {"none.tif", "none.xyz", "none.kob", "none"}) {
        EXPECT_EQ(SavePicture(document, SaveAs(m_dir / name)), TSaveResult::NoFormat) << name;
        EXPECT_FALSE(std::filesystem::exists(m_dir / name)) << name;
    }
    EXPECT_EQ(document.Picture(), picture);
}

TEST_F(SavePictureTest, AnExistingFileIsKeptUnlessTheCallerSavesOverIt)
{
    const auto file = m_dir / "old.4bt";
    test::WriteTextFile(file, "old");
    const TBitmap32 picture = test::GradientPicture(50, 50);
    TImageDocument document = DocumentOf(picture);
    // The refusal has to come before the conversion, or the document would be left changed by a
    // save that wrote nothing. That is why its picture is compared as well as the old file.
    EXPECT_THROW(SavePicture(document, SaveAs(file)), EFileError);
    EXPECT_EQ(test::ReadTextFile(file), "old");
    EXPECT_EQ(document.Picture(), picture);

    TSaveRequest request = SaveAs(file);
    request.replaceExisting = true;
    ASSERT_EQ(SavePicture(document, request), TSaveResult::Written);
    EXPECT_STREQ(ReadBack(file)->ClassName(), "TGodPic");
}

TEST_F(SavePictureTest, SelectAreaTakesTheRectangle)
{
    TBitmap32 picture = test::GradientPicture(400, 300);
    // Both sides, 64 and 48, are multiples of 8, so the clip keeps every selected pixel and no
    // incomplete cell is cut off.
    const TSaveRequest clip = SelectAs(m_dir / "cut.clp", TRect{100, 50, 164, 98});
    TImageDocument clipDocument = DocumentOf(picture);
    ASSERT_EQ(SavePicture(clipDocument, clip), TSaveResult::Written);
    EXPECT_EQ(clipDocument.Picture().Width(), 64);
    EXPECT_EQ(clipDocument.Picture().Height(), 48);
    const auto back = ReadBack(clip.fileName);
    EXPECT_EQ(back->IndexMap().Width(), 64);
    EXPECT_EQ(back->IndexMap().Height(), 48);
    EXPECT_EQ(back->IndexMap(), clipDocument.IndexMap());

    // Any other format stretches the rectangle into its area; only its colours are seen.
    TBitmap32 halves = picture;
    // The selection ends at column 150, inside the white half that ends at 200. Were the whole
    // picture fitted instead, the right side would turn out black and differ from the top-left
    // corner.
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) halves.SetPixel(x, y, x < 200 ? 0xFFFFFFFFu : kOpaqueBlack);
    TImageDocument mci = DocumentOf(halves);
    ASSERT_EQ(SavePicture(mci, SelectAs(m_dir / "white.mci", TRect{0, 0, 150, 300})),
              TSaveResult::Written);
    EXPECT_EQ(mci.Picture().Pixel(319, 199), mci.Picture().Pixel(0, 0));
    // Rules out a result that is black all over, which would pass the comparison of the two
    // corners.
    EXPECT_NE(mci.Picture().Pixel(0, 0), kOpaqueBlack);
}

TEST_F(SavePictureTest, ASelectionOutsideThePictureRaises)
{
    TImageDocument document = DocumentOf(test::GradientPicture(50, 50));
    // The rectangle starts at column 60 of a picture 50 wide, so the two share no pixel. The save
    // has to raise before it creates the file.
    EXPECT_THROW(SavePicture(document, SelectAs(m_dir / "x.fli", TRect{60, 0, 90, 40})),
                 EVelkarError);
    EXPECT_FALSE(std::filesystem::exists(m_dir / "x.fli"));
}

}  // namespace
}  // namespace velkar
