#include "RandomPicture.h"
#include "TestSupport.h"
#include "app/TMainForm.h"
#include "ui/image/TImageForm.h"
#include "ui/image/TImageView.h"
#include "ui/image/TPictureJobRunner.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace velkar {
namespace {

// A photo larger than two C64 screens: its conversions run as jobs.
constexpr int kPhotoWidth = 640;
constexpr int kPhotoHeight = 400;
constexpr int kLongestWaitMs = 120'000;

class TImageFormJobsTest : public ::testing::Test {
protected:
    TImageFormJobsTest()
    {
        m_frame.show();
        m_window = new TImageForm(m_frame);
        m_frame.MdiArea()->addSubWindow(m_window);
        m_window->show();
        m_frame.MdiArea()->setActiveSubWindow(m_window);
        m_window->SetUnsavedChangesQuestion([](const QString&) { return TUnsavedAnswer::Discard; });
        Document().SetPicture(test::RandomPicture(kPhotoWidth, kPhotoHeight, 5));
        Document().SetColourCount(256);
        Document().SetPictureMode(TPictureMode::TrueColour);
    }

    TImageDocument& Document() { return m_window->Document(); }
    void Trigger(const char* action) { m_frame.FindAction(action)->trigger(); }

    // Lets the program run (timers, painting) until the window's job has ended; calls watch on
    // every round. False when it did not end in time.
    bool RunUntilTheJobEnds(const std::function<void()>& watch = {})
    {
        QElapsedTimer clock;
        clock.start();
        while (m_window->JobRunning() && clock.elapsed() < kLongestWaitMs) {
            QTest::qWait(10);
            if (watch) watch();
        }
        return !m_window->JobRunning();
    }

    struct TState {
        TBitmap32 picture;
        TByteMap map;
        int colourCount;
        int undoCount;
        bool modified;
        bool operator==(const TState&) const = default;
    };
    TState State() const
    {
        const TImageDocument& d = m_window->Document();
        return {d.Picture(), d.IndexMap(), d.ColourCount(), d.UndoCount(), d.Modified()};
    }

    test::TScopedSettingsFile m_settings{test::ReadTextFile(test::ShippedSettingsFile())};
    TMainForm m_frame;
    TImageForm* m_window;
};

// "136 colors (IFLI)" on a photo runs off the window's thread: the window goes on taking events
// and repainting, shows the progress over its status bar, and takes the result when the job ends.
TEST_F(TImageFormJobsTest, ALargePhotosConversionRunsAsAJobWhileTheWindowStaysUsable)
{
    const TBitmap32 photo = Document().Picture();
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(5);
    QElapsedTimer clock;
    clock.start();
    Trigger("Btn136Col");
    ASSERT_TRUE(m_window->JobRunning());
    EXPECT_EQ(Document().Picture(), photo);  // nothing taken yet
    bool panelShown = false;
    int largestProgress = 0;
    int ticksWhileRunning = 0;
    ASSERT_TRUE(RunUntilTheJobEnds([&] {
        if (!m_window->JobRunning()) return;
        ticksWhileRunning = ticks;
        m_window->View()->viewport()->repaint();
        panelShown = panelShown || m_window->Jobs().ProgressPanel()->isVisible();
        largestProgress = std::max(largestProgress, m_window->Jobs().ProgressBar()->value());
    }));
    EXPECT_GT(ticksWhileRunning, 0);
    if (clock.elapsed() > 600) {  // a job this long has been shown with its progress
        EXPECT_TRUE(panelShown);
        EXPECT_GT(largestProgress, 0);
    }
    EXPECT_FALSE(m_window->Jobs().ProgressPanel()->isVisible());
    EXPECT_EQ(Document().ColourCount(), 136);
    EXPECT_EQ(Document().PictureMode(), TPictureMode::InterlacedFli);
    EXPECT_EQ(Document().UndoCount(), 1);
    EXPECT_TRUE(Document().Modified());
    EXPECT_NE(Document().Picture(), photo);
    Trigger("UndoBtn");
    EXPECT_EQ(Document().Picture(), photo);
}

// Esc and the Cancel button stop the job; the picture, its state and the undo steps stay as
// they were, and edits tried while the job ran were not taken.
TEST_F(TImageFormJobsTest, EscAndTheCancelButtonLeaveThePictureAndTheUndoStepsAsTheyWere)
{
    // Large enough that the job is still running when the Cancel button shows.
    Document().SetPicture(test::RandomPicture(4 * kPhotoWidth, 4 * kPhotoHeight, 9));
    Trigger("MirrorBtn");  // one step to keep
    Document().SetModified(false);
    const TState before = State();
    for (const bool useButton : {false, true}) {
        SCOPED_TRACE(useButton ? "Cancel button" : "Esc");
        Trigger("Btn136Col");
        ASSERT_TRUE(m_window->JobRunning());
        Trigger("BtnMcCol");
        Trigger("UndoBtn");
        Trigger("MirrorBtn");
        if (useButton) {
            QPushButton* cancel = m_window->Jobs().CancelButton();
            ASSERT_TRUE(QTest::qWaitFor([&] { return cancel->isVisible() || !m_window->JobRunning(); }, kLongestWaitMs));
            ASSERT_TRUE(m_window->JobRunning()) << "the job ended before it could be cancelled";
            QTest::mouseClick(cancel, Qt::LeftButton);
        } else {
            m_frame.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&m_frame));
            m_window->View()->setFocus();
            QTest::keyClick(m_window->View()->viewport(), Qt::Key_Escape);
        }
        ASSERT_TRUE(RunUntilTheJobEnds());
        const TState after = State();
        EXPECT_TRUE(after.picture == before.picture);
        EXPECT_TRUE(after.map == before.map);
        EXPECT_EQ(after.colourCount, before.colourCount);
        EXPECT_EQ(after.undoCount, before.undoCount);
        EXPECT_EQ(after.modified, before.modified);
    }
}

// Closing the window, or the whole program, while a job runs stops the job; nothing is left
// running on a window that is gone.
TEST_F(TImageFormJobsTest, ClosingTheWindowOrTheProgramWhileAJobRunsIsSafe)
{
    Trigger("Btn136Col");
    ASSERT_TRUE(m_window->JobRunning());
    QPointer<TImageForm> window = m_window;
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 5000));

    auto* second = new TImageForm(m_frame);
    m_frame.MdiArea()->addSubWindow(second);
    second->show();
    second->SetUnsavedChangesQuestion([](const QString&) { return TUnsavedAnswer::Discard; });
    second->Document().SetPicture(test::RandomPicture(kPhotoWidth, kPhotoHeight, 6));
    second->Document().SetColourCount(256);
    second->Btn136ColClick();
    ASSERT_TRUE(second->JobRunning());
    QPointer<TImageForm> secondWindow = second;
    m_frame.close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return secondWindow.isNull(); }, 5000));
}

}  // namespace
}  // namespace velkar
