/*
 * Saves pictures in the hires layouts and reads the files back, to show that the document and the
 * file agree. A save may first convert the document itself, so the tests compare the file with the
 * document's index map as it is after the save. The formats come from a registry shared by the
 * whole program, which the fixture fills before each test and empties afterwards. The same layouts
 * are then checked along the batch path, which goes from a picture to bytes without a document to
 * save.
 */
#include "ConvertTestSupport.h"
#include "RandomPicture.h"
#include "TestSupport.h"
#include "convert/PerceptualSave.h"
#include "convert/SavePicture.h"
#include "convert/TBatchRun.h"
#include "core/TPictureRegistry.h"
#include "formats/RegisterBuiltInFormats.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace velkar {
namespace {

// The shipped formats: Art Studio (aas, art), Interpaint (iph), Doodle (dd) and others are hires.
class HiresSaveTest : public ::testing::Test {
protected:
    HiresSaveTest()
    {
        // The registry outlives a single test, so it is emptied before the formats are registered;
        // entries left by another test would otherwise stand beside these. The destructor empties
        // it again for the tests that follow.
        PictureRegistry().Clear();
        RegisterBuiltInFormats(PictureRegistry());
    }
    ~HiresSaveTest() override { PictureRegistry().Clear(); }

    // Saves the document under the name and expects the file to read back as what it shows.
    void ExpectSavedAsShown(TImageDocument& document, const std::string& name, TConvertMethod method = TConvertMethod::Classic)
    {
        TSaveRequest request;
        request.fileName = m_dir.Path() / name;
        request.options.method = method;
        // Lets a test save to the same name twice, as the loop over both methods does with
        // kept.aas.
        request.replaceExisting = true;
        ASSERT_EQ(SavePicture(document, request), TSaveResult::Written) << name;
        // The map is taken from the document after saving, so a conversion made by the save is
        // included in the comparison. Comparing with a map from before the save would fail for a
        // photo.
        EXPECT_EQ(PictureRegistry().LoadByName(request.fileName)->IndexMap(), document.IndexMap()) << name;
        EXPECT_TRUE(test::HiresLegal(document.IndexMap())) << name;
    }

    test::TShippedSettings m_settings;
    test::TTempDir m_dir;
};

TEST_F(HiresSaveTest, TheHiresLayoutsAreSaveableByTheirOwnWriter)
{
    const auto formats = SaveableSettingsFormats();
    for (const char* extension : {".art", ".aas", ".hpi", ".dd", ".iph", ".hed"}) {
        const auto found = std::find_if(formats.begin(), formats.end(),
                                        [&](const TSaveableFormat& format) { return format.fileExt == extension; });
        // Has to be an ASSERT: the lines below read through the iterator, which points at nothing
        // when the extension is not found.
        ASSERT_NE(found, formats.end()) << extension;
        EXPECT_TRUE(found->hires) << extension;
        EXPECT_EQ(SaveWriterFor(extension, formats), TSaveWriter::SettingsHires) << extension;
        EXPECT_NE(SaveDialogFilter(formats).find(found->name + " (*" + extension + ")|*" + extension), std::string::npos);
    }
    EXPECT_EQ(SaveWriterFor(".koa", formats), TSaveWriter::SettingsFormat);
    // 320 x 200 is the exact size and goes through as it is; a single extra column already calls
    // for fitting.
    EXPECT_FALSE(NeedsFitting(TSaveWriter::SettingsHires, 320, 200));
    EXPECT_TRUE(NeedsFitting(TSaveWriter::SettingsHires, 321, 200));
}

TEST_F(HiresSaveTest, AHiresPictureIsSavedWithoutConverting)
{
    // "Two colors" by each method, then saved: the map is kept exactly.
    for (const TConvertMethod method : {TConvertMethod::Classic, TConvertMethod::Perceptual}) {
        TImageDocument document;
        test::LoadTrueColour(document, test::RandomPicture(320, 200, 4));
        TConvertOptions options;
        options.method = method;
        if (method == TConvertMethod::Classic)
            document.Btn2ColClick(options);
        else
            RunPerceptualCommand(TPerceptualCommand::Hires, document, options);
        // A copy, not a reference, taken before the save. It is what proves that a picture already
        // in hires is written without a second conversion, since the save could change the
        // document's own map.
        const TByteMap converted = document.IndexMap();
        ExpectSavedAsShown(document, "kept.aas", method);
        EXPECT_EQ(document.IndexMap(), converted);
    }
}

TEST_F(HiresSaveTest, TrueColourAndMulticolourPicturesAreConvertedToHiresFirst)
{
    TImageDocument photo;
    test::LoadTrueColour(photo, test::GradientPicture(400, 300));
    ExpectSavedAsShown(photo, "photo.art");
    // The photo was 400 wide. The save leaves the document itself at 320, so the window shows what
    // the file holds.
    EXPECT_EQ(photo.Picture().Width(), 320);

    TImageDocument multicolour;
    test::LoadTrueColour(multicolour, test::RandomPicture(320, 200, 8));
    multicolour.BtnMcColClick(TConvertOptions{});
    // Makes sure the map breaks the hires rule before the save. If it were legal already, the
    // check after saving would say nothing about the conversion.
    ASSERT_FALSE(test::HiresLegal(multicolour.IndexMap()));
    ExpectSavedAsShown(multicolour, "multi.iph");

    TImageDocument perceptual;
    test::LoadTrueColour(perceptual, test::RandomPicture(320, 200, 9));
    ExpectSavedAsShown(perceptual, "perceptual.dd", TConvertMethod::Perceptual);
}

TEST_F(HiresSaveTest, AFixedPairLayoutShowsWhatTheFileHolds)
{
    // The classic blue-and-white picture in a white-on-black bitmap: blue pixels turn black.
    TImageDocument document;
    test::LoadTrueColour(document, test::GradientPicture(320, 200));
    TSaveRequest request;
    request.fileName = m_dir.Path() / "mono.hpi";
    request.options.twoColours = TTwoColourChoice::BlueWhite;
    ASSERT_EQ(SavePicture(document, request), TSaveResult::Written);
    const TByteMap& map = document.IndexMap();
    EXPECT_EQ(PictureRegistry().LoadByName(request.fileName)->IndexMap(), map);
    // 64000 is 320 x 200, the whole map. With blue and white chosen, the blue index 6 must be gone
    // and 0 and 1 remain; the count below shows that black really occurs and the picture is not
    // plain white.
    EXPECT_TRUE(std::all_of(map.Bits(), map.Bits() + 64000, [](std::uint8_t c) { return c == 0 || c == 1; }));
    EXPECT_NE(std::count(map.Bits(), map.Bits() + 64000, 0), 0);
}

TEST_F(HiresSaveTest, TheBatchRunWritesHiresLayouts)
{
    const auto formats = BatchOutputFormats(SaveableSettingsFormats());
    // The extension is passed without its dot here and with it to BatchWriterFor and
    // BatchOutputBytes.
    const auto aas = BatchFormatOfExtension("aas", formats);
    ASSERT_TRUE(aas.has_value());
    EXPECT_TRUE(aas->hires);
    EXPECT_EQ(BatchWriterFor(".aas", true, true), TSaveWriter::SettingsHires);
    EXPECT_EQ(BatchWriterFor(".koa", true), TSaveWriter::SettingsFormat);
    const test::TShownPicture loaded(test::RandomPicture(400, 240, 3));
    const auto bytes = BatchOutputBytes(loaded, TSaveWriter::SettingsHires, TConvertOptions{}, ".aas");
    // The source is 400 x 240, yet the size must be that of the layout. ASSERT keeps a wrong
    // result from being written and loaded again.
    ASSERT_EQ(bytes.size(), 9002u);
    const auto path = m_dir.Path() / "batch.aas";
    WriteSavedFile(path, bytes, false);
    EXPECT_TRUE(test::HiresLegal(PictureRegistry().LoadByName(path)->IndexMap()));
}

}  // namespace
}  // namespace velkar
