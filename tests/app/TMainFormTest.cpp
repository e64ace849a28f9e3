/*
 * Drives a real TMainForm through its actions, menus, keys and mouse, then checks what arrives at
 * the windows of its MDI area, at the settings file and on the screen. The frame takes its state
 * from a settings file, so a scoped one has to exist before the frame is constructed. The simpler
 * tests put fake picture windows into the area, which log the commands they get as strings; later
 * fixtures use real TImageForm windows whose questions are answered from fixture fields. Closed
 * windows go by deferred deletion, so a test flushes those events before it looks at a QPointer.
 * The picture registry is shared by the whole process, and the tests that fill it empty it again.
 */
#include "FakePictureWindow.h"
#include "TestSupport.h"
#include "app/TMainForm.h"
#include "core/TIniFile.h"
#include "NamedPictures.h"
#include "core/TPictureRegistry.h"
#include "core/TBitmap32.h"
#include "formats/RegisterBuiltInFormats.h"
#include "formats/pc/PngFile.h"
#include "ui/browser/TDirForm.h"
#include "ui/browser/TThumbnailCache.h"
#include "ui/image/TImageForm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QMdiArea>
#include <QSlider>
#include <QStyle>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace velkar {
namespace {

using test::TFakePictureWindow;

// A frame with its own settings file (the frame's position and state go there too).
class TMainFormTest : public ::testing::Test {
protected:
    // Being a member of the base fixture, it is constructed before the m_frame of a derived
    // fixture and destroyed after it, so the frame has its file for its whole life.
    test::TScopedSettingsFile m_settings{"[Palettes]\nNum=1\n"};
};

// Puts a new window of the given type into the frame's area and makes it the active one. The
// window belongs to the area and deletes itself after closing, so the returned pointer is good
// only until then.
template <class TWindow>
TWindow* AddWindow(TMainForm& frame)
{
    auto* window = new TWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    frame.MdiArea()->addSubWindow(window);
    window->show();
    // The frame directs its commands by the active window, and the tests count on the newest
    // window being that one, also where the frame itself is never shown.
    frame.MdiArea()->setActiveSubWindow(window);
    return window;
}

TFakePictureWindow* AddPictureWindow(TMainForm& frame) { return AddWindow<TFakePictureWindow>(frame); }
// A bare QMdiSubWindow stands for any window that is not a picture window.
QMdiSubWindow* AddOtherWindow(TMainForm& frame) { return AddWindow<QMdiSubWindow>(frame); }

TEST_F(TMainFormTest, CaptionAndDefaultChoices)
{
    TMainForm frame;
    EXPECT_EQ(frame.windowTitle(), "Velkar (Beta)");
    for (const char* name : {"Resize1", "Render2", "Ditherto16colors1", "ca", "vertical", "CutRot", "Stopdrawing"})
        EXPECT_TRUE(frame.FindAction(name)->isChecked()) << name;
    for (const char* name : {"Selectarea1", "Render1", "cb", "horizontal", "ScaleRot", "Pen", "FillShape"})
        EXPECT_FALSE(frame.FindAction(name)->isChecked()) << name;
    EXPECT_FALSE(frame.FindAction("UndoBtn")->isEnabled());
    EXPECT_FALSE(frame.FindAction("FloatBtn")->isEnabled());
    EXPECT_FALSE(frame.FindAction("UpBtn")->isVisible());
    EXPECT_EQ(frame.ScaleBar()->value(), 50);
    EXPECT_EQ(frame.FindAction("MirrorBtn")->toolTip(), "Mirror");
    EXPECT_EQ(frame.FindAction("MirrorBtn")->statusTip(), "Mirror");
}

TEST_F(TMainFormTest, TopToolBarStartsWithNewBrowserAndTheBandBarTakesThreeRows)
{
    TMainForm frame;
    const auto* top = frame.findChild<QToolBar*>("ToolBar1");
    ASSERT_NE(top, nullptr);
    // front() on an empty list is undefined, so the test has to stop here if the bar has no
    // actions.
    ASSERT_FALSE(top->actions().isEmpty());
    EXPECT_EQ(top->actions().front()->objectName(), "NewBrowser");
    EXPECT_EQ(top->actions().front()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    const QStringList rowStarts{"ImageBar", "EditBar", "EffectsBar"};
    // The comparison works in both directions: the three named bars must begin a row, and any
    // other bar, ToolBar1 included, must not. The cast is there because toolBarBreak() takes a
    // non-const pointer.
    for (const QToolBar* bar : frame.findChildren<QToolBar*>())
        EXPECT_EQ(frame.toolBarBreak(const_cast<QToolBar*>(bar)), rowStarts.contains(bar->objectName()))
            << bar->objectName().toStdString();
}

TEST_F(TMainFormTest, CommandsReachOnlyPictureWindows)
{
    TMainForm frame;
    TFakePictureWindow* picture = AddPictureWindow(frame);
    frame.FindAction("BtnFliCol")->trigger();
    frame.FindAction("SaveBtn")->trigger();
    EXPECT_EQ(picture->calls, (QStringList{"BtnFliColClick", "SaveBtnClick"}));

    // The new window takes the activation while the picture window stays open. The next two
    // commands must reach nobody, so the log stays at the two entries from before.
    AddOtherWindow(frame);
    frame.FindAction("BtnFliCol")->trigger();
    frame.FindAction("MirrorBtn")->trigger();
    EXPECT_EQ(picture->calls.size(), 2);
}

TEST_F(TMainFormTest, OptionsCheckThemselvesOnlyForAPictureWindow)
{
    TMainForm frame;
    AddOtherWindow(frame);
    // trigger() toggles a checkable action before its handlers run. With no picture window active
    // the frame therefore has to restore the old choice, which is why vertical is expected to be
    // checked again.
    frame.FindAction("horizontal")->trigger();
    EXPECT_TRUE(frame.FindAction("vertical")->isChecked());
    EXPECT_FALSE(frame.FindAction("horizontal")->isChecked());
    frame.FindAction("FillShape")->trigger();
    EXPECT_FALSE(frame.FindAction("FillShape")->isChecked());

    TFakePictureWindow* picture = AddPictureWindow(frame);
    frame.FindAction("horizontal")->trigger();
    EXPECT_TRUE(frame.FindAction("horizontal")->isChecked());
    EXPECT_FALSE(frame.FindAction("vertical")->isChecked());
    frame.FindAction("cc")->trigger();
    EXPECT_FALSE(frame.FindAction("ca")->isChecked());
    // The refused clicks from the first half must not turn up later: the log holds just the two
    // choices made while the picture window was active.
    EXPECT_EQ(picture->calls, (QStringList{"horizontalClick", "ccClick"}));

    // The window's own choice is the one a refused choice falls back to.
    frame.FindAction("ScaleRot")->setChecked(true);
    // CutRot was the choice at start and ScaleRot was set while the picture window was active.
    // ResizeRot is now refused, and the fallback has to be ScaleRot, not the initial CutRot.
    AddOtherWindow(frame);
    frame.FindAction("ResizeRot")->trigger();
    EXPECT_TRUE(frame.FindAction("ScaleRot")->isChecked());
}

// The bars have to change on activation in both directions: disabled at start, enabled for a
// picture window, disabled again once another kind of window is active.
TEST_F(TMainFormTest, BandBarFollowsTheActiveWindow)
{
    TMainForm frame;
    for (QToolBar* bar : frame.BandBar()) EXPECT_FALSE(bar->isEnabled());
    AddPictureWindow(frame);
    for (QToolBar* bar : frame.BandBar()) EXPECT_TRUE(bar->isEnabled());
    AddOtherWindow(frame);
    for (QToolBar* bar : frame.BandBar()) EXPECT_FALSE(bar->isEnabled());
}

TEST_F(TMainFormTest, ScaleBarAndPaletteBoxForward)
{
    TMainForm frame;
    frame.show();
    TFakePictureWindow* picture = AddPictureWindow(frame);
    // The bar starts at 50, so 70 is a real change; a slider given the value it already has emits
    // no valueChanged.
    frame.ScaleBar()->setValue(70);
    QTest::mouseClick(frame.ScaleBar(), Qt::RightButton);
    // The signal is emitted by hand because setting a combo box's index from code does not emit
    // activated(), which is reserved for a choice by the user.
    emit frame.PaletteBox()->activated(1);
    EXPECT_EQ(picture->calls, (QStringList{"ScaleBarChange", "ScaleBarMouseDown(right)", "PaletteBoxChange"}));
}

TEST_F(TMainFormTest, ClosingTheFrameClosesEveryWindowAndStoresItsState)
{
    {
        // The inner scope destroys this frame before the settings file is read back and before a
        // second frame is built on the same file.
        TMainForm frame;
        frame.setGeometry(30, 40, 700, 500);
        QPointer<QMdiSubWindow> windows[] = {AddPictureWindow(frame), AddPictureWindow(frame), AddPictureWindow(frame),
                                             AddOtherWindow(frame)};
        // The last of the four windows above is no picture window, and while it is active the
        // frame would refuse the two options triggered next. This further picture window makes
        // them count.
        AddPictureWindow(frame);
        frame.FindAction("horizontal")->trigger();
        frame.FindAction("Pen")->trigger();
        frame.SizeBox()->setCurrentText("24");
        EXPECT_TRUE(frame.close());
        // Closing merely posts the deletion. Without this flush the QPointers would still be set,
        // as no event loop runs in between.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const auto& window : windows) EXPECT_TRUE(window.isNull());
        EXPECT_TRUE(frame.MdiArea()->subWindowList().isEmpty());
    }
    // The default of -1, or the empty string further down, marks a key that was not written, so a
    // missing entry cannot pass for a stored one.
    const TIniFile ini(m_settings.Path());
    EXPECT_EQ(ini.ReadInteger("Pos", "Left", -1), 30);
    EXPECT_EQ(ini.ReadInteger("Pos", "Top", -1), 40);
    EXPECT_EQ(ini.ReadInteger("Pos", "Width", -1), 700);
    EXPECT_EQ(ini.ReadInteger("Pos", "Height", -1), 500);
    EXPECT_EQ(ini.ReadString("MainForm", "horizontal.Checked", ""), "1");
    EXPECT_EQ(ini.ReadString("MainForm", "vertical.Checked", ""), "0");
    EXPECT_EQ(ini.ReadString("MainForm", "Pen.Checked", ""), "1");
    EXPECT_EQ(ini.ReadString("MainForm", "SizeBox.Text", ""), "24");
    EXPECT_TRUE(ini.ValueExists("MainForm", "NormPos"));

    // A second frame on the same file must come up with the stored choices. The defaults they
    // replace, vertical and Stopdrawing, have to be unchecked as well, since each gives way to the
    // option chosen in its place.
    TMainForm restored;
    EXPECT_TRUE(restored.FindAction("horizontal")->isChecked());
    EXPECT_FALSE(restored.FindAction("vertical")->isChecked());
    EXPECT_TRUE(restored.FindAction("Pen")->isChecked());
    EXPECT_FALSE(restored.FindAction("Stopdrawing")->isChecked());
    EXPECT_EQ(restored.SizeBox()->currentText(), "24");
    EXPECT_EQ(restored.geometry(), QRect(30, 40, 700, 500));
}

// The fixture's file has no [Pos] section, so this is the geometry the frame takes when nothing is
// stored.
TEST_F(TMainFormTest, DefaultPosition)
{
    const TMainForm frame;
    EXPECT_EQ(frame.geometry(), QRect(0, 0, 686, 565));
}

// Finds a top-level menu by its exact text. The result is null when no title matches, so callers
// check it before use.
QMenu* MenuOf(const TMainForm& frame, const QString& title)
{
    for (QAction* action : frame.menuBar()->actions())
        if (action->text() == title) return action->menu();
    return nullptr;
}

// Joins the entry texts with "|" and writes a separator as "-", so one comparison covers texts,
// order and count, and a failure prints readably.
std::string EntriesOf(const QMenu& menu)
{
    QStringList entries;
    for (const QAction* action : menu.actions()) entries << (action->isSeparator() ? "-" : action->text());
    return entries.join("|").toStdString();
}

// Opening the Window menu lists the windows below the arrangement commands, every time anew.
TEST_F(TMainFormTest, WindowMenuOpensAgainAndAgainWithItsCommandsAndTheWindows)
{
    TMainForm frame;
    frame.resize(900, 700);
    frame.show();
    QMdiSubWindow* first = AddOtherWindow(frame);
    first->setWindowTitle("First");
    QMdiSubWindow* second = AddOtherWindow(frame);
    second->setWindowTitle("Second");
    QMenu* menu = MenuOf(frame, "Window");
    ASSERT_NE(menu, nullptr);
    // Several openings show that the window entries are replaced and not added to: a list that
    // only grew would end in First|Second|First|Second at the second opening.
    for (int opening = 0; opening < 3; ++opening) {
        // popup() returns at once, whereas exec() would block the test until the menu closes;
        // hence the wait for visibility.
        menu->popup(frame.mapToGlobal(QPoint(10, 10)));
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 5000));
        EXPECT_EQ(EntriesOf(*menu),
                  "Cascading|Arrange horizontally|Arrange vertically|Iconize all|Arrange all|-|Select file|First|Second");
        menu->hide();
    }
    // The index counts the separator too: commands at 0 to 4, the separator at 5, "Select file" at
    // 6, "First" at 7. Triggering a window's entry must activate that window.
    menu->actions().at(7)->trigger();
    EXPECT_EQ(frame.MdiArea()->currentSubWindow(), first);
    menu->actions().at(1)->trigger();  // "Arrange horizontally": one above the other
    EXPECT_EQ(first->width(), frame.MdiArea()->viewport()->width());
    EXPECT_EQ(second->y(), first->y() + first->height());
}

// After "Cascade" the active window is on top of the others, and a click on a title brings its
// window to the top at once, the active window's as well.
TEST_F(TMainFormTest, CascadeLeavesTheActiveWindowOnTopAndATitleClickRaisesItsWindow)
{
    TMainForm frame;
    frame.resize(1000, 800);
    frame.show();
    frame.activateWindow();  // a click activates a window only in the active frame
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    QMdiArea* area = frame.MdiArea();
    area->closeAllSubWindows();  // the first browser
    QList<QMdiSubWindow*> windows;
    for (int i = 0; i < 3; ++i) {
        windows << AddOtherWindow(frame);
        windows.back()->resize(300, 200);
    }
    // Stacking order runs from the bottom to the top, so the last window in the list is the one in
    // front.
    const auto topmost = [area] { return area->subWindowList(QMdiArea::StackingOrder).last(); };
    // A sub-window paints its own title bar, so the click goes to the window itself. Half the
    // title height down and half the width across hits the bar away from the buttons at its ends.
    const auto clickTitle = [](QMdiSubWindow* window) {
        const int titleHeight = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(window->width() / 2, titleHeight / 2));
    };

    // The oldest window is made active on purpose. A cascade in plain creation order would leave
    // windows[2] in front, so the checks below tell whether the active window is put last.
    area->setActiveSubWindow(windows[0]);
    frame.FindAction("CascadeBtn")->trigger();
    EXPECT_EQ(area->currentSubWindow(), windows[0]);
    EXPECT_EQ(topmost(), windows[0]);
    // The others keep their order, each title in sight above the next window.
    EXPECT_LT(windows[1]->y(), windows[2]->y());
    // Together with the line before, this fixes the order from top to bottom as windows 1, 2, 0.
    EXPECT_LT(windows[2]->y(), windows[0]->y());

    clickTitle(windows[1]);
    EXPECT_EQ(area->currentSubWindow(), windows[1]);
    EXPECT_EQ(topmost(), windows[1]);
    // raise() changes the stacking but not the activation. The click that follows therefore brings
    // no change of active window, and the window must come to the front all the same.
    windows[2]->raise();  // the active window under another, as an arrangement may leave it
    clickTitle(windows[1]);
    EXPECT_EQ(topmost(), windows[1]);
}

// A browser comes back where it was closed; a place off the area is moved into it.
TEST(TMainFormPlacement, ABrowserReopensAtItsStoredPlaceKeptInsideTheArea)
{
    struct TCase {
        // Left, top, right and bottom, the last two exclusive: "904,259,1500,800" is 1500 - 904 =
        // 596 wide and 800 - 259 = 541 high.
        const char* normPos;
        QRect expected;  // in a viewport of 1600 x at least 800
    };
    const TCase cases[] = {
        {"904,259,1500,800", QRect(904, 259, 596, 541)},
        {"-10,-40,586,501", QRect(0, 0, 596, 541)},
        {"5000,300,5596,841", QRect(1600 - 596, 300, 596, 541)},
    };
    for (const TCase& c : cases) {
        // Declared before the frame so that the frame finds it at construction and is gone before
        // the file is.
        test::TScopedSettingsFile settings("[Palettes]\nNum=1\n[DirForm]\nNormPos=" + std::string(c.normPos) + "\n");
        TMainForm frame;
        frame.resize(1600, 1000);
        frame.show();
        const QList<QMdiSubWindow*> windows = frame.MdiArea()->subWindowList();
        ASSERT_EQ(windows.size(), 1);
        // The expected places depend on the area's size. The first case ends at 259 + 541 = 800,
        // so a lower area would move it, and the third is worked out from a width of exactly 1600:
        // 1600 - 596 = 1004.
        ASSERT_GE(frame.MdiArea()->viewport()->height(), 800);
        ASSERT_EQ(frame.MdiArea()->viewport()->width(), 1600);
        EXPECT_EQ(windows.front()->geometry(), c.expected) << c.normPos;
    }
}

// A frame restored maximised reaches its full size only after its first browser is shown (the
// window manager sizes it later): the browser fits into the small area first, then goes back to
// its stored place as the area grows. Once the user has moved it, the user's place holds.
TEST(TMainFormPlacement, ABrowserShownInAFrameStillGrowingEndsAtItsStoredPlace)
{
    test::TScopedSettingsFile settings("[Palettes]\nNum=1\n[DirForm]\nNormPos=300,200,700,560\n");
    TMainForm frame;
    frame.resize(500, 400);
    frame.show();
    QCoreApplication::processEvents();
    const QList<QMdiSubWindow*> windows = frame.MdiArea()->subWindowList();
    ASSERT_EQ(windows.size(), 1);
    QMdiSubWindow* browser = windows.front();
    // The stored place reaches to x = 700 and y = 560, beyond a frame of 500 x 400, so the browser
    // has to be fitted in for now.
    EXPECT_TRUE(QRect(QPoint(0, 0), frame.MdiArea()->viewport()->size()).contains(browser->geometry()));
    frame.resize(1000, 800);
    QCoreApplication::processEvents();
    // The stored 300,200,700,560 gives 400 x 360 at 300,200. The temporary fit must not have
    // replaced it.
    EXPECT_EQ(browser->geometry(), QRect(300, 200, 400, 360));

    browser->move(100, 50);
    // Shrinking and growing once more would bring back the stored 300,200 if the frame still held
    // on to it after the move.
    frame.resize(700, 500);
    QCoreApplication::processEvents();
    frame.resize(1000, 800);
    QCoreApplication::processEvents();
    EXPECT_EQ(browser->pos(), QPoint(100, 50));
}

// A picture opened while the frame is still growing (files named at start, before the window
// manager has maximised the frame) fits into the small area first and gets its whole size as the
// area grows: no scroll bars over a picture that the frame has room for.
TEST(TMainFormPlacement, APictureOpenedInAFrameStillGrowingGetsItsWholeSize)
{
    test::TScopedSettingsFile settings(test::ReadTextFile(test::ShippedSettingsFile()));
    // Emptied first, so that the built-in formats are registered once and nothing from an earlier
    // test is mixed in.
    PictureRegistry().Clear();
    RegisterBuiltInFormats(PictureRegistry());
    test::TTempDir dir;
    const std::vector<std::uint8_t> png = EncodePng(TBitmap32(451, 300));
    test::WriteTextFile(dir / "photo.png", std::string(png.begin(), png.end()));
    TMainForm frame;
    frame.resize(1400, 1000);
    frame.show();
    QCoreApplication::processEvents();
    // The first window opens in a frame with ample room and supplies the reference size. The test
    // thus needs no fixed number for the borders and bars around the picture.
    auto* wide = qobject_cast<TImageForm*>(frame.OpenPictureWindow(dir / "photo.png"));
    ASSERT_NE(wide, nullptr);
    const QSize whole = wide->size();

    frame.resize(800, 560);  // room for the window's least size, not for the whole picture
    QCoreApplication::processEvents();
    auto* picture = qobject_cast<TImageForm*>(frame.OpenPictureWindow(dir / "photo.png"));
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(QRect(QPoint(0, 0), frame.MdiArea()->viewport()->size()).contains(picture->geometry()));
    // Shows that the window really was cut down here; otherwise the equal size after the frame has
    // grown would prove nothing.
    EXPECT_LT(picture->height(), whole.height());
    frame.resize(1400, 1000);
    QCoreApplication::processEvents();
    EXPECT_EQ(picture->size(), whole);
    // The thumbnail workers have to finish before the registry is emptied, so that none is still
    // running when the formats go. Emptying it matters to later tests, which compare the complete
    // list of file filters.
    for (TThumbnailCache* cache : frame.findChildren<TThumbnailCache*>()) cache->WaitForWorkers();
    PictureRegistry().Clear();
}

TEST(TMainFormPlacement, TheFrameIsKeptOnTheScreen)
{
    test::TScopedSettingsFile settings("[Pos]\nLeft=5000\nTop=-100\nWidth=600\nHeight=400\n");
    const TMainForm frame;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // QRect::right() is the last column inside the rectangle, hence the + 1. On an area 1920 wide
    // starting at 0 it is 1919, and the frame's left edge becomes 1920 - 600 = 1320. The negative
    // top moves to the area's upper edge; the size stays as stored.
    EXPECT_EQ(frame.geometry(), QRect(screen.right() + 1 - 600, screen.top(), 600, 400));
}

// Picture windows with a picture in them, and the questions they ask answered by the test.
class TUnsavedChangesTest : public TMainFormTest {
protected:
    // Key clicks are sent to the focus widget, which exists only while a window of the program is
    // active. If activation fails, the assertion ends the set-up and the test body is not run.
    void SetUp() override
    {
        m_frame.show();
        m_frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_frame));
    }

    // Opens a real picture window with a 320 x 200 picture of 16 colours and makes it active.
    // Filling the document this way does not count as a change: the window closes without a
    // question until it is edited.
    TImageForm* AddPicture(const QString& caption)
    {
        auto* window = new TImageForm(m_frame);
        TByteMap map(320, 200);
        // The top row repeats 0 to 15, which makes it differ from its mirror image: it starts with
        // 0 and ends with 319 % 16 = 15.
        for (int x = 0; x < 320; ++x) map.SetValue(x, 0, static_cast<std::uint8_t>(x % 16));
        window->Document().SetPaletteMapped(true);
        window->Document().SetColourCount(16);
        window->Document().ShowIndexMap(map, false);
        window->setWindowTitle(caption);
        // Logs which window asks and hands out the prepared answers in order. When none is left
        // the answer is Cancel, so an unexpected question keeps the window open and also shows in
        // the log.
        window->SetUnsavedChangesQuestion([this](const QString& asked) {
            m_asked << asked;
            return m_answers.isEmpty() ? TUnsavedAnswer::Cancel : m_answers.takeFirst();
        });
        window->SetSaveFileQuestion([this](const TSaveQuestion&) { return m_saveTo; });
        m_frame.MdiArea()->addSubWindow(window);
        window->show();
        m_frame.MdiArea()->setActiveSubWindow(window);
        return window;
    }

    // Activates the window first, because the action works on the active one. An even number of
    // edits is a change too: the quit test edits second.kla twice and expects to be asked about
    // it.
    void Edit(TImageForm* window, int edits)
    {
        m_frame.MdiArea()->setActiveSubWindow(window);
        for (int i = 0; i < edits; ++i) m_frame.FindAction("MirrorBtn")->trigger();
    }

    // Ctrl+W on the window, as the user closes it; true when it went.
    bool CloseWithKeys(TImageForm* window)
    {
        QPointer<TImageForm> watched(window);
        m_frame.MdiArea()->setActiveSubWindow(window);
        // The keys go to the widget that has the focus, as real typing would, so the path from the
        // shortcut to the close is tested as well.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
        // A window that agreed to close is deleted by a posted event; the QPointer turns null once
        // that has run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return watched.isNull();
    }

    test::TTempDir m_dir;
    TMainForm m_frame;
    QStringList m_asked;
    // Used up from the front, one for each question.
    QList<TUnsavedAnswer> m_answers;
    // Where the save dialog's answer points; empty stands for a cancelled dialog.
    std::optional<std::filesystem::path> m_saveTo;
};

TEST_F(TUnsavedChangesTest, AnUnchangedPictureClosesWithoutAQuestion)
{
    TImageForm* window = AddPicture("plain.kla");
    EXPECT_TRUE(CloseWithKeys(window));
    EXPECT_TRUE(m_asked.isEmpty());
}

TEST_F(TUnsavedChangesTest, AChangedPictureAsksBeforeItCloses)
{
    struct TCase {
        QList<TUnsavedAnswer> answers;
        bool saveDialogAnswers;
        bool closes;
        bool written;
    };
    // The last two cases give the same answer and differ in the save dialog alone: if that is
    // cancelled, the close must be called off too.
    const TCase cases[] = {
        {{TUnsavedAnswer::Cancel}, true, false, false},
        {{TUnsavedAnswer::Discard}, true, true, false},
        {{TUnsavedAnswer::Save}, true, true, true},
        {{TUnsavedAnswer::Save}, false, false, false},  // the save dialog cancelled: nothing lost
    };
    int round = 0;
    for (const TCase& c : cases) {
        // A new file name for each round keeps exists() from finding an earlier round's file.
        // Because of the increment, messages count from 1 and files from 0: the third case writes
        // saved2.bmp and reports 3.
        const auto target = m_dir / ("saved" + std::to_string(round++) + ".bmp");
        m_saveTo = c.saveDialogAnswers ? std::optional(target) : std::nullopt;
        m_answers = c.answers;
        m_asked.clear();
        TImageForm* window = AddPicture("edited.kla");
        Edit(window, 5);
        EXPECT_EQ(CloseWithKeys(window), c.closes) << round;
        EXPECT_EQ(m_asked, QStringList{"edited.kla"}) << round;
        EXPECT_EQ(std::filesystem::exists(target), c.written) << round;
        // The window is still alive here, so it may be used. Its question is replaced by a plain
        // Discard so that it goes away before the next round without touching the log or the
        // prepared answers.
        if (!c.closes) {
            EXPECT_TRUE(window->Document().Modified()) << round;
            window->SetUnsavedChangesQuestion([](const QString&) { return TUnsavedAnswer::Discard; });
            EXPECT_TRUE(CloseWithKeys(window)) << round;
        }
    }
}

TEST_F(TUnsavedChangesTest, QuittingAsksForEveryChangedPictureAndOneCancelKeepsEverything)
{
    TImageForm* first = AddPicture("first.kla");
    Edit(first, 1);
    AddPicture("unchanged.kla");
    TImageForm* second = AddPicture("second.kla");
    Edit(second, 2);
    // Counted instead of written as 3, since the frame also has a browser window of its own in the
    // area.
    const int windows = static_cast<int>(m_frame.MdiArea()->subWindowList().size());

    // The first picture's Discard must not close it yet, because the second one's Cancel calls off
    // the whole quit. The window count below would drop if windows went one by one as they were
    // answered.
    m_answers = {TUnsavedAnswer::Discard, TUnsavedAnswer::Cancel};
    EXPECT_FALSE(m_frame.close());
    EXPECT_EQ(m_asked, (QStringList{"first.kla", "second.kla"}));
    EXPECT_EQ(m_frame.MdiArea()->subWindowList().size(), windows);

    // The first window's Discard was for that quit only: closing it now asks again.
    m_asked.clear();
    m_answers = {TUnsavedAnswer::Cancel};
    EXPECT_FALSE(CloseWithKeys(first));
    EXPECT_EQ(m_asked, QStringList{"first.kla"});

    m_asked.clear();
    m_answers = {TUnsavedAnswer::Discard, TUnsavedAnswer::Discard};
    EXPECT_TRUE(m_frame.close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_asked, (QStringList{"first.kla", "second.kla"}));
    EXPECT_TRUE(m_frame.MdiArea()->subWindowList().isEmpty());
}

// A named array because a string literal cannot be a template argument.
constexpr char kPcClass[] = "TPcPic";

// The frame with two PC picture formats registered and its window active for the keys.
class TOpenAndShortcutsTest : public TMainFormTest {
protected:
    // The frame is a member and already exists when the formats are registered, so the filters it
    // offers have to be made when the question is asked, not at construction.
    void SetUp() override
    {
        PictureRegistry().Register<test::TNamedPic<kPcClass>>("png", "PNG picture");
        PictureRegistry().Register<test::TNamedPic<kPcClass>>("bmp", "Windows bitmap");
        // Takes the place of the file dialog: it records the filters, counts the call and returns
        // the prepared choice, where an empty list means cancelled.
        m_frame.SetOpenFilesQuestion([this](const QStringList& filters) {
            m_filtersOffered = filters;
            ++m_openQuestions;
            return m_chosen;
        });
        m_frame.show();
        m_frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_frame));
    }
    // The frame outlives this method, so its thumbnail workers have to be waited for before the
    // registry is emptied. It also runs after a failed assertion in the test body, which keeps the
    // formats out of the next test.
    void TearDown() override
    {
        for (TThumbnailCache* cache : m_frame.findChildren<TThumbnailCache*>()) cache->WaitForWorkers();
        PictureRegistry().Clear();
    }

    // Leaves out the browsers and other windows by their type. The list is in order of creation,
    // which lets a test compare it with the order in which files were chosen.
    QList<TImageForm*> PictureWindows() const
    {
        QList<TImageForm*> pictures;
        for (QMdiSubWindow* window : m_frame.MdiArea()->subWindowList())
            if (auto* picture = qobject_cast<TImageForm*>(window)) pictures << picture;
        return pictures;
    }

    // Goes through the focus widget, so a shortcut is resolved as it is for a user; the frame has
    // to be active for that.
    void PressKeys(QKeyCombination keys) { QTest::keyClick(QApplication::focusWidget(), keys.key(), keys.keyboardModifiers()); }

    test::TTempDir m_dir;
    TMainForm m_frame;
    QStringList m_chosen;
    QStringList m_filtersOffered;
    int m_openQuestions = 0;
};

TEST_F(TOpenAndShortcutsTest, OpenOnTheToolBarOpensTheChosenFilesInPictureWindows)
{
    // The content "x" is no valid picture. The windows are expected to open all the same, each
    // captioned with the full path of its file.
    for (const char* name : {"a.png", "b.bmp"}) test::WriteTextFile(m_dir / name, "x");
    m_chosen = {QString::fromStdString((m_dir / "a.png").string()), QString::fromStdString((m_dir / "b.bmp").string())};
    auto* top = m_frame.findChild<QToolBar*>("ToolBar1");
    // A click on the button itself also proves that the action sits on this bar; widgetForAction()
    // gives null if it does not.
    QWidget* button = top->widgetForAction(m_frame.FindAction("OpenBtn"));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(m_openQuestions, 1);
    // The joint filter comes first, then the formats in the order they were registered, then disk
    // images and all files.
    EXPECT_EQ(m_filtersOffered.join("|").toStdString(),
              "All pictures (*.png *.bmp *.d64)|PNG picture (*.png)|Windows bitmap (*.bmp)|D64 disk images (*.d64)|"
              "All files (*)");
    QStringList captions;
    for (const TImageForm* picture : PictureWindows()) captions << picture->windowTitle();
    EXPECT_EQ(captions, m_chosen);

    // Cancelled: nothing more opens.
    m_chosen.clear();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(PictureWindows().size(), 2);
}

// A picture window that stays open for its unsaved changes keeps the browser that opened it open
// too; once its changes are let go, both close.
TEST_F(TOpenAndShortcutsTest, ABrowserStaysOpenWhileOneOfItsPicturesIsKept)
{
    test::WriteTextFile(m_dir / "a.png", "x");
    // The frame opens the picture on behalf of a browser, which is then found through its list of
    // owned windows.
    QMdiSubWindow* opened = m_frame.OpenPictureWindow(m_dir / "a.png");
    auto* picture = qobject_cast<TImageForm*>(opened);
    ASSERT_NE(picture, nullptr);
    TDirForm* browser = nullptr;
    for (QMdiSubWindow* window : m_frame.MdiArea()->subWindowList())
        if (auto* found = qobject_cast<TDirForm*>(window); found != nullptr && found->OwnedWindows().contains(picture))
            browser = found;
    ASSERT_NE(browser, nullptr);
    // Captured by reference, so one callback first refuses and later agrees, once the variable has
    // been changed.
    TUnsavedAnswer answer = TUnsavedAnswer::Cancel;
    int asked = 0;
    picture->SetUnsavedChangesQuestion([&](const QString&) {
        ++asked;
        return answer;
    });
    m_frame.MdiArea()->setActiveSubWindow(picture);
    m_frame.FindAction("MirrorBtn")->trigger();

    QPointer<TDirForm> browserAlive(browser);
    QPointer<TImageForm> pictureAlive(picture);
    // Closing the browser must put the question to its picture once; the refusal then holds for
    // both windows.
    EXPECT_FALSE(browser->close());
    // Flushed although nothing should close: a deletion posted by mistake would then show in the
    // two pointers below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(asked, 1);
    ASSERT_FALSE(browserAlive.isNull());
    ASSERT_FALSE(pictureAlive.isNull());
    EXPECT_TRUE(browser->isVisible());
    EXPECT_TRUE(picture->isVisible());

    answer = TUnsavedAnswer::Discard;
    EXPECT_TRUE(browser->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(asked, 2);
    // Deleted and merely hidden both count as closed. The null check comes first, so the pointer
    // is not followed after deletion.
    EXPECT_TRUE(pictureAlive.isNull() || !pictureAlive->isVisible());
}

TEST_F(TOpenAndShortcutsTest, TheKeysALinuxUserExpects)
{
    EXPECT_EQ(m_frame.FindAction("NewBrowser")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    // No files are prepared, so the question counts as cancelled and the key press opens no
    // window.
    PressKeys(Qt::CTRL | Qt::Key_O);
    EXPECT_EQ(m_openQuestions, 1);

    TFakePictureWindow* picture = AddPictureWindow(m_frame);
    m_frame.FindAction("UndoBtn")->setEnabled(true);  // as a picture with a step to undo sets it
    PressKeys(Qt::CTRL | Qt::Key_S);
    PressKeys(Qt::CTRL | Qt::Key_Z);
    EXPECT_EQ(picture->calls, (QStringList{"SaveBtnClick", "UndoBtnClick"}));

    PressKeys(Qt::CTRL | Qt::Key_Q);
    EXPECT_FALSE(m_frame.isVisible());
}

// Picture windows in the frame's MDI area: where they open, maximising, and a maximised browser.
class TPictureWindowPlacementTest : public TUnsavedChangesTest {};

TEST_F(TPictureWindowPlacementTest, ANewPictureWindowOpensInsideTheArea)
{
    m_frame.resize(1000, 800);
    QCoreApplication::processEvents();
    TIniFile ini(m_settings.Path());
    // 400 x 400 at 900,700 would lie almost wholly outside a frame of 1000 x 800, so a window
    // taking this place unchanged fails the test.
    ini.WriteString("ImgForm", "NormPos", "900,700,1300,1100");  // where the last one was closed
    ini.UpdateFile();
    TImageForm* window = AddPicture("big.kla");
    window->LayOutForPicture();
    const QRect area = m_frame.MdiArea()->viewport()->rect();
    EXPECT_TRUE(area.contains(window->geometry())) << window->x() << "," << window->y();
    // The window has to be moved into the area, not squeezed into it.
    EXPECT_GE(window->width(), 380);
}

TEST_F(TPictureWindowPlacementTest, AMaximisedPictureWindowFillsTheAreaAndRestoresItsLimit)
{
    // High enough for the area to exceed the window's normal limit of 650; otherwise the height
    // check below could not hold.
    m_frame.resize(1000, 1000);
    QCoreApplication::processEvents();
    TImageForm* window = AddPicture("tall.kla");
    window->LayOutForPicture();
    const QRect normal = window->geometry();
    QAction* maximise = nullptr;
    // The entry's text may carry a "&" for its access key, which is removed before comparing.
    for (QAction* action : window->systemMenu()->actions())
        if (action->text().remove('&') == "Maximize") maximise = action;
    ASSERT_NE(maximise, nullptr);
    maximise->trigger();
    EXPECT_TRUE(window->isMaximized());
    EXPECT_EQ(window->geometry(), m_frame.MdiArea()->viewport()->rect());
    EXPECT_GT(window->height(), 650);
    window->showNormal();
    EXPECT_EQ(window->geometry(), normal);
    // The limit has to give way while the window is maximised and must be back afterwards, or the
    // restored window could be stretched without bound.
    EXPECT_EQ(window->maximumHeight(), 650);
}

TEST_F(TPictureWindowPlacementTest, OpeningAPictureKeepsTheBrowserMaximised)
{
    QMdiSubWindow* browser = m_frame.MdiArea()->subWindowList().front();
    // By default an MDI area with a maximised active window maximises the next one activated too.
    // The test expects the opposite: the picture opens at normal size and the browser behind it
    // stays maximised.
    browser->showMaximized();
    TImageForm* picture = AddPicture("over.kla");
    picture->LayOutForPicture();
    EXPECT_TRUE(browser->isMaximized());
    EXPECT_FALSE(picture->isMaximized());
    EXPECT_EQ(m_frame.MdiArea()->activeSubWindow(), picture);
}

}  // namespace
}  // namespace velkar
