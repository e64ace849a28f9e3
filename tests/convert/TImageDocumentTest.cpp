/*
 * Drives TImageDocument through the commands a user can click and checks what each leaves behind:
 * the picture, the index map, the mode, the colour count and the undo history. Most tests load a
 * true-colour picture, run one or more commands and compare the result with the map drawn through
 * a colour table, or with the same conversion done separately. The colour count is state that
 * carries over from command to command: it decides whether a later conversion works afresh or only
 * records a step. That is why tests reload the picture, or set the count, before a command that
 * must really convert.
 */
#include "convert/TImageDocument.h"

#include "ConvertTestSupport.h"
#include "RandomPicture.h"
#include "convert/CellPicture.h"
#include "convert/FliConvert.h"
#include "imaging/PaletteDither.h"
#include "core/EVelkarError.h"

#include <gtest/gtest.h>

#include <random>

namespace velkar {
namespace {

using test::RandomPicture;
using test::GradientPicture;

class TImageDocumentTest : public ::testing::Test {
protected:
    // A PC picture handed to the window, as the browser does.
    void LoadTrueColour(TBitmap32 picture) { test::LoadTrueColour(m_document, std::move(picture)); }

    // The picture shows the index map through the palette or the mixed-colour table.
    bool ShowsMap(bool mixed) const
    {
        // Every index is looked up again and the whole bitmap compared, so a picture that was
        // changed without its map, or drawn through the wrong table, fails here.
        return m_document.Picture() ==
               test::PictureOf(m_document.IndexMap(), mixed ? m_document.MixColors32() : m_document.C64Colors32());
    }

    // Leaves out the colour count and the palette-mapped flag. Two equal snapshots can still
    // differ in those, so tests that depend on them check them separately.
    struct TSnapshot {
        TBitmap32 picture;
        TByteMap map;
        TPictureMode mode;
        bool operator==(const TSnapshot&) const = default;
    };
    TSnapshot Snapshot() const { return {m_document.Picture(), m_document.IndexMap(), m_document.PictureMode()}; }

    // Must stay declared before m_document: members are built in this order, and the document
    // reads its palette from the settings while it is being constructed.
    test::TShippedSettings m_settings;
    TImageDocument m_document;
};

TEST_F(TImageDocumentTest, BuildsItsTablesFromTheSettings)
{
    // Reads the settings file a second time, independently of the document, so that the expected
    // strings do not come from the object under test.
    const TIniFile ini(test::ShippedSettingsFile());
    EXPECT_EQ(m_document.PaletteNumber(), 1);
    EXPECT_EQ(m_document.PaletteNames().size(), 10u);
    EXPECT_EQ(m_document.PaletteNames()[0], "Pepto PAL");
    EXPECT_EQ(m_document.PaletteStrings(), ReadPaletteStrings(ini, 1));
    EXPECT_TRUE(m_document.PaletteError().empty());
    for (int i = 0; i < 256; ++i) {
        // The table has 256 entries so that any byte of a map can index it, but a palette fills
        // only the first 16. Index 15 gives the last palette colour, index 16 and up give opaque
        // black.
        const TColour32 expected = i < 16 ? PaletteStringToColour(m_document.PaletteStrings()[i]) : kOpaqueBlack;
        EXPECT_EQ(m_document.C64Colors32()[i], expected) << i;
    }
    EXPECT_EQ(m_document.MixColors32(), BuildMixTable());
    EXPECT_EQ(m_document.RankPalette(), BuildPaletteTable(m_document.PaletteStrings()));
    EXPECT_EQ(m_document.UndoCount(), 0);
    EXPECT_EQ(m_document.DrawColour(), 0);
    EXPECT_EQ(m_document.PictureMode(), TPictureMode::Multicolour);
}

TEST(TImageDocument, WithoutAPaletteOpensBlackAndSaysWhy)
{
    // A plain TEST, because the fixture would build its document from the shipped settings. The
    // replacement file has to exist before the document is constructed. A palette that can't be
    // read does not make the constructor throw: the reason is kept in PaletteError, and the mixed
    // table is still complete because it does not depend on the palette.
    test::TScopedSettingsFile settings("[Palettes]\nNum=0\n");
    const TImageDocument document;
    EXPECT_EQ(document.PaletteError(), "'$' is not a valid integer value");
    for (const TColour32 colour : document.C64Colors32()) EXPECT_EQ(colour, kOpaqueBlack);
    EXPECT_EQ(document.MixColors32(), BuildMixTable());
}

TEST_F(TImageDocumentTest, MulticolourCutsToCellsAndKeepsTheRules)
{
    struct TCase {
        TMulticolourDither dither;
        bool doublePixels;
    };
    for (const TCase c : {TCase{TMulticolourDither::To16Colours, false}, TCase{TMulticolourDither::To256Colours, false},
                          TCase{TMulticolourDither::To256Colours, true}}) {
        // Loaded anew for each case: after the first conversion the colour count is 4, and a
        // further multicolour click would only record a step without trying the next dither. The
        // size is chosen to be cut: 325 / 8 = 40 whole cells give 320 pixels, and 203 / 8 = 25
        // give 200.
        LoadTrueColour(GradientPicture(325, 203));
        m_document.BtnMcColClick({.multicolourDither = c.dither, .ditherOnDoublePixels = c.doublePixels});
        EXPECT_EQ(m_document.IndexMap().Width(), 320);
        EXPECT_EQ(m_document.IndexMap().Height(), 200);
        EXPECT_EQ(m_document.ColourCount(), 4);
        EXPECT_EQ(m_document.PictureMode(), TPictureMode::Multicolour);
        EXPECT_TRUE(m_document.PaletteMapped());
        EXPECT_TRUE(ShowsMap(false));
        // The cells are judged against the background colour the document itself reports, so this
        // also fails if that colour and the map get out of step.
        EXPECT_TRUE(test::MulticolourLegal(m_document.IndexMap(), m_document.BackgroundColour()));
    }
}

TEST_F(TImageDocumentTest, TwoColoursGiveWhiteAndTheChosenColour)
{
    struct TCase {
        TTwoColourChoice choice;
        std::uint8_t second;
    };
    for (const TCase c : {TCase{TTwoColourChoice::BlackWhite, 0}, TCase{TTwoColourChoice::BlueWhite, 6},
                          TCase{TTwoColourChoice::RedWhite, 2}}) {
        LoadTrueColour(GradientPicture(64, 48));
        m_document.Btn2ColClick({.twoColours = c.choice});
        // The pointer range assumes the map still has 64 x 48 entries. That holds because both
        // sides are multiples of 8 and nothing is cut off; with another size the end pointer could
        // pass the end of the map.
        std::set<std::uint8_t> used(m_document.IndexMap().Bits(), m_document.IndexMap().Bits() + 64 * 48);
        // Equality asks for both colours to occur, not just for no others: for BlueWhite the set
        // must be exactly {1, 6}.
        EXPECT_EQ(used, (std::set<std::uint8_t>{1, c.second}));
        EXPECT_TRUE(ShowsMap(false));
        EXPECT_EQ(m_document.ColourCount(), 2) << "two colours, not those of the photo it was";
        EXPECT_EQ(m_document.PictureMode(), TPictureMode::Multicolour);
    }
}

TEST_F(TImageDocumentTest, GoDotSixteenColoursAtFullResolution)
{
    LoadTrueColour(GradientPicture(64, 48));
    m_document.Btn16ColClick();
    EXPECT_EQ(m_document.PictureMode(), TPictureMode::GoDot);
    EXPECT_TRUE(m_document.PaletteMapped());
    EXPECT_EQ(m_document.ColourCount(), 256) << "left as it was";
    EXPECT_TRUE(ShowsMap(false));
    // The picture is expected to be exactly the dithered one. Matching the dithered pixels to
    // palette indices and drawing them again loses nothing, since a palette colour has distance 0
    // to itself. The size is a multiple of 8, so no cut gets in the way of the comparison.
    EXPECT_EQ(m_document.Picture(), DitherToPalette(GradientPicture(64, 48), m_document.RankPalette()))
        << "palette colours are matched to themselves";
}

TEST_F(TImageDocumentTest, MulticolourAndFliOnAFourColourPictureOnlyRecordAStep)
{
    LoadTrueColour(GradientPicture(64, 48));
    m_document.BtnMcColClick({});
    const TSnapshot converted = Snapshot();
    const int undoSteps = m_document.UndoCount();
    // The count is 4 by now, which makes this click and the FLI click below leave everything as it
    // is. The snapshot includes the mode, so the FLI click must also leave it at Multicolour. Each
    // click still costs one undo step.
    m_document.BtnMcColClick({});
    EXPECT_EQ(Snapshot(), converted);
    EXPECT_EQ(m_document.UndoCount(), undoSteps + 1);
    m_document.BtnFliColClick();
    EXPECT_EQ(Snapshot(), converted);
    EXPECT_EQ(m_document.UndoCount(), undoSteps + 2);
    EXPECT_EQ(m_document.ColourCount(), 4);
}

TEST_F(TImageDocumentTest, FliFromTrueColour)
{
    LoadTrueColour(GradientPicture(160, 96));
    m_document.BtnFliColClick();
    EXPECT_EQ(m_document.PictureMode(), TPictureMode::Fli);
    EXPECT_EQ(m_document.ColourCount(), 16);
    EXPECT_TRUE(m_document.PaletteMapped());
    EXPECT_TRUE(ShowsMap(false));
    EXPECT_TRUE(test::DoublePixels(m_document.IndexMap()));
    // The index map does not say which colour RAM was used, so the check only asks that some
    // choice makes the lines fit.
    EXPECT_TRUE(test::FliLegalForSomeColourRam(m_document.IndexMap()));
}

TEST_F(TImageDocumentTest, FliOfASixteenColourPictureIsNotDitheredAgain)
{
    LoadTrueColour(GradientPicture(64, 48));
    // Needed because Btn16ColClick keeps the count it finds, which is 256 after loading. Without
    // this line the FLI command would treat the picture as true colour and dither it, and the
    // result would differ from the plain FLIConvert below.
    m_document.SetColourCount(16);
    m_document.Btn16ColClick();
    // Copied before the FLI click, which replaces the document's picture. FLIConvert then works on
    // this copy in place, and fills expectedMap, without any dithering step before it.
    TBitmap32 expected = m_document.Picture();
    TByteMap expectedMap;
    FLIConvert(m_document.Matcher(), expected, expectedMap, m_document.C64Colors32());
    m_document.BtnFliColClick();
    EXPECT_EQ(m_document.IndexMap(), expectedMap);
    EXPECT_EQ(m_document.Picture(), expected);
    EXPECT_EQ(m_document.ColourCount(), 16);
    EXPECT_EQ(m_document.PictureMode(), TPictureMode::Fli);
}

TEST_F(TImageDocumentTest, InterlaceResultsAreMixedColours)
{
    for (const bool mci : {false, true}) {
        LoadTrueColour(GradientPicture(300, 40));
        if (mci)
            m_document.ColMCIBtnClick();
        else
            m_document.Btn136ColClick({.ifliRender = TIfliRender::Render136});
        // Interlace conversions cut to whole cells too: 300 / 8 = 37, and 37 x 8 = 296.
        EXPECT_EQ(m_document.IndexMap().Width(), 296);
        EXPECT_EQ(m_document.PictureMode(), mci ? TPictureMode::MulticolourInterlace : TPictureMode::InterlacedFli);
        EXPECT_EQ(m_document.ColourCount(), 136);
        EXPECT_FALSE(m_document.PaletteMapped());
        // The indices here run over the 256 entries of the mixed table, two colours of 0 to 15
        // packed into a byte. Drawn through the C64 table, all values from 16 up would come out
        // black.
        EXPECT_TRUE(ShowsMap(true)) << "every pixel a colour of the mixed table";
    }
}

TEST_F(TImageDocumentTest, Render16KeepsPlainColoursAndTheMode)
{
    LoadTrueColour(GradientPicture(64, 48));
    m_document.Btn136ColClick({.ifliRender = TIfliRender::Render16});
    // Values below 16 are plain palette colours, so the map is checked against the C64 table
    // further down, although the count says 136 as after a real interlace conversion. The count
    // alone therefore does not tell which table a map belongs to.
    for (int i = 0; i < 64 * 48; ++i) EXPECT_LT(m_document.IndexMap().Bits()[i], 16);
    EXPECT_EQ(m_document.ColourCount(), 136);
    EXPECT_EQ(m_document.PictureMode(), TPictureMode::TrueColour) << "not changed";
    EXPECT_FALSE(m_document.PaletteMapped());
    EXPECT_TRUE(ShowsMap(false));
    EXPECT_EQ(m_document.UndoCount(), 1);
}

TEST_F(TImageDocumentTest, GreyOnAnUnconvertedPictureOnlyTurnsItGrey)
{
    const TBitmap32 original = RandomPicture(20, 10, 4);
    LoadTrueColour(original);
    m_document.BtnGreyClick({});
    for (int i = 0; i < 200; ++i) {
        const TColour32 c = original.Bits()[i];
        // The weights add up to 61 + 174 + 21 = 256, so white stays 255 and the result can't
        // exceed a byte. The division cuts off the fraction: pure red gives 61 * 255 / 256 = 60.
        const auto grey = static_cast<std::uint8_t>((61 * RedOf(c) + 174 * GreenOf(c) + 21 * BlueOf(c)) / 256);
        EXPECT_EQ(m_document.Picture().Bits()[i], Colour32(grey, grey, grey));
    }
    // No conversion has taken place, so there is nothing to convert again: the map stays empty and
    // the count stays at 256.
    EXPECT_TRUE(m_document.IndexMap().Empty());
    EXPECT_EQ(m_document.ColourCount(), 256);
    EXPECT_EQ(m_document.UndoCount(), 1);
}

TEST_F(TImageDocumentTest, GreyReconvertsInTheSameMode)
{
    struct TCase {
        bool multicolour;
        TPictureMode mode;
        int colourCount;
    };
    for (const TCase c : {TCase{true, TPictureMode::Multicolour, 4}, TCase{false, TPictureMode::GoDot, 16}}) {
        LoadTrueColour(GradientPicture(64, 48));
        if (c.multicolour)
            m_document.BtnMcColClick({});
        else
            m_document.SetColourCount(16), m_document.Btn16ColClick();
        // Taken before the click, since the command overwrites the picture. It is the converted
        // picture turned grey, not the photo, that gets converted again.
        TBitmap32 grey = m_document.Picture();
        MakeGrey(grey);
        const int steps = m_document.UndoCount();
        m_document.BtnGreyClick({});
        // Greying and converting again are two changes to the picture, but one undo must take back
        // both.
        EXPECT_EQ(m_document.UndoCount(), steps + 1) << "one step per command";
        EXPECT_EQ(m_document.ColourCount(), c.colourCount);
        EXPECT_EQ(m_document.PictureMode(), c.mode);

        // The same as converting the grey picture afresh.
        TImageDocument fresh;
        fresh.SetPicture(grey);
        // For multicolour the count must not be 4, or the fresh document would only record a step
        // and its map would stay empty. With 256 it converts the grey picture in full.
        fresh.SetColourCount(c.multicolour ? 256 : 16);
        if (c.multicolour)
            fresh.BtnMcColClick({});
        else
            fresh.Btn16ColClick();
        EXPECT_EQ(m_document.IndexMap(), fresh.IndexMap());
        EXPECT_EQ(m_document.Picture(), fresh.Picture());
    }
}

TEST_F(TImageDocumentTest, FourUndoStepsAreKept)
{
    // Five commands follow, one more than the history holds. The step that leads back to the
    // loaded picture is dropped, so four undos end at the result of the first command and not at
    // the original.
    LoadTrueColour(GradientPicture(64, 48));
    m_document.Btn16ColClick();
    const TSnapshot afterFirst = Snapshot();
    m_document.ColMCIBtnClick();
    m_document.Btn136ColClick({});
    m_document.BtnFliColClick();
    m_document.BtnMcColClick({});
    EXPECT_EQ(m_document.UndoCount(), 4);
    for (int i = 0; i < 4; ++i) m_document.UndoBtnClick();
    EXPECT_EQ(Snapshot(), afterFirst);
    EXPECT_EQ(m_document.ColourCount(), 256) << "as the GoDot conversion left it";
    EXPECT_TRUE(m_document.PaletteMapped());
    EXPECT_FALSE(m_document.UndoEnabled());
    // With the history empty, undo must be harmless: the button state is only a hint, and the call
    // itself has to cope.
    m_document.UndoBtnClick();
    EXPECT_EQ(Snapshot(), afterFirst) << "a fifth undo does nothing";
}

TEST_F(TImageDocumentTest, RedoTakesBackWhatUndoTookUntilANewChange)
{
    LoadTrueColour(GradientPicture(64, 48));
    const TSnapshot original = Snapshot();
    m_document.Btn16ColClick();
    const TSnapshot afterGoDot = Snapshot();
    const int goDotCount = m_document.ColourCount();  // the conversion keeps the count it found
    m_document.ColMCIBtnClick();
    const TSnapshot afterMci = Snapshot();
    EXPECT_FALSE(m_document.RedoEnabled());
    // Two undos make two steps redoable. Each redo moves one back to the undo side, which is why
    // UndoCount is 2 again at the end.
    m_document.UndoBtnClick();
    m_document.UndoBtnClick();
    EXPECT_EQ(Snapshot(), original);
    ASSERT_TRUE(m_document.RedoEnabled());
    m_document.RedoBtnClick();
    EXPECT_EQ(Snapshot(), afterGoDot);
    EXPECT_EQ(m_document.ColourCount(), goDotCount) << "redo gives the colour count back as it was";
    m_document.RedoBtnClick();
    EXPECT_EQ(Snapshot(), afterMci);
    EXPECT_EQ(m_document.ColourCount(), 136);
    EXPECT_FALSE(m_document.RedoEnabled());
    EXPECT_EQ(m_document.UndoCount(), 2);
    // Leaves one step to redo, the MCI result. The FLI conversion then discards it, and the redo
    // click that follows must change nothing, so the mode stays Fli.
    m_document.UndoBtnClick();
    m_document.BtnFliColClick();
    EXPECT_FALSE(m_document.RedoEnabled()) << "a new change forgets what was undone";
    m_document.RedoBtnClick();
    EXPECT_EQ(m_document.PictureMode(), TPictureMode::Fli);
}

// "16 colors (GoDot)" keeps the colour count it finds, 136 after an interlace conversion, but its
// map holds palette colours: a palette chosen then redraws it, so that picture and map agree.
TEST_F(TImageDocumentTest, AGoDotPictureMadeFromAnInterlacedOneFollowsAPaletteSwitch)
{
    LoadTrueColour(GradientPicture(64, 48));
    m_document.ColMCIBtnClick();
    m_document.Btn16ColClick();
    // The argument counts from 0 while PaletteNumber counts from 1, so 8 chooses palette 9. The
    // expected picture is drawn after the switch because C64Colors32 holds the new colours only
    // from then on.
    m_document.PaletteBoxChange(8);
    TBitmap32 expected;
    m_document.IndexMap().WriteTo(expected, m_document.C64Colors32());
    EXPECT_TRUE(m_document.Picture() == expected);
}

TEST_F(TImageDocumentTest, TheNumberOfUndoStepsCanBeChosen)
{
    EXPECT_EQ(m_document.UndoSteps(), 4);
    LoadTrueColour(GradientPicture(32, 16));
    m_document.SetUndoSteps(10);
    std::vector<TSnapshot> before;
    for (int i = 0; i < 12; ++i) {
        // before[i] is the state just before click i. With 12 clicks and room for 10 steps,
        // before[0] and before[1] are lost: the first undo gives before[11], the tenth before[2],
        // which is where the loop below stops.
        before.push_back(Snapshot());
        m_document.MirrorBtnClick(i % 2 ? TMirrorDirection::Vertical : TMirrorDirection::Horizontal);
    }
    EXPECT_EQ(m_document.UndoCount(), 10);
    for (int i = 11; i >= 2; --i) {
        m_document.UndoBtnClick();
        EXPECT_EQ(Snapshot(), before[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_FALSE(m_document.UndoEnabled());
    // Out-of-range values are brought to the nearest limit, 1 to 100, and not refused. At least
    // one step is always kept.
    m_document.SetUndoSteps(1000);
    EXPECT_EQ(m_document.UndoSteps(), 100);
    m_document.SetUndoSteps(0);
    EXPECT_EQ(m_document.UndoSteps(), 1);
}

TEST_F(TImageDocumentTest, APixelStrokeIsOneStepAndRedrawsOnlyItsCells)
{
    LoadTrueColour(GradientPicture(64, 32));
    m_document.BtnMcColClick({});
    const TSnapshot converted = Snapshot();
    std::optional<TPixelCanvas> canvas = m_document.PixelCanvas(TClashPolicy::ReplaceLeastUsed);
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->Kind(), TPixelKind::Multicolour);
    // Records the one step for the whole stroke, so it has to come before the first PaintPixels,
    // which records none itself. The count is read after it for the same reason.
    m_document.BeginPixelStroke();
    const int steps = m_document.UndoCount();
    // Twelve pixels on row 3 reach into the first two cells of the top row. All rows from 8 down
    // lie in other cells and must keep their indices.
    for (int x = 0; x < 12; ++x)
        m_document.PaintPixels(*canvas, [x](TPixelCanvas& c) { c.Paint({x, 3}, 7); });
    EXPECT_EQ(m_document.UndoCount(), steps);
    EXPECT_TRUE(ShowsMap(false));
    EXPECT_TRUE(test::MulticolourLegal(m_document.IndexMap(), m_document.BackgroundColour()));
    for (int y = 8; y < 32; ++y)
        for (int x = 0; x < 64; ++x) ASSERT_EQ(m_document.IndexMap().Value(x, y), converted.map.Value(x, y));
    m_document.UndoBtnClick();
    EXPECT_EQ(Snapshot(), converted);
    LoadTrueColour(GradientPicture(8, 8));
    EXPECT_FALSE(m_document.PixelCanvas(TClashPolicy::ReplaceLeastUsed)) << "a PC picture has no C64 pixels";
}

// SaveUndo takes no colour count, so undoing such a step has to derive the count and the
// palette-mapped flag from its mode, for example 136 for InterlacedFli and 4 for Multicolour.
TEST_F(TImageDocumentTest, UndoStateFollowsTheStepsMode)
{
    struct TCase {
        TPictureMode mode;
        int colourCount;
        bool paletteMapped;
    };
    const TCase cases[] = {
        {TPictureMode::TrueColour, 256, false},
        {TPictureMode::MulticolourInterlace, 136, true},
        {TPictureMode::InterlacedFli, 136, true},
        {TPictureMode::Multicolour, 4, true},
        {TPictureMode::Fli, 16, true},
        {TPictureMode::GoDot, 16, true},
    };
    for (const TCase& c : cases) {
        m_document.SaveUndo(c.mode, TBitmap32(3, 2), TByteMap(3, 2));
        // 2 is the count of none of the cases, so a count that passes below must have been set by
        // the undo.
        m_document.SetColourCount(2);
        m_document.UndoBtnClick();
        EXPECT_EQ(m_document.PictureMode(), c.mode);
        EXPECT_EQ(m_document.ColourCount(), c.colourCount);
        EXPECT_EQ(m_document.PaletteMapped(), c.paletteMapped);
        EXPECT_EQ(m_document.Picture().Width(), 3);
    }
}

TEST_F(TImageDocumentTest, UndoAfterMciRestoresPictureMapAndMode)
{
    LoadTrueColour(GradientPicture(64, 48));
    m_document.BtnMcColClick({});
    const TSnapshot before = Snapshot();
    m_document.ColMCIBtnClick();
    // If the conversion had changed nothing, the undo check below would pass without proving
    // anything.
    ASSERT_NE(Snapshot(), before);
    m_document.UndoBtnClick();
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(m_document.ColourCount(), 4);
}

TEST_F(TImageDocumentTest, PaletteChangeRedrawsPaletteColoursOnly)
{
    LoadTrueColour(GradientPicture(64, 48));
    m_document.Btn16ColClick();
    const TBitmap32 inFirstPalette = m_document.Picture();
    m_document.PaletteBoxChange(1);
    EXPECT_EQ(m_document.PaletteNumber(), 2);
    EXPECT_EQ(m_document.PaletteStrings(), ReadPaletteStrings(TIniFile(test::ShippedSettingsFile()), 2));
    // Guards the test itself: if both palettes gave the same picture, the redraw could not be told
    // from no redraw.
    EXPECT_NE(m_document.Picture(), inFirstPalette);
    EXPECT_TRUE(ShowsMap(false)) << "16 colours: redrawn in the new palette";

    m_document.ColMCIBtnClick();
    const TBitmap32 mixed = m_document.Picture();
    m_document.PaletteBoxChange(0);
    EXPECT_EQ(m_document.Picture(), mixed) << "136 colours keep theirs";

    // Undoing into an interlace mode gives back its mixed colours, which keep theirs.
    m_document.BtnFliColClick();
    // A step recorded by a command, unlike one from SaveUndo, carries its own count and flag.
    // PaletteMapped therefore comes back as false here, where the mode alone would give true.
    m_document.UndoBtnClick();
    ASSERT_FALSE(m_document.PaletteMapped());
    EXPECT_EQ(m_document.ColourCount(), 136);
    m_document.PaletteBoxChange(1);
    EXPECT_EQ(m_document.Picture(), mixed);
    // A step recorded without its colours (SaveUndo) claims palette colours by its interlace mode;
    // the mixed picture still keeps its own.
    m_document.SaveUndo(m_document.PictureMode(), m_document.Picture(), m_document.IndexMap());
    m_document.UndoBtnClick();
    ASSERT_TRUE(m_document.PaletteMapped());
    // The flag is now set and the count is 136, yet nothing may be redrawn. A GoDot picture made
    // from an interlaced one has that same count and is redrawn, so the mode has to be taken into
    // account.
    m_document.PaletteBoxChange(0);
    EXPECT_EQ(m_document.Picture(), mixed);
}

// Unsaved changes are what the commands did, not showing a picture or choosing a palette.
TEST_F(TImageDocumentTest, OnlyCommandsLeaveUnsavedChanges)
{
    LoadTrueColour(GradientPicture(64, 48));
    EXPECT_FALSE(m_document.Modified());
    m_document.BeginOperation();  // a dialog opened and cancelled
    EXPECT_FALSE(m_document.Modified());
    m_document.Btn16ColClick();
    EXPECT_TRUE(m_document.Modified());
    m_document.SetModified(false);  // saved
    // Redraws the picture, since it holds palette colours, but the map is unchanged and there is
    // nothing new to save.
    m_document.PaletteBoxChange(1);
    EXPECT_FALSE(m_document.Modified());
    // Undo counts as a change even right after saving, because the document no longer matches what
    // was saved.
    m_document.UndoBtnClick();
    EXPECT_TRUE(m_document.Modified());
}

TEST_F(TImageDocumentTest, BadPaletteChangesNothing)
{
    // Palette 2 has an entry that can't be read. Opening only needs palette 1, so the error
    // appears when palette 2 is chosen, as an exception, and the number must still be 1
    // afterwards.
    test::TScopedSettingsFile settings("[Palettes]\nNum=2\n[Palette1]\n[Palette2]\nc0=$00\n");
    TImageDocument document;
    EXPECT_TRUE(document.PaletteError().empty()) << "palette 1 has only default (black) colours";
    EXPECT_THROW(document.PaletteBoxChange(1), EConvertError);
    EXPECT_EQ(document.PaletteNumber(), 1);
}

TEST_F(TImageDocumentTest, ListenersHearOfChanges)
{
    std::vector<TDocumentChange> heard;
    const int subscription = m_document.Subscribe([&heard](TDocumentChange change) { heard.push_back(change); });
    LoadTrueColour(GradientPicture(16, 8));
    m_document.Btn16ColClick();
    m_document.UndoBtnClick();
    // Loading reports Picture once. The command and the undo each report Undo first and Picture
    // second, which makes five in all. The order is part of the check.
    EXPECT_EQ(heard,
              (std::vector<TDocumentChange>{TDocumentChange::Picture, TDocumentChange::Undo, TDocumentChange::Picture,
                                            TDocumentChange::Undo, TDocumentChange::Picture}));
    // The listener refers to a local vector, while the document belongs to the fixture and
    // outlives the test body. Unsubscribing ends that reference, and the next command must not add
    // a sixth entry.
    m_document.Unsubscribe(subscription);
    m_document.Btn16ColClick();
    EXPECT_EQ(heard.size(), 5u);
}

TEST_F(TImageDocumentTest, PicturesSmallerThanACellGiveAnEmptyMap)
{
    const std::function<void(TImageDocument&)> commands[] = {
        [](TImageDocument& d) { d.Btn2ColClick({}); },
        [](TImageDocument& d) { d.Btn16ColClick(); },
        [](TImageDocument& d) { d.BtnMcColClick({}); },
        [](TImageDocument& d) { d.BtnFliColClick(); },
        [](TImageDocument& d) { d.Btn136ColClick({.ifliRender = TIfliRender::Render136}); },
        [](TImageDocument& d) { d.Btn136ColClick({.ifliRender = TIfliRender::Render16}); },
        [](TImageDocument& d) { d.ColMCIBtnClick(); },
    };
    for (const auto& command : commands) {
        // 7 / 8 = 0 whole cells across, so the cut leaves no width at all and each command has to
        // run on an empty picture. Loading again gives every command the same start, not the empty
        // result of the one before.
        LoadTrueColour(RandomPicture(7, 30, 11));
        command(m_document);
        EXPECT_TRUE(m_document.IndexMap().Empty());
        EXPECT_EQ(m_document.Picture().Width(), 0);
    }
}

// Real photographs through every command: each result keeps its mode's limits.
TEST_F(TImageDocumentTest, PhotographsKeepTheModesLimits)
{
    for (const char* name : {"kodim05.png", "kodim14.png", "kodim20.png"}) {
        const TBitmap32 photo = test::SamplePhoto(name);
        // GTEST_SKIP returns from the test, so one absent photo also skips the names after it.
        if (photo.Empty()) GTEST_SKIP() << "samples absent";
        LoadTrueColour(photo);
        m_document.BtnMcColClick({});
        EXPECT_TRUE(test::MulticolourLegal(m_document.IndexMap(), m_document.BackgroundColour())) << name;
        LoadTrueColour(photo);
        m_document.BtnMcColClick({.multicolourDither = TMulticolourDither::To256Colours, .ditherOnDoublePixels = true});
        EXPECT_TRUE(test::MulticolourLegal(m_document.IndexMap(), m_document.BackgroundColour())) << name;
        // Without a fresh load the FLI command would find the count at 4 and leave the multicolour
        // result in place, and the FLI checks would not test an FLI conversion.
        LoadTrueColour(photo);
        m_document.BtnFliColClick();
        EXPECT_TRUE(test::DoublePixels(m_document.IndexMap())) << name;
        EXPECT_TRUE(test::FliLegalForSomeColourRam(m_document.IndexMap())) << name;
        LoadTrueColour(photo);
        m_document.Btn2ColClick({.twoColours = TTwoColourChoice::RedWhite});
        EXPECT_TRUE(test::HiresLegal(m_document.IndexMap())) << name;
    }
}

}  // namespace
}  // namespace velkar
