/*
 * Runs resize, rotate, mirror, colour, effect and drawing commands through the main form's
 * actions, with a picture window and its dialogs, and checks the document's picture, colour count
 * and undo steps. What to do in a dialog is queued before the action is triggered, since the
 * trigger returns only after the dialog has closed. Expected pictures are mostly computed by
 * calling the imaging functions directly on a kept copy. The helpers work on the window m_window
 * points to, so assigning another window moves them to that window's document.
 */
#include "RandomPicture.h"
#include "TestSupport.h"
#include "app/TMainForm.h"
#include "imaging/ColourAdjust.h"
#include "imaging/Geometry.h"
#include "imaging/TEffectPreview.h"
#include "ui/image/TBarField.h"
#include "ui/image/TEffectsForm.h"
#include "ui/image/TImageForm.h"
#include "ui/image/TImageView.h"
#include "ui/image/TLumiForm.h"
#include "ui/image/TPictureDialogs.h"
#include "ui/image/TResizeForm.h"
#include "ui/image/TRotateForm.h"
#include "ui/image/TStretchedView.h"

#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace velkar {
namespace {

// Clicks a radio button on its indicator (the button may be wider than its caption).
void ClickRadio(QWidget* button)
{
    // Without a position, QTest clicks the centre of the widget, which may lie outside the part of
    // a wide button that reacts.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
}

// Runs the action on the modal dialog as soon as it is shown; the action accepts or rejects it.
void WhenShown(const std::function<void()>& action)
{
    // Must be called before the action that opens the dialog: the zero timer then fires in the
    // dialog's own event loop. Callers capture locals by reference, so the dialog has to open
    // while those locals still exist.
    QTimer::singleShot(0, action);
}

void Reject()
{
    // Needs an open modal dialog, because activeModalWidget() returns null when there is none.
    static_cast<QDialog*>(QApplication::activeModalWidget())->reject();
}

class PictureOperationsTest : public ::testing::Test {
protected:
    PictureOperationsTest()
    {
        m_frame.show();
        m_window = AddWindow();
    }

    TImageForm* AddWindow()
    {
        auto* window = new TImageForm(m_frame);
        m_frame.MdiArea()->addSubWindow(window);
        window->show();
        // The frame's actions go to the active window, so a new window must be activated before
        // Trigger() can reach its document.
        m_frame.MdiArea()->setActiveSubWindow(window);
        return window;
    }

    // A PC picture the window holds with the given colour count (256: true colour).
    void ShowPicture(int width, int height, int colourCount)
    {
        // m_original is a separate copy that the commands don't touch, so later expectations can
        // be worked out from it.
        m_original = test::RandomPicture(width, height, 29);
        Document().SetPicture(m_original);
        Document().SetColourCount(colourCount);
        // 256 gives TrueColour; other counts, such as 4 or 16, give Multicolour.
        Document().SetPictureMode(colourCount == 256 ? TPictureMode::TrueColour : TPictureMode::Multicolour);
    }

    void Trigger(const char* action) { m_frame.FindAction(action)->trigger(); }

    // The window shows the document's picture as it is now.
    ::testing::AssertionResult ShowsThePicture()
    {
        // Lets pending repaints run first, otherwise the grab could be compared with a picture
        // that has just changed.
        QCoreApplication::processEvents();
        const QImage shown = m_window->View()->viewport()->grab().toImage();
        const TBitmap32& picture = Document().Picture();
        for (int y = 0; y < picture.Height(); y += 3)
            for (int x = 0; x < picture.Width(); x += 3) {
                // The offset of 0.25 aims inside the picture's pixel instead of at its edge, where
                // rounding could pick a neighbour. Points outside the grabbed viewport are
                // skipped, so the check covers the visible part, at every third pixel each way.
                const QPoint at = m_window->View()->PictureToViewport(QPointF(x + 0.25, y + 0.25));
                if (shown.rect().contains(at) && shown.pixelColor(at) != QColor(picture.Pixel(x, y)))
                    return ::testing::AssertionFailure() << "pixel " << x << "," << y;
            }
        return ::testing::AssertionSuccess();
    }

    // Turns the picture through the dialog with a real mouse click, and keeps the preview in
    // m_rotatePreview so that a test can compare it after the dialog has closed.
    void Rotate(TRotateChoice angle)
    {
        WhenShown([this, angle] {
            // The click needs a button that is laid out and on screen, so the dialog must be
            // exposed first.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&Dialogs().Rotate()));
            ClickRadio(Dialogs().Rotate().AngleButton(angle));
            m_rotatePreview = Dialogs().Rotate().Preview();
            Dialogs().Rotate().accept();
        });
        Trigger("RotBtn");
    }
    TImageDocument& Document() { return m_window->Document(); }
    TPictureDialogs& Dialogs() { return m_frame.PictureDialogs(); }

    // Declared before m_frame, so the settings file exists when the frame is constructed and
    // outlives it on destruction.
    test::TScopedSettingsFile m_settings{test::ReadTextFile(test::ShippedSettingsFile())};
    TMainForm m_frame;
    // Not owned: the window belongs to the frame's MDI area. Tests may point this at a later
    // window.
    TImageForm* m_window;
    TBitmap32 m_original;
    TBitmap32 m_rotatePreview;
};

// Resize ------------------------------------------------------------------------------------------

TEST_F(PictureOperationsTest, ResizeCancelledStillLeavesAnUndoStep)
{
    ShowPicture(320, 200, 4);
    QString widthShown;
    WhenShown([&] {
        // Read while the dialog is open and checked after Trigger() has returned.
        widthShown = Dialogs().Resize().WidthEdit()->text();
        Reject();
    });
    Trigger("ResizeBtn");
    EXPECT_EQ(widthShown, "320");
    EXPECT_EQ(Document().UndoCount(), 1);
    EXPECT_TRUE(m_frame.FindAction("UndoBtn")->isEnabled());
    EXPECT_EQ(Document().Picture(), m_original);
}

TEST_F(PictureOperationsTest, ResizeTo160x200ConvertsAgainIntoMulticolour)
{
    ShowPicture(320, 200, 4);
    WhenShown([&] {
        Dialogs().Resize().SizeButton(TResizeChoice::Size160x200)->setChecked(true);
        Dialogs().Resize().accept();
    });
    Trigger("ResizeBtn");
    EXPECT_EQ(Document().Picture().Width(), 160);
    EXPECT_EQ(Document().Picture().Height(), 200);
    EXPECT_EQ(Document().ColourCount(), 4);
    EXPECT_TRUE(Document().PaletteMapped());
    // Stops the test on a wrong width, because the loop below reads columns 0 to 159.
    ASSERT_EQ(Document().IndexMap().Width(), 160);
    // Multicolour pixels are pairs.
    for (int x = 0; x < 160; x += 2) EXPECT_EQ(Document().IndexMap().Value(x, 50), Document().IndexMap().Value(x + 1, 50));
    EXPECT_EQ(Document().UndoCount(), 1);

    // The dialog is the frame's: another window finds the choice kept.
    m_window = AddWindow();
    // Works on the new window, so m_window has to be replaced first. The size and colour count
    // differ from the first window's, so the choice found below can't stem from a similar picture.
    ShowPicture(100, 50, 256);
    bool keptChoice = false;
    WhenShown([&] {
        keptChoice = Dialogs().Resize().SizeButton(TResizeChoice::Size160x200)->isChecked();
        Reject();
    });
    Trigger("ResizeBtn");
    EXPECT_TRUE(keptChoice);
}

TEST_F(PictureOperationsTest, ResizeToAFieldThatIsNoNumberIsReportedAndUndoRestores)
{
    ShowPicture(64, 32, 256);
    QString message;
    WhenShown([&] {
        TResizeForm& dialog = Dialogs().Resize();
        dialog.SizeButton(TResizeChoice::Free)->setChecked(true);
        dialog.HeightEdit()->clear();
        // The error's message box comes up after OK; read and close it.
        QTimer::singleShot(0, [&] {
            // The timer was started before accept(), so the message box's own event loop fires it.
            // If no box is up, message stays empty and the comparison after Trigger() fails.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) return;
            message = box->text();
            box->accept();
        });
        dialog.accept();
    });
    Trigger("ResizeBtn");
    EXPECT_EQ(message, "'' is not a valid integer value");
    // The failed resize does change the picture, leaving black here. Its undo step holds the
    // picture from before, which is why the undo below can restore it.
    EXPECT_EQ(Document().Picture().Pixel(10, 10), kOpaqueBlack);
    Trigger("UndoBtn");
    EXPECT_EQ(Document().Picture(), m_original);
}

// Rotate ------------------------------------------------------------------------------------------

TEST_F(PictureOperationsTest, RotateRecordsItsStepOnlyOnOk)
{
    ShowPicture(40, 30, 256);
    WhenShown(Reject);
    Trigger("RotBtn");
    // Unlike resize, lumi and effects, where a cancel leaves a step behind.
    EXPECT_EQ(Document().UndoCount(), 0);
    EXPECT_EQ(Document().Picture(), m_original);

    WhenShown([&] {
        Dialogs().Rotate().AngleButton(TRotateChoice::Degrees180)->setChecked(true);
        Dialogs().Rotate().accept();
    });
    Trigger("RotBtn");  // "Cut rotated picture into image" is checked at start
    EXPECT_EQ(Document().UndoCount(), 1);
    EXPECT_EQ(Document().Picture(), RotatePicture(m_original, 180, TRotateMode::Cut));
}

TEST_F(PictureOperationsTest, RotateFollowsTheMenusMode)
{
    ShowPicture(320, 200, 256);
    // The mode is chosen before the dialog opens, and the turned picture then takes the size it
    // needs: 320 x 200 becomes 200 x 320.
    Trigger("ResizeRot");
    WhenShown([&] {
        Dialogs().Rotate().AngleButton(TRotateChoice::Degrees90)->setChecked(true);
        Dialogs().Rotate().accept();
    });
    Trigger("RotBtn");
    EXPECT_EQ(Document().Picture().Width(), 200);
    EXPECT_EQ(Document().Picture().Height(), 320);
}

TEST_F(PictureOperationsTest, AQuarterTurnKeepsTheWholePictureAndThePreviewShowsItTurned)
{
    // Red on the left, blue on the right: turned a quarter counter-clockwise, blue is on top.
    TBitmap32 picture(320, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) picture.SetPixel(x, y, x < 160 ? Colour32(255, 0, 0) : Colour32(0, 0, 255));
    Document().SetPicture(picture);
    Document().SetColourCount(256);
    Document().SetPictureMode(TPictureMode::TrueColour);
    QImage previewShown;
    QRectF previewRect;
    WhenShown([&] {
        TRotateForm& dialog = Dialogs().Rotate();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // Going through 180 degrees first makes the angle change within the open dialog, so the
        // preview must follow the last click and not the first.
        ClickRadio(dialog.AngleButton(TRotateChoice::Degrees180));
        EXPECT_TRUE(dialog.AngleButton(TRotateChoice::Degrees180)->isChecked());
        ClickRadio(dialog.AngleButton(TRotateChoice::Degrees90));
        // Grabbed before accept(), while the view is still on screen.
        previewShown = dialog.PreviewView()->grab().toImage();
        previewRect = dialog.PreviewView()->PictureRect();
        m_rotatePreview = dialog.Preview();
        dialog.accept();
    });
    Trigger("RotBtn");  // "Cut rotated picture into image", as at start

    // Even in Cut mode a quarter turn swaps the sides, as the size checks below confirm, so
    // nothing of the picture is lost.
    const TBitmap32 turned = RotatePicture(picture, 90, TRotateMode::Cut);
    EXPECT_EQ(m_rotatePreview, turned);
    EXPECT_LT(previewRect.width(), previewRect.height()) << "the preview shows the picture on its side";
    const int middle = static_cast<int>(previewRect.center().x());
    // Samples the middle column five pixels inside the top and bottom edges of the picture as
    // drawn, clear of its border.
    EXPECT_EQ(previewShown.pixelColor(middle, static_cast<int>(previewRect.top()) + 5), QColor(0, 0, 255));
    EXPECT_EQ(previewShown.pixelColor(middle, static_cast<int>(previewRect.bottom()) - 5), QColor(255, 0, 0));
    // The upright picture leaves a strip free at each side of the view; this point near the left
    // edge is expected to lie in one.
    EXPECT_EQ(previewShown.pixelColor(2, 50), QColor(Qt::black));

    ASSERT_EQ(Document().Picture().Width(), 200);
    ASSERT_EQ(Document().Picture().Height(), 320);
    EXPECT_EQ(Document().Picture(), turned);
    // The turn takes old (x, y) to (y, 319 - x): the blue pixel (319, 0) lands on (0, 0), and the
    // red one at (0, 199) on (199, 319).
    EXPECT_EQ(Document().Picture().Pixel(0, 0), Colour32(0, 0, 255)) << "the old top right is the top left";
    EXPECT_EQ(Document().Picture().Pixel(199, 319), Colour32(255, 0, 0));
    EXPECT_TRUE(ShowsThePicture());

    // In multicolour the turned picture is whole 8 x 8 cells, converted again.
    ShowPicture(320, 200, 4);
    // 200 x 320 is 25 x 40 cells of 8, so no partial cell is left to cut off or fill up.
    Rotate(TRotateChoice::Degrees270);
    EXPECT_EQ(Document().Picture().Width(), 200);
    EXPECT_EQ(Document().Picture().Height(), 320);
    EXPECT_EQ(Document().IndexMap().Width(), 200);
    EXPECT_EQ(Document().IndexMap().Height(), 320);
    EXPECT_EQ(Document().ColourCount(), 4);
}

// Every operation starts from the picture as it is now, each undo takes back one step, and the
// window shows the picture as it is after each of them.
TEST_F(PictureOperationsTest, OperationsAndUndosFollowTheCurrentPicture)
{
    ShowPicture(320, 200, 256);
    const TBitmap32 start = m_original;
    WhenShown([&] {
        Dialogs().Resize().SizeButton(TResizeChoice::Size160x200)->setChecked(true);
        Dialogs().Resize().accept();
    });
    Trigger("ResizeBtn");
    EXPECT_EQ(Document().Picture().Width(), 160);
    Trigger("UndoBtn");
    EXPECT_EQ(Document().Picture(), start);
    EXPECT_TRUE(ShowsThePicture());

    Trigger("MirrorBtn");
    const TBitmap32 mirrored = MirrorLeftRight(start);
    EXPECT_EQ(Document().Picture(), mirrored);
    EXPECT_TRUE(ShowsThePicture());
    Rotate(TRotateChoice::Degrees180);
    // Compared with the mirrored picture turned, not with the start picture turned, so a dialog
    // still holding an older picture would fail here.
    EXPECT_EQ(m_rotatePreview, RotatePicture(mirrored, 180, TRotateMode::Cut)) << "the dialog turns the mirrored picture";
    EXPECT_EQ(Document().Picture(), RotatePicture(mirrored, 180, TRotateMode::Cut));
    EXPECT_TRUE(ShowsThePicture());
    // One step for the mirror and one for the rotation; the resize step was already taken back.
    EXPECT_EQ(Document().UndoCount(), 2);

    Trigger("UndoBtn");
    EXPECT_EQ(Document().Picture(), mirrored);
    EXPECT_TRUE(ShowsThePicture());
    Trigger("UndoBtn");
    EXPECT_EQ(Document().Picture(), start);
    EXPECT_EQ(Document().UndoCount(), 0);

    // Mirrors again so that the brightness change starts from a picture that differs from the
    // original one.
    Trigger("MirrorBtn");
    WhenShown([&] {
        Dialogs().Lumi().Brightness()->Bar()->setValue(40);
        Dialogs().Lumi().accept();
    });
    Trigger("LumiBtn");
    EXPECT_EQ(Document().Picture(), AdjustColours(mirrored, {40, 0, 1.0, 0}));
    EXPECT_TRUE(ShowsThePicture());

    // A line, then a fill: one undo takes back the fill alone, the next the line.
    const TBitmap32 beforeLine = Document().Picture();
    Trigger("Line");
    QWidget* viewport = m_window->View()->viewport();
    // Converts at the moment of each click, so the view's current zoom and scroll position are
    // taken into account.
    const auto at = [this](double x, double y) { return m_window->View()->PictureToViewport(QPointF(x + 0.25, y + 0.25)); };
    // Two clicks make one line, from (10, 10) to (200, 10), and together they count as a single
    // undo step.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at(10, 10));
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at(200, 10));
    const TBitmap32 withLine = Document().Picture();
    // Without this check, and the similar one after the fill, the undo checks below could pass
    // although the clicks had drawn nothing.
    EXPECT_NE(withLine, beforeLine);
    Trigger("Fill");
    // Row 100 is well away from the line in row 10, so the fill starts on the picture and not on
    // the line.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at(100, 100));
    EXPECT_NE(Document().Picture(), withLine);
    Trigger("UndoBtn");
    EXPECT_EQ(Document().Picture(), withLine);
    EXPECT_TRUE(ShowsThePicture());
    Trigger("UndoBtn");
    EXPECT_EQ(Document().Picture(), beforeLine);
    EXPECT_TRUE(ShowsThePicture());
}

// Modify colors -----------------------------------------------------------------------------------

TEST_F(PictureOperationsTest, LumiOkMakesTheFullSizePreviewATrueColourPicture)
{
    ShowPicture(320, 200, 4);
    // Set by hand so that the check for false below proves that OK resets it.
    Document().SetPaletteMapped(true);
    WhenShown([&] {
        Dialogs().Lumi().Brightness()->Bar()->setValue(40);
        Dialogs().Lumi().Saturation()->Bar()->setValue(-50);
        Dialogs().Lumi().accept();
    });
    Trigger("LumiBtn");
    // The values are brightness 40, contrast 0, gamma 1.0 and saturation -50; contrast and gamma
    // were not touched in the dialog.
    EXPECT_EQ(Document().Picture(), AdjustColours(m_original, {40, 0, 1.0, -50}));
    EXPECT_EQ(Document().ColourCount(), 256);
    EXPECT_FALSE(Document().PaletteMapped());
    EXPECT_EQ(Document().PictureMode(), TPictureMode::TrueColour);
    EXPECT_EQ(Document().UndoCount(), 1);

    // Reopened: brightness, contrast and gamma start again, saturation is kept; a cancel leaves
    // its undo step and the picture as it was.
    const TBitmap32 adjusted = Document().Picture();
    // None of the expected values is -1, so a field that was never read fails its check.
    double brightness = -1, contrast = -1, gamma = -1, saturation = -1;
    WhenShown([&] {
        TLumiForm& dialog = Dialogs().Lumi();
        brightness = dialog.Brightness()->Value();
        contrast = dialog.Contrast()->Value();
        gamma = dialog.Gamma()->Value();
        saturation = dialog.Saturation()->Value();
        Reject();
    });
    Trigger("LumiBtn");
    EXPECT_EQ(brightness, 0);
    EXPECT_EQ(contrast, 0);
    EXPECT_DOUBLE_EQ(gamma, 1.0);
    EXPECT_EQ(saturation, -50);
    // One step from the accepted dialog and one from the cancelled one.
    EXPECT_EQ(Document().UndoCount(), 2);
    EXPECT_EQ(Document().Picture(), adjusted);
}

// Effects -----------------------------------------------------------------------------------------

TEST_F(PictureOperationsTest, BlurThenMosaicAppliesOnlyTheMosaic)
{
    ShowPicture(80, 50, 16);
    WhenShown([&] {
        TEffectsForm& dialog = Dialogs().Effects();
        // The bar field is found by its object name, which is the caption text including the
        // colon, so changing that name breaks the lookup.
        dialog.findChild<TBarField*>("Blur edges:")->Bar()->setValue(10);
        dialog.findChild<QSpinBox*>("mosaicX")->setValue(4);
        dialog.findChild<QSpinBox*>("mosaicY")->setValue(4);
        dialog.accept();
    });
    Trigger("EffectBtn");
    // Blur is left out and the mosaic is computed from m_original: the control changed last
    // decides the effect, and the earlier blur must not show through in the result.
    TEffectSettings mosaic;
    mosaic.mosaicX = 4;
    mosaic.mosaicY = 4;
    EXPECT_EQ(Document().Picture(), ApplyEffectOf(TEffectControl::Mosaic, mosaic, m_original));
    EXPECT_EQ(Document().ColourCount(), 256);
    EXPECT_EQ(Document().PictureMode(), TPictureMode::TrueColour);

    // Takes the count back to 0, so the 1 expected below can come only from the cancelled dialog.
    Trigger("UndoBtn");
    EXPECT_EQ(Document().Picture(), m_original);
    WhenShown(Reject);
    Trigger("EffectBtn");
    EXPECT_EQ(Document().UndoCount(), 1) << "a cancelled effects dialog still leaves its step";
    EXPECT_EQ(Document().Picture(), m_original);
}

}  // namespace
}  // namespace velkar
