/*
 * Works the picture dialogs through their own widgets and compares what they then show, preview or
 * return. The preview tests open a form on a random picture, move controls and expect the same
 * result as the imaging function called directly on that picture. The tests of a dialog's answer
 * run it modally: they queue the user's action first, because the call that asks blocks until the
 * dialog closes. Each test builds its own dialog, so no state passes between them.
 */
#include "RandomPicture.h"
#include "TestSupport.h"
#include "imaging/ColourAdjust.h"
#include "imaging/TEffectPreview.h"
#include "ui/image/TBarField.h"
#include "ui/image/TColourForm.h"
#include "ui/image/TEffectsForm.h"
#include "ui/image/TLumiForm.h"
#include "ui/image/TResizeForm.h"
#include "ui/image/TRotateForm.h"
#include "ui/image/TTextForm.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace velkar {
namespace {

// Replaces a field's text as typing does, so that only user edits (textEdited) react.
void TypeInto(QLineEdit* field, const QString& text)
{
    // Backspace on the selection is an edit in itself, so an empty text still reaches the form's
    // handler, although keyClicks then sends nothing. Typing "160" therefore makes four edits:
    // empty, "1", "16" and "160".
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

// Resize ------------------------------------------------------------------------------------------

TEST(ResizeFormTest, FixedSizesLockTheFieldsTheFourthButtonFreesThem)
{
    TResizeForm dialog;
    EXPECT_EQ(dialog.windowTitle(), "Resize picture");
    EXPECT_TRUE(dialog.SizeButton(TResizeChoice::Size320x200)->isChecked());
    // Keep aspect starts checked but locked: it only has a say once the free size is chosen.
    EXPECT_TRUE(dialog.KeepAspect()->isChecked());
    EXPECT_FALSE(dialog.WidthEdit()->isEnabled());
    EXPECT_FALSE(dialog.KeepAspect()->isEnabled());
    dialog.SizeButton(TResizeChoice::Free)->setChecked(true);
    EXPECT_TRUE(dialog.WidthEdit()->isEnabled());
    EXPECT_TRUE(dialog.HeightEdit()->isEnabled());
    EXPECT_TRUE(dialog.KeepAspect()->isEnabled());
    dialog.SizeButton(TResizeChoice::Size160x200)->setChecked(true);
    EXPECT_FALSE(dialog.HeightEdit()->isEnabled());
    EXPECT_EQ(dialog.Request().choice, TResizeChoice::Size160x200);
}

TEST(ResizeFormTest, KeepAspectFollowsTheRememberedSize)
{
    struct TCase {
        int width, height;     // the picture's, when opened
        bool editWidth;
        const char* typed;
        const char* other;     // what the other field shows afterwards
    };
    // The other field comes from the size given to PrepareFor, not from what the fields show at
    // the moment: 160 * 200 / 320 = 100 and 150 * 320 / 200 = 240. Were it taken from the fields,
    // the rounding after each key typed on the way to 160 would spoil the ratio.
    const TCase cases[] = {
        {320, 200, true, "160", "100"},
        {320, 200, false, "150", "240"},
        {2, 1, true, "1", "0"},   // 0.5 rounds to even
        {2, 1, true, "3", "2"},   // 1.5 rounds to even
        {320, 200, true, "", "200"},  // not a number: ignored
    };
    for (const TCase& c : cases) {
        TResizeForm dialog;
        // The free size has to be chosen before typing, since a disabled field takes no keys.
        dialog.SizeButton(TResizeChoice::Free)->setChecked(true);
        dialog.PrepareFor(c.width, c.height);
        QLineEdit* edited = c.editWidth ? dialog.WidthEdit() : dialog.HeightEdit();
        QLineEdit* other = c.editWidth ? dialog.HeightEdit() : dialog.WidthEdit();
        TypeInto(edited, c.typed);
        EXPECT_EQ(other->text(), c.other) << c.width << "x" << c.height << " typed " << c.typed;
    }
}

TEST(ResizeFormTest, WithoutKeepAspectTheFieldsAreIndependent)
{
    TResizeForm dialog;
    dialog.SizeButton(TResizeChoice::Free)->setChecked(true);
    dialog.PrepareFor(320, 200);
    dialog.KeepAspect()->setChecked(false);
    TypeInto(dialog.WidthEdit(), "100");
    EXPECT_EQ(dialog.HeightEdit()->text(), "200");
    const TResizeRequest request = dialog.Request();
    EXPECT_EQ(request.choice, TResizeChoice::Free);
    EXPECT_EQ(request.widthText, "100");
    EXPECT_EQ(request.heightText, "200");
    // The request carries the fields' texts as typed; they become numbers only in
    // ResizeTargetSize.
    EXPECT_EQ(ResizeTargetSize(request), (TSize{100, 200}));
}

TEST(ResizeFormTest, TheFieldsTakeFiveDigitsAtMost)
{
    TResizeForm dialog;
    dialog.SizeButton(TResizeChoice::Free)->setChecked(true);
    dialog.KeepAspect()->setChecked(false);
    TypeInto(dialog.WidthEdit(), "1234567x");
    EXPECT_EQ(dialog.WidthEdit()->text(), "12345");
}

// Rotate ------------------------------------------------------------------------------------------

TEST(RotateFormTest, TheChosenButtonGivesTheAngle)
{
    TRotateForm dialog;
    EXPECT_EQ(dialog.windowTitle(), "Rotate picture");
    EXPECT_EQ(dialog.Angle(), 90);
    // 270 degrees comes back as -90, a quarter turn the other way. An empty free field counts as
    // 0, while the fixed buttons give their angle with the field empty.
    const struct {
        TRotateChoice choice;
        const char* degrees;
        int angle;
    } cases[] = {{TRotateChoice::Degrees180, "", 180},
                 {TRotateChoice::Degrees270, "", -90},
                 {TRotateChoice::Free, "45", 45},
                 {TRotateChoice::Free, "", 0}};
    for (const auto& c : cases) {
        dialog.AngleButton(c.choice)->setChecked(true);
        dialog.DegreesEdit()->setText(c.degrees);
        EXPECT_EQ(dialog.Angle(), c.angle) << c.degrees;
    }
}

// Modify colors -----------------------------------------------------------------------------------

void RightClick(QWidget* widget)
{
    // The event goes straight to the widget, so the dialog need not be shown. The colour and the
    // effects tests both use this for resetting a bar.
    QTest::mouseClick(widget, Qt::RightButton, Qt::NoModifier, widget->rect().center());
}

TEST(LumiFormTest, BarsAndFieldsMoveTogether)
{
    TLumiForm dialog;
    EXPECT_EQ(dialog.windowTitle(), "Modify colors");
    dialog.Brightness()->Bar()->setValue(-40);
    EXPECT_EQ(dialog.Brightness()->Field()->value(), -40);
    dialog.Contrast()->Field()->setValue(77);
    EXPECT_EQ(dialog.Contrast()->Bar()->value(), 77);
    // A slider holds whole numbers only, so the gamma bar counts hundredths: 1.5 is 150 and 3 is
    // 0.03. Its range of 1 to 800 is a gamma of 0.01 to 8, which never reaches zero.
    dialog.Gamma()->Field()->setValue(1.5);
    EXPECT_EQ(dialog.Gamma()->Bar()->value(), 150);
    dialog.Gamma()->Bar()->setValue(3);
    EXPECT_DOUBLE_EQ(dialog.Gamma()->Field()->value(), 0.03);
    EXPECT_EQ(dialog.Gamma()->Bar()->minimum(), 1);
    EXPECT_EQ(dialog.Gamma()->Bar()->maximum(), 800);
    EXPECT_EQ(dialog.Saturation()->Bar()->minimum(), -255);
}

TEST(LumiFormTest, RightClickResetsABar)
{
    TLumiForm dialog;
    dialog.Brightness()->Bar()->setValue(100);
    dialog.Gamma()->Field()->setValue(2.5);
    dialog.Saturation()->Bar()->setValue(-30);
    // Reset means the value that changes nothing, which differs by bar: 0 for brightness and
    // saturation, but 1.0 for gamma, 100 on its bar.
    RightClick(dialog.Brightness()->Bar());
    RightClick(dialog.Gamma()->Bar());
    RightClick(dialog.Saturation()->Bar());
    EXPECT_EQ(dialog.Brightness()->Field()->value(), 0);
    EXPECT_DOUBLE_EQ(dialog.Gamma()->Field()->value(), 1.0);
    EXPECT_EQ(dialog.Gamma()->Bar()->value(), 100);
    EXPECT_EQ(dialog.Saturation()->Field()->value(), 0);
}

TEST(LumiFormTest, PreviewIsTheFullSizeResultOfTheOriginal)
{
    const TBitmap32 picture = test::RandomPicture(320, 200, 7);
    TLumiForm dialog;
    dialog.OpenOn(picture);
    // Straight after opening the values are all neutral, so the preview must equal the picture
    // pixel for pixel.
    EXPECT_EQ(dialog.Preview(), picture);
    dialog.Brightness()->Bar()->setValue(40);
    dialog.Gamma()->Field()->setValue(1.8);
    EXPECT_EQ(dialog.Preview().Width(), 320);
    EXPECT_EQ(dialog.Preview().Height(), 200);
    EXPECT_NE(dialog.Preview(), picture);
    // The two changes act together, in one pass over the original. Adjusting the previous preview
    // again would add up rounding losses with every move of a bar. The values stand in the order
    // brightness, contrast, gamma, saturation.
    EXPECT_EQ(dialog.Preview(), AdjustColours(picture, {40, 0, 1.8, 0}));
    EXPECT_EQ(dialog.Original(), picture);
}

TEST(LumiFormTest, OpeningResetsBrightnessContrastGammaButKeepsSaturation)
{
    const TBitmap32 picture = test::RandomPicture(16, 8, 3);
    TLumiForm dialog;
    dialog.OpenOn(picture);
    dialog.Brightness()->Bar()->setValue(12);
    dialog.Contrast()->Bar()->setValue(-8);
    dialog.Gamma()->Field()->setValue(3.0);
    dialog.Saturation()->Bar()->setValue(-100);
    // The same dialog object is opened a second time, so what it keeps between uses shows here.
    dialog.OpenOn(picture);
    EXPECT_EQ(dialog.Brightness()->Field()->value(), 0);
    EXPECT_EQ(dialog.Contrast()->Field()->value(), 0);
    EXPECT_DOUBLE_EQ(dialog.Gamma()->Field()->value(), 1.0);
    EXPECT_EQ(dialog.Saturation()->Field()->value(), -100);
    // The kept saturation is already in the preview.
    EXPECT_EQ(dialog.Preview(), AdjustColours(picture, {0, 0, 1.0, -100}));
}

// Effects -----------------------------------------------------------------------------------------

TBarField* BarNamed(const TEffectsForm& dialog, const char* caption)
{
    // A bar's caption is also its object name, and findChild searches the pages' children too. A
    // caption that matches nothing gives null, which the range test checks before using the bar.
    return dialog.findChild<TBarField*>(caption);
}

TEST(EffectsFormTest, PagesEachWithOkAndCancel)
{
    TEffectsForm dialog;
    EXPECT_EQ(dialog.windowTitle(), "Effects");
    const QStringList pages = {"Edges", "Sharpen", "Effects 1", "Effects 2", "Effects 3", "Effects 4"};
    // A wrong count must end the test here, because the loop uses each page's widget without a
    // check.
    ASSERT_EQ(dialog.Pages()->count(), pages.size());
    for (int i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(dialog.Pages()->tabText(i), pages[i]);
        // The search stays within one page, so each page needs a button box of its own rather than
        // one shared below the tabs.
        const auto boxes = dialog.Pages()->widget(i)->findChildren<QDialogButtonBox*>();
        ASSERT_EQ(boxes.size(), 1) << pages[i].toStdString();
        EXPECT_NE(boxes[0]->button(QDialogButtonBox::Ok), nullptr);
        EXPECT_NE(boxes[0]->button(QDialogButtonBox::Cancel), nullptr);
    }
}

TEST(EffectsFormTest, ControlsHaveTheirRangesAndStartValues)
{
    TEffectsForm dialog;
    // Some bars cannot go down to 0: posterize and the texturize tile start their range at 1. The
    // tile is also the one bar here that opens above its minimum, at 50.
    const struct {
        const char* caption;
        double minimum, maximum, start;
    } bars[] = {{"Blur edges:", 0, 255, 0},     {"Sharpen more:", 0, 255, 0}, {"Twist:", 0, 255, 0},
                {"Seamless:", 0, 15, 0},        {"Posterize:", 1, 255, 1},    {"Texturize tile:", 1, 255, 50},
                {"Ripple triangle:", 0, 255, 0}, {"Shake:", 0, 1, 0},          {"Splitlight:", 0, 15, 0},
                {"Spray:", 0, 255, 0}};
    for (const auto& bar : bars) {
        TBarField* field = BarNamed(dialog, bar.caption);
        ASSERT_NE(field, nullptr) << bar.caption;
        EXPECT_EQ(field->Field()->minimum(), bar.minimum) << bar.caption;
        EXPECT_EQ(field->Field()->maximum(), bar.maximum) << bar.caption;
        EXPECT_EQ(field->Value(), bar.start) << bar.caption;
    }
    // These are plain spin boxes without a bar, found by object name.
    const struct {
        const char* name;
        int minimum, maximum, start;
    } fields[] = {{"mosaicX", 0, 255, 0},         {"waveLength", 1, 255, 1}, {"waveMode", 0, 2, 0},
                  {"marbleTurbulence", 1, 100, 1}, {"buttonizeBorder", 1, 30, 1}, {"redMax", 0, 255, 255}};
    for (const auto& f : fields) {
        auto* box = dialog.findChild<QSpinBox*>(f.name);
        ASSERT_NE(box, nullptr) << f.name;
        EXPECT_EQ(box->minimum(), f.minimum) << f.name;
        EXPECT_EQ(box->maximum(), f.maximum) << f.name;
        EXPECT_EQ(box->value(), f.start) << f.name;
    }
    EXPECT_DOUBLE_EQ(dialog.findChild<QDoubleSpinBox*>("marbleScale")->value(), 0.1);
    EXPECT_TRUE(dialog.findChild<QRadioButton*>("marbleVariant1")->isChecked());
    EXPECT_TRUE(dialog.findChild<QRadioButton*>("shakeHorizontal")->isChecked());
    EXPECT_NE(dialog.findChild<QCheckBox*>("Down/Right"), nullptr);
}

TEST(EffectsFormTest, PreviewShowsOnlyTheLastControlsEffect)
{
    const TBitmap32 picture = test::RandomPicture(64, 40, 11);
    TEffectsForm dialog;
    dialog.OpenOn(picture);
    EXPECT_EQ(dialog.Preview(), picture);
    BarNamed(dialog, "Blur edges:")->Bar()->setValue(10);
    // Default settings with only the blur set: the preview must match them, so the other controls
    // have no part in it.
    TEffectSettings blurOnly;
    blurOnly.blur = 10;
    EXPECT_EQ(dialog.Preview(), ApplyEffectOf(TEffectControl::Blur, blurOnly, picture));
    // Each of the two changes makes a new preview; the one compared below comes after the second,
    // with 4 in both directions.
    dialog.findChild<QSpinBox*>("mosaicX")->setValue(4);
    dialog.findChild<QSpinBox*>("mosaicY")->setValue(4);
    // The settings hold the values of all controls at once. The first argument of ApplyEffectOf
    // picks the effect that is applied, so the blur of 10 in them does not show.
    TEffectSettings mosaic = dialog.Settings();
    EXPECT_EQ(mosaic.blur, 10);  // the blur bar keeps its value ...
    EXPECT_EQ(mosaic.mosaicX, 4);
    // ... but the preview holds the mosaic alone.
    EXPECT_EQ(dialog.Preview(), ApplyEffectOf(TEffectControl::Mosaic, mosaic, picture));
    // Guards against effects piling up: blurring first and then applying the mosaic must give a
    // different picture, or the check above would prove nothing.
    EXPECT_NE(dialog.Preview(), ApplyEffectOf(TEffectControl::Mosaic, mosaic, ApplyEffectOf(TEffectControl::Blur, mosaic, picture)));
}

TEST(EffectsFormTest, MarbleScaleAloneWaitsForTheTurbulenceOrVariant)
{
    const TBitmap32 picture = test::RandomPicture(48, 32, 5);
    TEffectsForm dialog;
    dialog.OpenOn(picture);
    // The scale is stored without a new preview, so the picture still shows unchanged.
    dialog.findChild<QDoubleSpinBox*>("marbleScale")->setValue(20.0);
    EXPECT_EQ(dialog.Preview(), picture);
    // Choosing a variant is what applies the marble, with the scale of 20 set before it.
    dialog.findChild<QRadioButton*>("marbleVariant3")->setChecked(true);
    EXPECT_EQ(dialog.Settings().marbleVariant, 3);
    EXPECT_EQ(dialog.Preview(), ApplyEffectOf(TEffectControl::MarbleVariant, dialog.Settings(), picture));
}

TEST(EffectsFormTest, RightClickSetsABarToZeroOrItsLowestValue)
{
    TEffectsForm dialog;
    dialog.OpenOn(test::RandomPicture(16, 16, 2));
    TBarField* spray = BarNamed(dialog, "Spray:");
    TBarField* tile = BarNamed(dialog, "Texturize tile:");
    spray->Bar()->setValue(90);
    RightClick(spray->Bar());
    EXPECT_EQ(spray->Value(), 0);
    EXPECT_EQ(dialog.Settings().spray, 0);
    // The tile opens at 50, but a right click takes it to 1, its lowest value, not back to where
    // it started: 0 lies outside its range.
    RightClick(tile->Bar());
    EXPECT_EQ(tile->Value(), 1);
    EXPECT_EQ(dialog.Settings().texturizeTile, 1);
}

// Colors and Write text ---------------------------------------------------------------------------

constexpr const char* kPaletteSettings =
    "[Palettes]\nNum=1\nDefaultNum=1\n"
    "[Palette1]\nName=Test\nc0=$00000000\nc1=$00FFFFFF\nc2=$000000FF\nc3=$00FFFF00\n";

// Runs the action on the modal dialog as soon as it is shown.
void WhenShown(const std::function<void(QWidget*)>& action)
{
    // The timer fires only once an event loop runs, which is the dialog's own, so this must be
    // called before the blocking call. The action is captured by copy because the std::function
    // made for the argument is gone by then. Whatever the action itself captures by reference must
    // still be alive when the dialog runs.
    QTimer::singleShot(0, [action] { action(QApplication::activeModalWidget()); });
}

TEST(ColourFormTest, SixteenPaletteCellsOrTwoHundredFiftySixMixedOnes)
{
    // The settings file goes in before the dialog is made and stays until the test ends, so the
    // palette is there whenever the dialog reads it.
    test::TScopedSettingsFile settings{kPaletteSettings};
    TColourForm dialog;
    EXPECT_EQ(dialog.windowTitle(), "Colors");
    EXPECT_EQ(dialog.Grid()->toolTip(), "select color by double click");
    // Up to 16 colours the grid shows the palette's 16 cells, even for 2 or 4 colours; 136 already
    // gets the full 256. At 16 cells a row that makes one row or sixteen.
    const struct {
        int colourCount;
        int cells;
    } cases[] = {{2, 16}, {4, 16}, {16, 16}, {136, 256}, {256, 256}};
    for (const auto& c : cases) {
        dialog.PrepareFor(c.colourCount);
        EXPECT_EQ(dialog.Grid()->CellCount(), c.cells) << c.colourCount;
        EXPECT_EQ(dialog.Grid()->height(), c.cells / 16 * TColourGrid::kCellSize);
        EXPECT_EQ(dialog.Grid()->width(), 16 * TColourGrid::kCellSize);
    }
    dialog.PrepareFor(4);
    // Cells are addressed by column, then row, and hold opaque ARGB. In the settings the lowest
    // byte is red: $000000FF becomes 0xFFFF0000, and $00FFFF00, blue and green, becomes
    // 0xFF00FFFF.
    EXPECT_EQ(dialog.Cells().At(2, 0), 0xFFFF0000u);  // palette colour 2, written blue first
    EXPECT_EQ(dialog.Cells().At(3, 0), 0xFF00FFFFu);
    dialog.PrepareFor(136);
    // The mixed colours come from their own table and not from the palette in the settings.
    EXPECT_EQ(dialog.Cells().colours, ColourCellTable(136).colours);
}

TEST(ColourFormTest, DoubleClickChoosesTheCellAndCloses)
{
    test::TScopedSettingsFile settings{kPaletteSettings};
    TColourForm dialog;
    dialog.PrepareFor(256);
    // The grid must already have its 256 cells for this point to lie in it. Column 3 of row 2 is
    // cell 2 * 16 + 3 = 35.
    const QPoint cell = dialog.Grid()->CentreOf(TColourCells::IndexOf(3, 2));
    EXPECT_EQ(dialog.Grid()->CellAt(cell), 35);
    // Queued before ChooseColour, which returns only when the double click has closed the dialog.
    WhenShown([&](QWidget*) { QTest::mouseDClick(dialog.Grid(), Qt::LeftButton, Qt::NoModifier, cell); });
    EXPECT_EQ(dialog.ChooseColour(256), 35);
    // A dialog closed without a choice gives no colour at all, which keeps it apart from colour 0.
    WhenShown([](QWidget* shown) { static_cast<QDialog*>(shown)->reject(); });
    EXPECT_EQ(dialog.ChooseColour(4), std::nullopt);
    // The last call left the grid at four colours, so it has a single row, and a point beneath it
    // belongs to no cell.
    EXPECT_EQ(dialog.Grid()->CellAt(QPoint(8, 20)), -1);  // below the one row
}

TEST(TextFormTest, OkReturnsTheTextCancelNothing)
{
    TTextForm dialog;
    EXPECT_EQ(dialog.windowTitle(), "Write text");
    // The typing happens while AskText is waiting, as it would for a user; accept then lets it
    // return.
    WhenShown([&](QWidget*) {
        QTest::keyClicks(dialog.TextEdit(), "READY.");
        dialog.accept();
    });
    EXPECT_EQ(dialog.AskText(), QString("READY."));
    // Cancelling returns nothing, yet the text from the first use stays in the field. The check
    // below would fail if AskText cleared the field on opening or on cancel.
    WhenShown([&](QWidget*) { dialog.reject(); });
    EXPECT_EQ(dialog.AskText(), std::nullopt);
    EXPECT_EQ(dialog.Text(), "READY.");  // kept for the next use
}

}  // namespace
}  // namespace velkar
