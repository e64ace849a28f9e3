// Retouching as a user does it, with the mouse on the picture and the real dialogs: shapes dragged,
// strokes whose release never reaches the picture, commands in the middle of a stroke, the colour
// window, fill after a chain of earlier steps, and the Undo button and the titles that tell what
// there is to undo or save.
#include "RetouchPictures.h"
#include "TestSupport.h"
#include "app/TMainForm.h"
#include "convert/DrawingTools.h"
#include "core/TPictureRegistry.h"
#include "formats/RegisterBuiltInFormats.h"
#include "formats/pc/PngFile.h"
#include "ui/image/TBarField.h"
#include "ui/image/TColourForm.h"
#include "ui/image/TEffectsForm.h"
#include "ui/image/TImageForm.h"
#include "ui/image/TImageView.h"
#include "ui/image/TLumiForm.h"
#include "ui/image/TPictureDialogs.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>

namespace velkar {
namespace {

// Colour number as the index map and DrawColour() hold it. The tests choose no colour before
// expecting black, so it also stands for the drawing colour of a converted picture where nobody
// has picked another.
constexpr std::uint8_t kBlack = 0;
// Serves as the colour number in the index map, as the cell to click in the colour window of a
// multicolour picture, and as the index into C64Colors32() and C64ToLuma.
constexpr std::uint8_t kYellow = 7;

using test::FlatPicture;
using test::PhotoPicture;

// Runs the action on the modal dialog as soon as it is shown.
void WhenShown(const std::function<void(QWidget*)>& action)
{
    // The timer fires once an event loop runs, which is the dialog's own loop while the triggering
    // call is still blocked. So this must be called before the command that opens the dialog, and
    // the action has to get the dialog closed. With no modal widget active the action receives
    // null.
    QTimer::singleShot(0, [action] { action(QApplication::activeModalWidget()); });
}

// Finds a bar by the text of a label inside it. The caption must match exactly, colon included, or
// the result is null; callers use the result unchecked.
TBarField* BarNamed(QWidget& dialog, const QString& caption)
{
    for (TBarField* bar : dialog.findChildren<TBarField*>())
        for (const QLabel* label : bar->findChildren<QLabel*>())
            if (label->text() == caption) return bar;
    return nullptr;
}

// Gives each test its own main window, settings and folder. The picture registry is shared by the
// whole process, so it is emptied at both ends of a test.
class RetouchingTest : public ::testing::Test {
protected:
    // The members, m_frame among them, are already built when this body runs. Clearing first keeps
    // formats left by earlier code from being registered twice.
    RetouchingTest()
    {
        PictureRegistry().Clear();
        RegisterBuiltInFormats(PictureRegistry());
        m_frame.resize(1000, 800);
        m_frame.show();
    }
    ~RetouchingTest() override { PictureRegistry().Clear(); }

    // Goes through a real PNG file, so the window starts as it does for a user: no undo steps and
    // no unsaved mark. Returns null if the frame opened no image window, hence the ASSERT_NE after
    // each call.
    TImageForm* OpenPicture(const TBitmap32& picture, const std::string& name)
    {
        const std::filesystem::path file = m_dir / name;
        const std::vector<std::uint8_t> bytes = EncodePng(picture);
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before the frame reads it.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        auto* window = dynamic_cast<TImageForm*>(m_frame.OpenPictureWindow(file));
        // Pending show and layout events run first, so the fixed scale is set on a window that has
        // settled.
        QCoreApplication::processEvents();
        if (window != nullptr) window->View()->SetScale(1.0);
        return window;
    }

    void Trigger(const char* item) { m_frame.FindAction(item)->trigger(); }

    // The quarter keeps the point inside its pixel after rounding: at scale 1 with a whole-number
    // origin, 20.25 becomes 20, while 20.5 would become 21.
    QPoint At(const TImageForm& window, int x, int y) const
    {
        return window.View()->PictureToViewport(QPointF(x + 0.25, y + 0.25));  // viewport points are rounded
    }

    // With release false the button stays down, which leaves the stroke open for the caller to end
    // in some other way.
    void Drag(TImageForm& window, TPixelPoint from, TPixelPoint to, bool release = true)
    {
        QWidget* viewport = window.View()->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, At(window, from.x, from.y));
        // Integer steps at the quarters of the way: from (20,160) to (150,170) the moves go to
        // (52,162), (85,165), (117,167) and (150,170).
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(viewport, At(window, from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4));
        if (release) QTest::mouseRelease(viewport, Qt::LeftButton, {}, At(window, to.x, to.y));
    }

    void ClickAt(TImageForm& window, int x, int y)
    {
        QTest::mouseClick(window.View()->viewport(), Qt::LeftButton, {}, At(window, x, y));
    }

    // A move that arrives with no button held, as after a release the picture never saw.
    static void MoveWithoutButton(TImageForm& window, const QPoint& to)
    {
        QWidget* viewport = window.View()->viewport();
        // Built by hand so that the button state is certainly empty; a QTest move may still carry
        // a button pressed earlier. sendEvent delivers it at once, so results can be checked on
        // return.
        QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }

    // The colour window answered with a click on the cell.
    void ChooseColourCell(int cell)
    {
        // The cell is copied because the action runs later. Nothing here accepts the dialog: the
        // click on the cell has to close it, and Trigger returns only then.
        WhenShown([cell](QWidget* shown) {
            auto* grid = shown->findChild<TColourGrid*>();
            QTest::mouseClick(grid, Qt::LeftButton, {}, grid->CentreOf(cell));
        });
        Trigger("ColBtn");
    }

    // Redraws the index map with its palette and compares every pixel. A stroke painted on the
    // picture but not yet converted into the map makes the two differ.
    static bool ShowsItsMap(const TImageDocument& document)
    {
        // The map's numbers mean different colours by mode: with 136 colours they index the mixes,
        // otherwise, as with the 4 of multicolour, the plain C64 colours.
        const TColourList& colours = document.ColourCount() == 136 ? document.MixColors32() : document.C64Colors32();
        TBitmap32 drawn;
        document.IndexMap().WriteTo(drawn, colours);
        return drawn == document.Picture();
    }

    // The order matters: the folder and settings exist before the frame is built, and the frame is
    // destroyed before either of them.
    test::TTempDir m_dir;
    test::TScopedSettingsFile m_settings{test::ReadTextFile(test::ShippedSettingsFile())};
    TMainForm m_frame;
};

TEST_F(RetouchingTest, ALineDraggedIsDrawnAtTheReleaseAsOneStepThatALaterUndoLeavesAlone)
{
    TImageForm* window = OpenPicture(FlatPicture(), "flat.png");
    ASSERT_NE(window, nullptr);
    TImageDocument& document = window->Document();
    Trigger("BtnMcCol");
    // Read after the conversion, which is an undo step itself, so that only the line is counted.
    const int steps = document.UndoCount();
    Trigger("Line");
    Drag(*window, {20, 150}, {150, 150});
    EXPECT_EQ(window->PreviewLayer(), nullptr) << "nothing follows the mouse after the release";
    EXPECT_EQ(document.UndoCount(), steps + 1);
    // Row 150 is below the red rectangle, which ends at row 119, and left of the blue one, which
    // starts at column 176. The background is white, so black here comes from the line.
    for (int x : {20, 80, 148}) EXPECT_EQ(document.IndexMap().Value(x, 150), kBlack) << x;
    EXPECT_TRUE(ShowsItsMap(document));
    const TBitmap32 withLine = document.Picture();

    // The colour window opened and closed, then the mouse moved with no button held.
    WhenShown([](QWidget* shown) { static_cast<QDialog*>(shown)->reject(); });
    Trigger("ColBtn");
    // If the line's start were still held after the release, this move would bring a preview back.
    QTest::mouseMove(window->View()->viewport(), At(*window, 250, 30));
    EXPECT_EQ(window->PreviewLayer(), nullptr);
    EXPECT_EQ(document.Picture(), withLine);

    Trigger("Fill");
    ClickAt(*window, 60, 60);
    EXPECT_EQ(document.IndexMap().Value(60, 60), kBlack);
    Trigger("UndoBtn");
    EXPECT_EQ(document.Picture(), withLine) << "the undo takes back the fill only";
}

// Press and release on one point set only the first corner, unlike a drag, whose release completes
// the shape.
TEST_F(RetouchingTest, AClickedShapeStillWaitsForItsSecondClick)
{
    TImageForm* window = OpenPicture(FlatPicture(), "flat.png");
    ASSERT_NE(window, nullptr);
    Trigger("Square");
    ClickAt(*window, 10, 10);
    ASSERT_NE(window->PreviewLayer(), nullptr);
    EXPECT_EQ(window->Document().UndoCount(), 0);
    ClickAt(*window, 40, 30);
    EXPECT_EQ(window->PreviewLayer(), nullptr);
    EXPECT_EQ(window->Document().UndoCount(), 1);
    // The corners are (10,10) and (40,30), so (40,20) lies on the right edge, over white. The
    // picture was never converted, so the pixel is compared as a true colour.
    EXPECT_EQ(window->Document().Picture().Pixel(40, 20), window->Document().DrawingColour());
}

TEST_F(RetouchingTest, AStrokeWhoseReleaseNeverCameEndsAtTheNextMoveWithoutTheButton)
{
    TImageForm* window = OpenPicture(FlatPicture(), "flat.png");
    ASSERT_NE(window, nullptr);
    TImageDocument& document = window->Document();
    Trigger("BtnMcCol");
    // The two tools differ on the way, since the line is only a preview until it ends, but a lost
    // release must leave both as one converted step.
    for (const char* tool : {"Pen", "Line"}) {
        SCOPED_TRACE(tool);
        const int steps = document.UndoCount();
        Trigger(tool);
        Drag(*window, {20, 160}, {150, 170}, false);
        MoveWithoutButton(*window, At(*window, 200, 20));
        EXPECT_EQ(document.UndoCount(), steps + 1);
        EXPECT_EQ(window->PreviewLayer(), nullptr);
        // The drag passes (85,165) at its halfway move, so (86,165) is on the stroke for both
        // tools.
        EXPECT_EQ(document.IndexMap().Value(86, 165), kBlack) << "the stroke is in the picture's map";
        EXPECT_TRUE(ShowsItsMap(document)) << "and converted";
        const TBitmap32 ended = document.Picture();
        // This move may still report the left button, so the ended stroke must not resume even
        // then.
        QTest::mouseMove(window->View()->viewport(), At(*window, 250, 40));
        QTest::mouseRelease(window->View()->viewport(), Qt::LeftButton, {}, At(*window, 250, 40));
        EXPECT_EQ(document.Picture(), ended) << "nothing draws on without the button";
        // Clears the pen's stroke before the line's turn; otherwise its black at (86,165) would
        // hide a line that was never drawn.
        Trigger("UndoBtn");
    }
}

TEST_F(RetouchingTest, ACommandInTheMiddleOfAStrokeEndsIt)
{
    TImageForm* window = OpenPicture(FlatPicture(), "flat.png");
    ASSERT_NE(window, nullptr);
    TImageDocument& document = window->Document();
    Trigger("BtnMcCol");
    Trigger("Pen");
    QWidget* viewport = window->View()->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, At(*window, 20, 160));
    QTest::mouseMove(viewport, At(*window, 60, 160));
    // The open stroke must become its own step before the mirror runs, or the two undos below
    // could not take them back separately.
    Trigger("MirrorBtn");
    EXPECT_TRUE(ShowsItsMap(document)) << "the stroke was converted before the mirror";
    const TBitmap32 mirrored = document.Picture();
    QTest::mouseMove(viewport, At(*window, 100, 20));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, At(*window, 100, 20));
    EXPECT_EQ(document.Picture(), mirrored) << "the rest of the drag belongs to no step and draws nothing";
    Trigger("UndoBtn");
    // The point is halfway along the stroke from column 20 to 60, and black again once the mirror
    // is undone.
    EXPECT_EQ(document.IndexMap().Value(40, 160), kBlack) << "one undo: the mirror";
    Trigger("UndoBtn");
    EXPECT_NE(document.IndexMap().Value(40, 160), kBlack) << "the next: the stroke";
}

TEST_F(RetouchingTest, FillAfterPerceptualConversionBrightnessEmbossPenAndLineFillsOnlyItsArea)
{
    TImageForm* window = OpenPicture(PhotoPicture(), "photo.png");
    ASSERT_NE(window, nullptr);
    TImageDocument& document = window->Document();
    Trigger("PerceptualMethod");
    Trigger("BtnMcCol");
    ASSERT_EQ(document.ColourCount(), 4);
    // Each WhenShown serves one dialog, so it is armed again right before each command that opens
    // one.
    WhenShown([](QWidget* shown) {
        BarNamed(*shown, "Brightness:")->SetValue(40);
        static_cast<QDialog*>(shown)->accept();
    });
    Trigger("LumiBtn");
    WhenShown([](QWidget* shown) {
        BarNamed(*shown, "Emboss edges:")->SetValue(50);
        static_cast<QDialog*>(shown)->accept();
    });
    Trigger("EffectBtn");
    // The effects leave a true-colour picture, so from here pixels are compared instead of the
    // index map.
    ASSERT_EQ(document.PictureMode(), TPictureMode::TrueColour);
    Trigger("Pen");
    Drag(*window, {30, 30}, {90, 60});
    Trigger("Line");
    Drag(*window, {30, 150}, {200, 120});

    const TPixelPoint click{250, 50};
    // The expected result comes from calling FillAt on a copy before the click. This checks that
    // the tool passes on the right point, mode and colour after all the steps; it does not check
    // the fill algorithm itself.
    TBitmap32 expected = document.Picture();
    FillAt(expected, TPictureMode::TrueColour, click, document.DrawingColour());
    const int steps = document.UndoCount();
    Trigger("Fill");
    ClickAt(*window, click.x, click.y);
    EXPECT_EQ(document.Picture(), expected) << "the connected area of the clicked colour, nothing else";
    // Catches a flood that the comparison above would miss because both sides share FillAt. The
    // pen and line pixels count too; the limit is 32000 of 64000.
    int inked = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) inked += document.Picture().Pixel(x, y) == document.DrawingColour() ? 1 : 0;
    EXPECT_LT(inked, 320 * 200 / 2) << "never the whole picture";
    // The undo list holds at most four steps: with 4 already there the count stays 4, with 3 it
    // becomes 4.
    EXPECT_EQ(document.UndoCount(), std::min(steps + 1, 4));
}

TEST_F(RetouchingTest, FillOnAFreshPerceptualConversionFillsTheClickedArea)
{
    TImageForm* window = OpenPicture(FlatPicture(), "flat.png");
    ASSERT_NE(window, nullptr);
    TImageDocument& document = window->Document();
    Trigger("PerceptualMethod");
    Trigger("BtnMcCol");
    EXPECT_TRUE(window->windowTitle().endsWith('*')) << "a conversion by either method is a change to save";
    // Chosen after the conversion, because cell numbers follow the picture's mode: on an
    // unconverted picture the window numbers mixes instead.
    ChooseColourCell(kYellow);
    Trigger("Fill");
    ClickAt(*window, 200, 100);
    // The blue rectangle covers columns 176 to 299 and rows 80 to 179; these are its top left
    // corner, a middle point and one near the bottom right.
    for (const TPixelPoint inside : {TPixelPoint{176, 80}, TPixelPoint{240, 130}, TPixelPoint{290, 175}})
        EXPECT_EQ(document.IndexMap().Value(inside.x, inside.y), kYellow) << inside.x << "," << inside.y;
    // Column 150 lies in the gap between the red rectangle, ending at 127, and the blue one.
    EXPECT_NE(document.IndexMap().Value(150, 100), kYellow) << "the white around stays";
    EXPECT_TRUE(ShowsItsMap(document));
}

TEST_F(RetouchingTest, TheColourClickedInTheColourWindowIsTheDrawingColourShownAndUsed)
{
    TImageForm* window = OpenPicture(FlatPicture(), "flat.png");
    ASSERT_NE(window, nullptr);
    TImageDocument& document = window->Document();
    Trigger("BtnMcCol");
    ChooseColourCell(kYellow);
    EXPECT_EQ(document.DrawColour(), kYellow);
    EXPECT_EQ(window->PanelText(6), QColor(document.C64Colors32()[kYellow]).name());
    Trigger("Pen");
    ClickAt(*window, 10, 190);
    EXPECT_EQ(document.IndexMap().Value(10, 190), kYellow);

    // Opened again, the window marks the colour in use; OK keeps it.
    int marked = -1;
    // Capturing by reference works because Trigger does not return before the dialog closes. The
    // starting -1 makes the check fail if the action never ran.
    WhenShown([&marked](QWidget* shown) {
        marked = shown->findChild<TColourGrid*>()->Current();
        static_cast<QDialog*>(shown)->accept();
    });
    Trigger("ColBtn");
    EXPECT_EQ(marked, kYellow);
    EXPECT_EQ(document.DrawColour(), kYellow);
}

TEST_F(RetouchingTest, AMixedColourChosenOnAPhotoStaysItsColourAfterConvertingToMulticolour)
{
    TImageForm* window = OpenPicture(PhotoPicture(), "photo.png");
    ASSERT_NE(window, nullptr);
    TImageDocument& document = window->Document();
    // A mix is numbered 16 times one colour's luma position plus the other's. Yellow with itself
    // has just one plain colour to become in multicolour.
    const int yellowMix = 16 * C64ToLuma[kYellow] + C64ToLuma[kYellow];
    ChooseColourCell(yellowMix);
    EXPECT_EQ(document.DrawColour(), yellowMix);
    Trigger("BtnMcCol");
    EXPECT_EQ(document.DrawColour(), kYellow);
    EXPECT_EQ(window->PanelText(6), QColor(document.C64Colors32()[kYellow]).name());
    Trigger("Pen");
    ClickAt(*window, 100, 100);
    EXPECT_EQ(document.IndexMap().Value(100, 100), kYellow);
    // DrawColour() is numbered by mode, so the same yellow reads 7 in multicolour and as the mix
    // number here.
    Trigger("Btn136Col");
    EXPECT_EQ(document.DrawColour(), yellowMix) << "and the mix again in a mixed-colour picture";
}

TEST_F(RetouchingTest, UndoIsEnabledOnlyWithAStepToUndoAndTitlesMarkUnsavedChanges)
{
    // One action serves all windows, so its state has to follow whichever is active.
    QAction* undo = m_frame.FindAction("UndoBtn");
    EXPECT_FALSE(undo->isEnabled()) << "only a browser open";
    TImageForm* first = OpenPicture(FlatPicture(), "flat.png");
    ASSERT_NE(first, nullptr);
    const QString caption = first->windowTitle();
    EXPECT_FALSE(undo->isEnabled()) << "a freshly opened file";
    EXPECT_FALSE(caption.endsWith('*'));
    Trigger("BtnMcCol");
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(first->windowTitle(), caption + "*");

    QMdiSubWindow* browser = nullptr;
    // The browser is the subwindow that is not an image window.
    for (QMdiSubWindow* window : m_frame.MdiArea()->subWindowList())
        if (qobject_cast<TImageForm*>(window) == nullptr) browser = window;
    ASSERT_NE(browser, nullptr);
    m_frame.MdiArea()->setActiveSubWindow(browser);
    EXPECT_FALSE(undo->isEnabled()) << "the browser has nothing to undo";
    m_frame.MdiArea()->setActiveSubWindow(first);
    EXPECT_TRUE(undo->isEnabled());

    TImageForm* second = OpenPicture(PhotoPicture(), "photo.png");
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(undo->isEnabled()) << "a freshly opened file, after one with steps";
    // Saving and mirroring act on the active window, so the first must be active again.
    m_frame.MdiArea()->setActiveSubWindow(first);

    const std::filesystem::path saved = m_dir / "flat.kla";
    // Answers in place of the file dialog, which would wait for a user. The path is held by
    // reference, so the question may be asked only while this test body runs.
    first->SetSaveFileQuestion([&](const TSaveQuestion&) { return std::optional<TSaveAnswer>(saved); });
    Trigger("SaveBtn");
    EXPECT_EQ(first->windowTitle().toStdString(), saved.string()) << "saved: no mark";
    Trigger("MirrorBtn");
    EXPECT_EQ(first->windowTitle().toStdString(), saved.string() + "*");
    Trigger("UndoBtn");
    // Undoing the mirror brings back the picture as saved, yet the mark is expected to stay: it
    // tells of changes since saving, not of a difference from the file.
    EXPECT_TRUE(first->windowTitle().endsWith('*')) << "an undo is a change too";
}

}  // namespace
}  // namespace velkar
