/*
 * Checks resizing, mirroring, rotating and colour changes, first the functions that read the
 * dialog's choices and then the document that carries them out. After a resize or a rotation the
 * document converts the new picture again for its colour count; a mirror turns picture and map
 * without converting, and a colour change leaves a true colour picture. The tests also pin who
 * records the undo step: a resize and a colour change need BeginOperation called before them,
 * while a rotation and a mirror record their own. Whole states are compared through snapshots to
 * show that one undo brings everything back.
 */
#include "convert/ImageOperations.h"

#include "ConvertTestSupport.h"
#include "convert/TImageDocument.h"
#include "core/EVelkarError.h"
#include "imaging/ColourAdjust.h"
#include "imaging/Effects.h"

#include <gtest/gtest.h>

namespace velkar {
namespace {

TEST(ImageOperations, ResizeTargetSizes)
{
    struct TCase {
        TResizeRequest request;
        TSize size;
    };
    // A fixed choice ignores both texts, even "x" and "y". A free size is read as a number with
    // blanks around it allowed, "$20" as hexadecimal 32, and a negative value becomes 0, so -5
    // gives a height of 0 and not an error.
    const TCase cases[] = {
        {{TResizeChoice::Size640x480, "1", "1"}, {640, 480}},
        {{TResizeChoice::Size320x200, "", ""}, {320, 200}},
        {{TResizeChoice::Size296x200, "x", "y"}, {296, 200}},
        {{TResizeChoice::Size160x200, "", ""}, {160, 200}},
        {{TResizeChoice::Free, " 100 ", "$20"}, {100, 32}},
        {{TResizeChoice::Free, "0", "-5"}, {0, 0}},
    };
    for (const TCase& c : cases) EXPECT_EQ(ResizeTargetSize(c.request), c.size) << c.request.widthText;
}

TEST(ImageOperations, AFreeSizeThatIsNoNumberRaisesTheConversionError)
{
    // The third value is the text the message must quote: the width in the first case, the empty
    // height in the second. A catch is used since the wording is compared as well as the type.
    for (const auto& [width, height, bad] : {std::tuple{"12x", "10", "12x"}, std::tuple{"10", "", ""}}) {
        try {
            ResizeTargetSize({TResizeChoice::Free, width, height});
            ADD_FAILURE() << width << " x " << height;
        } catch (const EConvertError& error) {
            EXPECT_EQ(std::string(error.what()), std::string("'") + bad + "' is not a valid integer value");
        }
    }
}

TEST(ImageOperations, RotationAngles)
{
    // A fixed choice ignores the text, so "45" does not matter beside Degrees90. 270 degrees come
    // back as -90, the same turn the other way. A free angle that is no number counts as 0 and
    // raises nothing, unlike a free size.
    EXPECT_EQ(RotationAngle(TRotateChoice::Degrees90, "45"), 90);
    EXPECT_EQ(RotationAngle(TRotateChoice::Degrees180, ""), 180);
    EXPECT_EQ(RotationAngle(TRotateChoice::Degrees270, ""), -90);
    EXPECT_EQ(RotationAngle(TRotateChoice::Free, " 45 "), 45);
    EXPECT_EQ(RotationAngle(TRotateChoice::Free, "-30"), -30);
    EXPECT_EQ(RotationAngle(TRotateChoice::Free, "4x"), 0);
    EXPECT_EQ(RotationAngle(TRotateChoice::Free, ""), 0);
}

TEST(ImageOperations, ColourCellsArePaletteOrMixedColours)
{
    // Two palettes with different colours in slot 1 show which one is read: DefaultNum=2 picks the
    // second. In the string the red part comes last, so $00102030 gives red 0x30, green 0x20 and
    // blue 0x10.
    test::TScopedSettingsFile settings(
        "[Palettes]\nNum=2\nDefaultNum=2\n[Palette1]\nc1=$00FFFFFF\n[Palette2]\nc1=$00EEEEEE\nc2=$00102030\n");
    for (const int count : {2, 4, 16}) {
        const TColourCells cells = ColourCellTable(count);
        EXPECT_EQ(cells.rows, 1);
        ASSERT_EQ(cells.colours.size(), 16u);
        EXPECT_EQ(cells.At(0, 0), kOpaqueBlack);
        EXPECT_EQ(cells.At(1, 0), Colour32(0xEE, 0xEE, 0xEE)) << "the default palette, not the first";
        EXPECT_EQ(cells.At(2, 0), Colour32(0x30, 0x20, 0x10)) << "blue first in the string";
        EXPECT_EQ(cells.At(15, 0), kOpaqueBlack) << "a missing colour is black";
    }
    // Built while the scoped settings are in force, so it rests on the same palette as the cells
    // it is compared with.
    const TMixTable mix = BuildMixTable();
    for (const int count : {136, 256}) {
        const TColourCells cells = ColourCellTable(count);
        EXPECT_EQ(cells.rows, 16);
        ASSERT_EQ(cells.colours.size(), 256u);
        // The column comes first and a row holds 16 cells: column 3 in row 2 is 2 * 16 + 3 = 35.
        // Swapping the two arguments would give 50.
        EXPECT_EQ(TColourCells::IndexOf(3, 2), 35);
        EXPECT_EQ(cells.At(3, 2), mix[35]);
        EXPECT_EQ(cells.At(15, 15), mix[255]);
        EXPECT_EQ(cells.At(0, 1), mix[16]);
    }
}

using test::GradientPicture;

class TImageOperationsTest : public ::testing::Test {
protected:
    void LoadTrueColour(TBitmap32 picture) { test::LoadTrueColour(m_document, std::move(picture)); }

    // A 320 x 200 multicolour picture, as the multicolour command leaves it.
    void LoadMulticolour()
    {
        LoadTrueColour(GradientPicture(320, 200));
        m_document.BtnMcColClick({});
        ASSERT_EQ(m_document.ColourCount(), 4);
    }

    // A picture of C64 colours from its index map.
    void LoadMap(const TByteMap& map, int colourCount)
    {
        // Colour count and mapping are set by hand because no conversion command runs here. A test
        // that depends on a certain picture mode sets it after this call.
        m_document.SetColourCount(colourCount);
        m_document.SetPaletteMapped(true);
        m_document.ShowIndexMap(map, false);
    }

    // The picture and the index map are held separately, so an operation that changes one and
    // forgets the other is caught here.
    bool ShowsMap() const { return m_document.Picture() == test::PictureOf(m_document.IndexMap(), m_document.C64Colors32()); }

    // True when count, mode, mapping, picture and cell colours agree together. The last check uses
    // the document's background colour, because legality depends on which colour is shared by the
    // cells.
    bool IsMulticolour() const
    {
        return m_document.ColourCount() == 4 && m_document.PictureMode() == TPictureMode::Multicolour &&
               m_document.PaletteMapped() && ShowsMap() &&
               test::MulticolourLegal(m_document.IndexMap(), m_document.BackgroundColour());
    }

    // Holds copies, so later operations on the document do not reach it. The defaulted comparison
    // covers the five members; a new part of the state that undo must restore has to be added here
    // to be checked.
    struct TSnapshot {
        TBitmap32 picture;
        TByteMap map;
        TPictureMode mode;
        int colourCount;
        bool paletteMapped;
        bool operator==(const TSnapshot&) const = default;
    };
    TSnapshot Snapshot() const
    {
        return {m_document.Picture(), m_document.IndexMap(), m_document.PictureMode(), m_document.ColourCount(),
                m_document.PaletteMapped()};
    }

    test::TShippedSettings m_settings;
    TImageDocument m_document;
};

TEST_F(TImageOperationsTest, ResizeOfAMulticolourPictureConvertsItAgain)
{
    LoadMulticolour();
    const int steps = m_document.UndoCount();
    // ResizeTo records nothing itself. The step comes from this call, made before the dialog
    // opens, and the count at the end shows that the conversion adds no second one.
    m_document.BeginOperation();
    m_document.ResizeTo({TResizeChoice::Size160x200, "", ""}, {});
    EXPECT_EQ(m_document.Picture().Width(), 160);
    EXPECT_EQ(m_document.Picture().Height(), 200);
    EXPECT_EQ(m_document.IndexMap().Width(), 160);
    EXPECT_EQ(m_document.IndexMap().Height(), 200);
    EXPECT_TRUE(IsMulticolour());
    EXPECT_EQ(m_document.UndoCount(), steps + 1) << "only the step recorded before the dialog";
}

TEST_F(TImageOperationsTest, ResizeConvertsIntoEachColourCount)
{
    struct TCase {
        int colourCount;
        TPictureMode mode;
        bool paletteMapped;
    };
    // The colour count alone decides what the resized picture becomes: 2 gives the Multicolour
    // mode with a mapped palette, 16 GoDot, 136 InterlacedFli and 256 true colour, the last two
    // not mapped. The target 64 x 40 divides by 8 both ways, so a conversion that cuts to whole
    // cells keeps the size.
    for (const TCase c : {TCase{2, TPictureMode::Multicolour, true}, TCase{16, TPictureMode::GoDot, true},
                          TCase{136, TPictureMode::InterlacedFli, false}, TCase{256, TPictureMode::TrueColour, false}}) {
        LoadTrueColour(GradientPicture(100, 60));
        m_document.SetColourCount(c.colourCount);
        m_document.ResizeTo({TResizeChoice::Free, "64", "40"}, {});
        EXPECT_EQ(m_document.ColourCount(), c.colourCount);
        EXPECT_EQ(m_document.PictureMode(), c.mode) << c.colourCount;
        EXPECT_EQ(m_document.PaletteMapped(), c.paletteMapped) << c.colourCount;
        EXPECT_EQ(m_document.Picture().Width(), 64);
        EXPECT_EQ(m_document.Picture().Height(), 40);
        if (c.colourCount == 2) {
            const std::set<std::uint8_t> used(m_document.IndexMap().Bits(), m_document.IndexMap().Bits() + 64 * 40);
            EXPECT_EQ(used, (std::set<std::uint8_t>{0, 1}));
        }
        if (c.colourCount == 256) {
            // With 256 colours nothing follows the resize, so the result must equal the plain
            // resize pixel for pixel.
            EXPECT_EQ(m_document.Picture(), ResizePicture(GradientPicture(100, 60), 64, 40));
        }
    }
}

TEST_F(TImageOperationsTest, ResizeToNothingLeavesAnEmptyPictureInEveryMode)
{
    for (const int count : {2, 4, 16, 136, 256}) {
        // Two sizes have a zero side, and 3 x 2 is smaller than a cell, so a conversion that keeps
        // whole cells is left with nothing. Rotating and mirroring afterwards must run through on
        // such a picture without an exception; apart from the width, no result is compared.
        for (const auto& [width, height] : {std::pair{"0", "7"}, std::pair{"5", "0"}, std::pair{"3", "2"}}) {
            LoadTrueColour(GradientPicture(40, 24));
            m_document.SetColourCount(count);
            m_document.ResizeTo({TResizeChoice::Free, width, height}, {});
            EXPECT_LE(m_document.Picture().Width(), 5) << count;
            m_document.RotateBy(30, TRotateMode::Scale, {});
            m_document.MirrorBtnClick(TMirrorDirection::Horizontal);
        }
    }
}

TEST_F(TImageOperationsTest, UndoRestoresThePictureAfterAFailedFreeSize)
{
    LoadMulticolour();
    const TSnapshot before = Snapshot();
    int pictureChanges = 0;
    m_document.Subscribe([&](TDocumentChange change) { pictureChanges += change == TDocumentChange::Picture; });
    m_document.BeginOperation();
    // The height "abc" fails after the picture has been cleared, and the cleared state stays when
    // the error leaves ResizeTo. What saves the user's picture is the step recorded just before,
    // so BeginOperation must come first.
    EXPECT_THROW(m_document.ResizeTo({TResizeChoice::Free, "200", "abc"}, {}), EConvertError);
    EXPECT_EQ(m_document.Picture(), TBitmap32(320, 200)) << "cleared to opaque black";
    EXPECT_EQ(pictureChanges, 1) << "the window shows the cleared picture";
    m_document.UndoBtnClick();
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(TImageOperationsTest, MirrorTurnsPictureAndIndexMap)
{
    struct TCase {
        TMirrorDirection direction;
        int width, height;
    };
    // Vertical swaps left and right, shown by one row of three; Horizontal swaps top and bottom,
    // shown by one column of three. Either way the three entries lie in sequence in Bits and come
    // out reversed.
    for (const TCase c : {TCase{TMirrorDirection::Vertical, 3, 1}, TCase{TMirrorDirection::Horizontal, 1, 3}}) {
        TByteMap map(c.width, c.height);
        for (int i = 0; i < 3; ++i) map.Bits()[i] = static_cast<std::uint8_t>(i + 1);  // A, B, C
        LoadMap(map, 16);
        // The undo history holds four steps at most. Capping the old count at 3 makes the check
        // fit both cases: 2 steps become 3, and a full history of 4 stays at 4.
        const int steps = std::min(m_document.UndoCount(), 3);
        m_document.MirrorBtnClick(c.direction);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(m_document.IndexMap().Bits()[i], 3 - i);  // C, B, A
        EXPECT_TRUE(ShowsMap());
        EXPECT_EQ(m_document.ColourCount(), 16) << "no conversion";
        EXPECT_EQ(m_document.UndoCount(), steps + 1);
    }
}

// Multicolour and FLI pixels are pairs on the C64: mirrored left to right, a pair stays a pair in
// its order, so an even column keeps what the machine shows (a map whose pair halves differ, as a
// conversion of single pixels leaves it, keeps its even columns even).
TEST_F(TImageOperationsTest, MirrorKeepsThePixelPairsOfTheDoublePixelModes)
{
    for (const TPictureMode mode : {TPictureMode::Multicolour, TPictureMode::Fli}) {
        TByteMap map(8, 1);
        for (int x = 0; x < 8; ++x) map.SetValue(x, 0, static_cast<std::uint8_t>(x + 1));  // pairs (1,2) (3,4) ...
        LoadMap(map, mode == TPictureMode::Multicolour ? 4 : 16);
        m_document.SetPictureMode(mode);
        m_document.MirrorBtnClick(TMirrorDirection::Vertical);
        // A plain mirror would give 8, 7, 6 down to 1 and put the right half of a pair into each
        // even column. Here the pairs change places and keep their inner order, so column 0 gets 7
        // and column 1 gets 8.
        const std::vector<int> expected = {7, 8, 5, 6, 3, 4, 1, 2};
        for (int x = 0; x < 8; ++x) EXPECT_EQ(m_document.IndexMap().Value(x, 0), expected[static_cast<std::size_t>(x)]) << x;
        EXPECT_TRUE(ShowsMap());
    }
}

TEST_F(TImageOperationsTest, MirrorOfATrueColourPictureLeavesItsMap)
{
    TByteMap map(3, 1);
    map.SetValue(0, 0, 1);
    LoadMap(map, 16);
    // The map of the earlier picture stays in the document when a true colour picture is loaded.
    // It no longer belongs to what is shown, so the mirror must leave it alone and turn the
    // picture only.
    LoadTrueColour(GradientPicture(3, 1));
    m_document.MirrorBtnClick(TMirrorDirection::Vertical);
    EXPECT_EQ(m_document.IndexMap(), map);
    EXPECT_EQ(m_document.Picture(), MirrorLeftRight(GradientPicture(3, 1)));
    // Top and bottom of one row are the same row.
    m_document.MirrorBtnClick(TMirrorDirection::Horizontal);
    EXPECT_EQ(m_document.Picture(), MirrorLeftRight(GradientPicture(3, 1)));
}

TEST_F(TImageOperationsTest, RotateQuarterTurnInEachMode)
{
    struct TCase {
        TRotateMode mode;
        TSize trueColourSize;  // the mode's size
        TSize multicolourSize;  // cut to whole cells by the conversion
    };
    // Cut and Resize swap the sides for a quarter turn, Scale keeps 320 x 200. Both sides divide
    // by 8, so the cutting to whole cells takes nothing away and the two expected sizes are equal.
    for (const TCase c : {TCase{TRotateMode::Cut, {200, 320}, {200, 320}}, TCase{TRotateMode::Resize, {200, 320}, {200, 320}},
                          TCase{TRotateMode::Scale, {320, 200}, {320, 200}}}) {
        LoadTrueColour(GradientPicture(320, 200));
        m_document.RotateBy(90, c.mode, {});
        EXPECT_EQ(m_document.Picture(), RotatePicture(GradientPicture(320, 200), 90, c.mode));
        EXPECT_EQ((TSize{m_document.Picture().Width(), m_document.Picture().Height()}), c.trueColourSize);
        EXPECT_EQ(m_document.ColourCount(), 256);

        LoadMulticolour();
        const int steps = m_document.UndoCount();
        m_document.RotateBy(90, c.mode, {});
        EXPECT_EQ((TSize{m_document.IndexMap().Width(), m_document.IndexMap().Height()}), c.multicolourSize);
        EXPECT_TRUE(IsMulticolour());
        // No BeginOperation is called here; RotateBy records the step. The limit of 4 enters
        // because the history may already be full after the loads of earlier rounds.
        EXPECT_EQ(m_document.UndoCount(), std::min(steps + 1, 4)) << "one step, recorded by the rotation";
    }
}

TEST_F(TImageOperationsTest, RotateRecordsTheStepBeforeTurning)
{
    LoadMulticolour();
    const TSnapshot before = Snapshot();
    m_document.RotateBy(45, TRotateMode::Cut, {});
    // Shows that the turn did change the picture; without it the undo check below would also pass
    // if nothing had happened.
    EXPECT_NE(m_document.Picture(), before.picture);
    m_document.UndoBtnClick();
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(TImageOperationsTest, ColourAndEffectResultsAreTrueColour)
{
    LoadMulticolour();
    const TSnapshot before = Snapshot();
    m_document.BeginOperation();
    const TBitmap32 adjusted = AdjustColours(m_document.Picture(), {.brightness = 20, .saturation = 40});
    // The effect is worked out apart from the document, which changes just here. Taking the result
    // sets 256 colours, true colour mode and no mapping, as adjusted colours no longer match
    // palette entries. The undo below must bring back the map, mode and count along with the
    // picture.
    m_document.TakeTrueColourResult(adjusted);
    EXPECT_EQ(m_document.Picture(), adjusted);
    EXPECT_EQ(m_document.ColourCount(), 256);
    EXPECT_FALSE(m_document.PaletteMapped());
    EXPECT_EQ(m_document.PictureMode(), TPictureMode::TrueColour);
    m_document.UndoBtnClick();
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(TImageOperationsTest, ACancelledDialogStillLeavesItsStep)
{
    LoadMulticolour();
    const TSnapshot before = Snapshot();
    const int steps = m_document.UndoCount();
    // The step is recorded when the dialog opens, before it is known whether the user will
    // confirm. Cancelling does not take it back, so the next undo returns to a state equal to the
    // present one.
    m_document.BeginOperation();  // the dialog is then cancelled
    EXPECT_EQ(m_document.UndoCount(), steps + 1);
    EXPECT_EQ(Snapshot(), before);
}

}  // namespace
}  // namespace velkar
