// The desktop program's choice of conversion method: the method menus of the conversion tool bar,
// the picture window converting by the chosen method, and the choice kept in the user's settings.

#include "RandomPicture.h"
#include "TestSupport.h"
#include "app/TMainForm.h"
#include "convert/PerceptualConvert.h"
#include "convert/PerceptualInterlace.h"
#include "convert/PerceptualSave.h"
#include "convert/SavePicture.h"
#include "core/TIniFile.h"
#include "ui/image/MenuOptions.h"
#include "ui/image/TImageForm.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace velkar {
namespace {

// A main frame with one active picture window that holds a 96 x 48 random picture. The helpers
// work the tool bar and its menus by mouse clicks; the tests then compare the document with a
// direct call of the converter, or read the options back from the menus.
class ConversionMethodTest : public ::testing::Test {
protected:
    ConversionMethodTest()
    {
        m_frame.show();
        m_window = new TImageForm(m_frame);
        m_frame.MdiArea()->addSubWindow(m_window);
        m_window->show();
        // The frame's buttons are expected to work on this window, so it has to be the active one
        // before a test clicks them.
        m_frame.MdiArea()->setActiveSubWindow(m_window);
        m_picture = test::RandomPicture(96, 48, 7);
        Document().SetPicture(m_picture);
        // 256 colours in true-colour mode is the state of a picture not yet converted, so a
        // conversion has something to change.
        Document().SetColourCount(256);
        Document().SetPictureMode(TPictureMode::TrueColour);
    }

    // Asks each tool bar for the widget it made for the action; bars without the action give null
    // and are passed over. Null if no bar shows it as a tool button.
    QToolButton* ToolButton(const char* name)
    {
        QAction* action = m_frame.FindAction(name);
        for (QToolBar* bar : m_frame.findChildren<QToolBar*>())
            if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action))) return button;
        return nullptr;
    }

    // Opens the drop-down of the conversion button, then the titled submenu in it, and clicks the
    // choice there, as a user picks it with the mouse.
    void ChooseInDropDown(const char* button, const QString& submenuTitle, const char* choice)
    {
        // A failed ASSERT leaves this helper but not the calling test, which goes on with the
        // choice not made. The button must name an existing action, as its menu is asked for
        // before any check.
        QMenu* dropDown = m_frame.FindAction(button)->menu();
        ASSERT_NE(dropDown, nullptr) << button;
        QMenu* submenu = nullptr;
        for (QAction* entry : dropDown->actions())
            if (entry->menu() != nullptr && entry->text() == submenuTitle) submenu = entry->menu();
        ASSERT_NE(submenu, nullptr) << submenuTitle.toStdString();
        // The choices are found by name in the whole frame, and the tests find the same one, such
        // as PerceptualMethod, under different buttons: a choice made in one drop-down counts for
        // the other conversions too.
        QAction* action = m_frame.FindAction(choice);
        ASSERT_TRUE(submenu->actions().contains(action)) << choice;
        // popup() returns at once, where exec() would block until the menu closed and the click
        // below would never be sent.
        submenu->popup(m_frame.mapToGlobal(QPoint(40, 40)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(submenu));
        // actionGeometry is in the submenu's own coordinates, the ones mouseClick takes.
        QTest::mouseClick(submenu, Qt::LeftButton, Qt::NoModifier, submenu->actionGeometry(action).center());
        EXPECT_TRUE(action->isChecked()) << choice;
        submenu->hide();
    }

    // Clicks the command part of the button (its drop-down arrow is on the right).
    void ClickCommand(const char* name)
    {
        QToolButton* button = ToolButton(name);
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(4, button->height() / 2));
    }

    // The document's picture is its map drawn in the C64 colours, as the window shows a conversion.
    ::testing::AssertionResult PictureDrawnFromMap()
    {
        // The sizes are compared first, so that the loops never ask the picture for a pixel it
        // does not have. This suits maps that hold C64 colour numbers; the interlaced modes hold
        // mixed colours and are drawn with MixColors32 in their own test.
        const TImageDocument& document = m_window->Document();
        const TByteMap& map = document.IndexMap();
        if (document.Picture().Width() != map.Width() || document.Picture().Height() != map.Height())
            return ::testing::AssertionFailure() << "picture and map differ in size";
        for (int y = 0; y < map.Height(); ++y)
            for (int x = 0; x < map.Width(); ++x)
                if (document.Picture().Pixel(x, y) != document.C64Colors32()[map.Value(x, y)])
                    return ::testing::AssertionFailure() << "pixel " << x << "," << y;
        return ::testing::AssertionSuccess();
    }

    TImageDocument& Document() { return m_window->Document(); }

    // Declared before the frame, so that the settings file is in place when the frame is built and
    // is taken away only after the frame is destroyed.
    test::TScopedSettingsFile m_settings{test::ReadTextFile(test::ShippedSettingsFile())};
    TMainForm m_frame;
    // Belongs to the MDI area once added to it, so the fixture does not delete it.
    TImageForm* m_window;
    TBitmap32 m_picture;
};

TEST_F(ConversionMethodTest, TheClassicMethodIsTheDefault)
{
    // Nothing has been clicked yet: these values come from the shipped settings and the menus' own
    // defaults.
    const TConvertOptions options = ConvertOptionsFromMenus(m_frame);
    EXPECT_EQ(options.method, TConvertMethod::Classic);
    EXPECT_EQ(options.ditherMethod, TDitherMethod::FloydSteinberg);
    EXPECT_EQ(options.ditherStrength, 100);
    EXPECT_EQ(options.fit, TPictureFit::Stretch);
    EXPECT_EQ(options.flicker, kDefaultFlicker);
    // The existing options of the multicolour drop-down come first, as they always have.
    const QList<QAction*> entries = m_frame.FindAction("BtnMcCol")->menu()->actions();
    ASSERT_GE(entries.size(), 2);
    EXPECT_EQ(entries[0]->text(), "Dither to 16 colors");
    EXPECT_EQ(entries[1]->text(), "Dither to 256 colors");
}

// Every conversion's drop-down offers the method, dither, strength and fitting; the flicker
// allowance only the interlaced ones, where it has a meaning.
TEST_F(ConversionMethodTest, OnlyTheInterlacedConversionsOfferTheFlickerChoice)
{
    // The submenus that follow the conversion's own options, in their order.
    const auto methodSubmenus = [&](const char* button) {
        QStringList titles;
        for (QAction* entry : m_frame.FindAction(button)->menu()->actions())
            if (entry->menu() != nullptr) titles << entry->text();
        // Plain entries were skipped above, and submenus before "Method" are cut off here. A
        // drop-down without "Method" cannot match the expected list, so it fails as well.
        return titles.mid(titles.indexOf("Method"));
    };
    const QStringList plain{"Method", "Perceptual dither", "Dither strength", "Fitting"};
    const QStringList interlaced{"Method", "Perceptual dither", "Dither strength", "Flicker", "Fitting"};
    for (const char* button : {"BtnMcCol", "Btn2Col", "Btn16Col", "BtnFliCol", "BtnGrey"})
        EXPECT_EQ(methodSubmenus(button).join(", ").toStdString(), plain.join(", ").toStdString()) << button;
    for (const char* button : {"Btn136Col", "ColMCIBtn"})
        EXPECT_EQ(methodSubmenus(button).join(", ").toStdString(), interlaced.join(", ").toStdString()) << button;
}

// A conversion of a large picture takes seconds: the wait cursor shows while it runs, by either
// method, and is gone afterwards.
TEST_F(ConversionMethodTest, TheWaitCursorShowsWhileAConversionRuns)
{
    for (const char* method : {"ClassicMethod", "PerceptualMethod"}) {
        ChooseInDropDown("BtnMcCol", "Method", method);
        // The round before left a converted picture, so each method starts again from the
        // unconverted one.
        Document().SetPicture(m_picture);
        Document().SetColourCount(256);
        std::vector<Qt::CursorShape> seen;
        // ClickCommand returns when the conversion is over, too late to see the cursor. The
        // document calls its subscribers while the conversion still runs, so the shape is noted
        // from there; the arrow stands for no override cursor.
        const int subscription = Document().Subscribe([&](TDocumentChange) {
            seen.push_back(QApplication::overrideCursor() != nullptr ? QApplication::overrideCursor()->shape()
                                                                     : Qt::ArrowCursor);
        });
        ClickCommand("BtnMcCol");
        // The subscriber writes to seen by reference, so it must be gone before seen is destroyed
        // at the end of the round.
        Document().Unsubscribe(subscription);
        ASSERT_FALSE(seen.empty()) << method;
        // The last notice is the one that counts; earlier ones are not checked.
        EXPECT_EQ(seen.back(), Qt::WaitCursor) << method;
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << method;
    }
}

// One conversion button, the mode it must convert by, and the document's colour count afterwards.
struct TPerceptualCase {
    const char* button;
    TPerceptualMode mode;
    int colourCount;
};

TEST_F(ConversionMethodTest, ThePerceptualChoiceConvertsByItInOneUndoStep)
{
    const TPerceptualCase cases[] = {{"BtnMcCol", TPerceptualMode::Multicolour, 4},
                                     {"Btn2Col", TPerceptualMode::Hires, 16},
                                     {"Btn16Col", TPerceptualMode::GoDot, 16},
                                     {"BtnGrey", TPerceptualMode::Grey, 16},
                                     {"BtnFliCol", TPerceptualMode::Fli, 16}};
    // The method and dither are picked under one button and the strength under another, yet all
    // five conversions below must follow them.
    ChooseInDropDown("BtnMcCol", "Method", "PerceptualMethod");
    ChooseInDropDown("BtnMcCol", "Perceptual dither", "DitherAtkinson");
    ChooseInDropDown("Btn16Col", "Dither strength", "Strength75");
    for (const TPerceptualCase& c : cases) {
        SCOPED_TRACE(c.button);
        Document().SetPicture(m_picture);
        Document().SetColourCount(256);
        // Counted after the picture is set, so that steps made by the preparation do not count as
        // the conversion's.
        const int steps = Document().UndoCount();
        ClickCommand(c.button);
        // The expected map is computed directly from the same picture and palette. The two agree
        // only if the button passed on the mode, Atkinson and 75 as chosen.
        const TPerceptualResult expected =
            PerceptualConvert(m_picture, Document().RankPalette(), c.mode, {TDitherMethod::Atkinson, 75});
        EXPECT_EQ(Document().IndexMap(), expected.map);
        EXPECT_EQ(Document().ColourCount(), c.colourCount);
        if (c.mode == TPerceptualMode::Multicolour) {
            EXPECT_EQ(Document().BackgroundColour(), expected.background);
        }
        EXPECT_TRUE(PictureDrawnFromMap());
        // Exactly one step more: a conversion recorded as two steps would not be taken back whole
        // by the single click on UndoBtn below.
        EXPECT_EQ(Document().UndoCount(), steps + 1);
        EXPECT_TRUE(m_frame.FindAction("UndoBtn")->isEnabled());
        ClickCommand("UndoBtn");
        EXPECT_EQ(Document().Picture(), m_picture);
    }
}

TEST_F(ConversionMethodTest, TheInterlacedModesConvertWithTheChosenFlickerInOneUndoStep)
{
    // Again two different drop-downs: the flicker picked under Btn136Col must also reach the
    // conversion of ColMCIBtn.
    ChooseInDropDown("ColMCIBtn", "Method", "PerceptualMethod");
    ChooseInDropDown("Btn136Col", "Flicker", "Flicker30");
    EXPECT_EQ(ConvertOptionsFromMenus(m_frame).flicker, 30);
    const std::pair<const char*, TInterlaceMode> cases[] = {{"Btn136Col", TInterlaceMode::InterlacedFli},
                                                            {"ColMCIBtn", TInterlaceMode::Mci}};
    for (const auto& [button, mode] : cases) {
        SCOPED_TRACE(button);
        Document().SetPicture(m_picture);
        Document().SetColourCount(256);
        const int steps = Document().UndoCount();
        ClickCommand(button);
        // The dither menus are untouched here, so the default TDitherChoice has to agree with what
        // they offer at the start; only the flicker of 30 differs from the defaults.
        const auto expected = PerceptualInterlaceConvert(m_picture, Document().MixRGB(), mode, {TDitherChoice{}, 30});
        EXPECT_EQ(Document().IndexMap(), expected.map);
        EXPECT_EQ(Document().ColourCount(), 136);
        TBitmap32 shown;
        // The map's values are numbers of mixed colours, so the expected picture is drawn with
        // that table and not with the 16 C64 colours.
        expected.map.WriteTo(shown, Document().MixColors32());
        EXPECT_EQ(Document().Picture(), shown);
        EXPECT_EQ(Document().UndoCount(), steps + 1);
        ClickCommand("UndoBtn");
        EXPECT_EQ(Document().Picture(), m_picture);
    }
}

TEST_F(ConversionMethodTest, SavingFitsAndConvertsByTheChosenMethod)
{
    ChooseInDropDown("BtnMcCol", "Method", "PerceptualMethod");
    ChooseInDropDown("BtnMcCol", "Fitting", "FitKeep");
    // Wider than the screen: fitted, with borders above and below.
    const TBitmap32 wide = test::RandomPicture(480, 200, 5);
    // No conversion button is clicked in this test: saving as .koa has to fit and convert the
    // picture itself. Kept in shape, 480 x 200 shrinks by 320/480 to 320 x about 133, which leaves
    // about 67 rows for the borders.
    Document().SetPicture(wide);
    test::TTempDir folder;
    // Answers the question for a file name in place of a dialog. The answer refers to folder,
    // which ends with the test body, so no save may be asked for after that.
    m_window->SetSaveFileQuestion(
        [&folder](const TSaveQuestion&) { return std::optional<std::filesystem::path>(folder / "kept.koa"); });
    ClickCommand("SaveBtn");
    ASSERT_TRUE(std::filesystem::exists(folder / "kept.koa"));
    // The picture kept in its shape on the screen, then converted perceptually.
    TConvertOptions options;
    options.method = TConvertMethod::Perceptual;
    options.fit = TPictureFit::Keep;
    const TBitmap32 fitted = FitPicture(wide, wide.BoundsRect(), TRect{0, 0, 320, 200}, options);
    // Saving leaves the converted map in the document, where it is compared with fitting first and
    // converting second, with the default dither.
    EXPECT_EQ(Document().IndexMap(),
              PerceptualConvert(fitted, Document().RankPalette(), TPerceptualMode::Multicolour, {}).map);
}

TEST_F(ConversionMethodTest, TheChoiceSurvivesANewFrameReadingTheSettings)
{
    // Each choice differs from its default in the first test, so a setting that was not kept shows
    // up as the default below.
    ChooseInDropDown("BtnMcCol", "Method", "PerceptualMethod");
    ChooseInDropDown("BtnMcCol", "Perceptual dither", "DitherBayer8");
    ChooseInDropDown("BtnGrey", "Dither strength", "Strength25");
    ChooseInDropDown("BtnFliCol", "Fitting", "FitCrop");
    ChooseInDropDown("ColMCIBtn", "Flicker", "Flicker15");
    // Unsaved changes would bring up a question on closing, and close() would wait for its answer.
    Document().SetModified(false);
    ASSERT_TRUE(m_frame.close());
    // Closing the frame is what writes the choices; the file is read directly here, so a failure
    // to write can be told from a failure to read.
    EXPECT_EQ(TIniFile(m_settings.Path()).ReadString("MainForm", "PerceptualMethod.Checked", ""), "1");

    // Built while the fixture's settings file is still in place, so it reads what the first frame
    // wrote.
    const TMainForm next;
    const TConvertOptions options = ConvertOptionsFromMenus(next);
    EXPECT_EQ(options.method, TConvertMethod::Perceptual);
    EXPECT_EQ(options.ditherMethod, TDitherMethod::Bayer8);
    EXPECT_EQ(options.ditherStrength, 25);
    EXPECT_EQ(options.fit, TPictureFit::Crop);
    EXPECT_EQ(options.flicker, 15);
    // The shipped settings start with the classic method, so reading the choice back must also
    // uncheck it.
    EXPECT_FALSE(next.FindAction("ClassicMethod")->isChecked());
}

}  // namespace
}  // namespace velkar
