#include "RandomPicture.h"
#include "TestSupport.h"
#include "app/TMainForm.h"
#include "imaging/ColourAdjust.h"
#include "imaging/Geometry.h"
#include "imaging/TEffectPreview.h"
#include "ui/image/TBarField.h"
#include "ui/image/TEffectsForm.h"
#include "ui/image/TImageForm.h"
#include "ui/image/TLumiForm.h"
#include "ui/image/TPictureDialogs.h"
#include "ui/image/TResizeForm.h"
#include "ui/image/TRotateForm.h"

#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace velkar {
namespace {

// Runs the action on the modal dialog as soon as it is shown; the action accepts or rejects it.
void WhenShown(const std::function<void()>& action)
{
    QTimer::singleShot(0, action);
}

void Reject()
{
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
        m_frame.MdiArea()->setActiveSubWindow(window);
        return window;
    }

    // A PC picture the window holds with the given colour count (256: true colour).
    void ShowPicture(int width, int height, int colourCount)
    {
        m_original = test::RandomPicture(width, height, 29);
        Document().SetPicture(m_original);
        Document().SetColourCount(colourCount);
        Document().SetPictureMode(colourCount == 256 ? TPictureMode::TrueColour : TPictureMode::Multicolour);
    }

    void Trigger(const char* action) { m_frame.FindAction(action)->trigger(); }
    TImageDocument& Document() { return m_window->Document(); }
    TPictureDialogs& Dialogs() { return m_frame.PictureDialogs(); }

    test::TScopedSettingsFile m_settings{test::ReadTextFile(test::ShippedSettingsFile())};
    TMainForm m_frame;
    TImageForm* m_window;
    TBitmap32 m_original;
};

// Resize ------------------------------------------------------------------------------------------

TEST_F(PictureOperationsTest, ResizeCancelledStillLeavesAnUndoStep)
{
    ShowPicture(320, 200, 4);
    QString widthShown;
    WhenShown([&] {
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
    ASSERT_EQ(Document().IndexMap().Width(), 160);
    // Multicolour pixels are pairs.
    for (int x = 0; x < 160; x += 2) EXPECT_EQ(Document().IndexMap().Value(x, 50), Document().IndexMap().Value(x + 1, 50));
    EXPECT_EQ(Document().UndoCount(), 1);

    // The dialog is the frame's: another window finds the choice kept.
    m_window = AddWindow();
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
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) return;
            message = box->text();
            box->accept();
        });
        dialog.accept();
    });
    Trigger("ResizeBtn");
    EXPECT_EQ(message, "'' is not a valid integer value");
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
    Trigger("ResizeRot");
    WhenShown([&] {
        Dialogs().Rotate().AngleButton(TRotateChoice::Degrees90)->setChecked(true);
        Dialogs().Rotate().accept();
    });
    Trigger("RotBtn");
    EXPECT_EQ(Document().Picture().Width(), 199);
    EXPECT_EQ(Document().Picture().Height(), 319);
}

// Modify colors -----------------------------------------------------------------------------------

TEST_F(PictureOperationsTest, LumiOkMakesTheFullSizePreviewATrueColourPicture)
{
    ShowPicture(320, 200, 4);
    Document().SetPaletteMapped(true);
    WhenShown([&] {
        Dialogs().Lumi().Brightness()->Bar()->setValue(40);
        Dialogs().Lumi().Saturation()->Bar()->setValue(-50);
        Dialogs().Lumi().accept();
    });
    Trigger("LumiBtn");
    EXPECT_EQ(Document().Picture(), AdjustColours(m_original, {40, 0, 1.0, -50}));
    EXPECT_EQ(Document().ColourCount(), 256);
    EXPECT_FALSE(Document().PaletteMapped());
    EXPECT_EQ(Document().PictureMode(), TPictureMode::TrueColour);
    EXPECT_EQ(Document().UndoCount(), 1);

    // Reopened: brightness, contrast and gamma start again, saturation is kept; a cancel leaves
    // its undo step and the picture as it was.
    const TBitmap32 adjusted = Document().Picture();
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
    EXPECT_EQ(Document().UndoCount(), 2);
    EXPECT_EQ(Document().Picture(), adjusted);
}

// Effects -----------------------------------------------------------------------------------------

TEST_F(PictureOperationsTest, BlurThenMosaicAppliesOnlyTheMosaic)
{
    ShowPicture(80, 50, 16);
    WhenShown([&] {
        TEffectsForm& dialog = Dialogs().Effects();
        dialog.findChild<TBarField*>("Blur edges:")->Bar()->setValue(10);
        dialog.findChild<QSpinBox*>("mosaicX")->setValue(4);
        dialog.findChild<QSpinBox*>("mosaicY")->setValue(4);
        dialog.accept();
    });
    Trigger("EffectBtn");
    TEffectSettings mosaic;
    mosaic.mosaicX = 4;
    mosaic.mosaicY = 4;
    EXPECT_EQ(Document().Picture(), ApplyEffectOf(TEffectControl::Mosaic, mosaic, m_original));
    EXPECT_EQ(Document().ColourCount(), 256);
    EXPECT_EQ(Document().PictureMode(), TPictureMode::TrueColour);

    Trigger("UndoBtn");
    EXPECT_EQ(Document().Picture(), m_original);
    WhenShown(Reject);
    Trigger("EffectBtn");
    EXPECT_EQ(Document().UndoCount(), 1) << "a cancelled effects dialog still leaves its step";
    EXPECT_EQ(Document().Picture(), m_original);
}

}  // namespace
}  // namespace velkar
