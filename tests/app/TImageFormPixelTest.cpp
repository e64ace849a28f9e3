/*
 * Drives pixel painting from the outside: mouse events go to a picture window's viewport, keys go
 * to its view, and commands go through the frame's actions. The fixture opens one window in pixel
 * mode. Convert then gives it a generated picture in a C64 mode, at scale 1. The tests compare
 * snapshots of the document taken before and after an action, together with its undo count. Frame
 * commands act on the active subwindow, so with two windows open the right one must be activated
 * before a command is triggered. The last test mixes the same actions at random.
 */
#include "TestSupport.h"
#include "app/TMainForm.h"
#include "convert/PixelTestSupport.h"
#include "ui/image/PixelMenu.h"
#include "ui/image/TColourStrip.h"
#include "ui/image/TImageForm.h"
#include "ui/image/TImageView.h"
#include "ui/image/TPixelPainter.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

#include <random>
#include <set>

namespace velkar {
namespace {

using K = TPixelKind;

// Painting in C64 pixels on real picture windows: mouse events on the view's viewport, the keys on
// the view, the frame's items.
class TImageFormPixelTest : public ::testing::Test {
protected:
    // Pixel mode is switched on before the first window opens, so each test starts with a window
    // created in that mode.
    TImageFormPixelTest()
    {
        m_frame.show();
        m_frame.FindAction(kPixelModeItem)->setChecked(true);
        m_window = OpenWindow();
    }

    // The window goes to the MDI area and the fixture never deletes it. It is active on return, so
    // a command triggered next is meant for it.
    TImageForm* OpenWindow()
    {
        auto* window = new TImageForm(m_frame);
        m_frame.MdiArea()->addSubWindow(window);
        window->show();
        m_frame.MdiArea()->setActiveSubWindow(window);
        return window;
    }

    // A photograph-like picture converted by the given frame command.
    void Convert(TImageForm* window, const char* command, int width = 96, int height = 64)
    {
        // The command below is a frame action without a window argument, so the target has to be
        // the active one first. Without this, a test with two windows could convert the wrong
        // picture.
        m_frame.MdiArea()->setActiveSubWindow(window);
        test::LoadTrueColour(window->Document(), test::GradientPicture(width, height));
        Trigger(command);
        window->View()->SetScale(1.0);
    }

    void Trigger(const char* item) { m_frame.FindAction(item)->trigger(); }
    void Check(const char* item, bool on = true) { m_frame.FindAction(item)->setChecked(on); }

    QWidget* Viewport(TImageForm* window) const { return window->View()->viewport(); }
    // The viewport point inside picture pixel (x, y).
    QPoint At(TImageForm* window, int x, int y) const
    {
        // A quarter pixel in keeps the point off the pixel's border and, at scale 1, below the
        // half that rounding to nearest would carry into the next pixel: x = 10 gives 10.25, not
        // 10.5.
        return window->View()->PictureToViewport(QPointF(x + 0.25, y + 0.25));
    }
    // Follows Qt's rule for mouse events: button is the one that caused the event, buttons are
    // those held after it. A move therefore has NoButton with the held button in buttons, and a
    // release has the reverse. sendEvent delivers at once, so a test can look at the document
    // right after the call.
    void Send(TImageForm* window, QEvent::Type type, QPoint point, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* viewport = Viewport(window);
        QMouseEvent event(type, QPointF(point), QPointF(viewport->mapToGlobal(point)), button, buttons, modifiers);
        QApplication::sendEvent(viewport, &event);
    }
    // A drag from the first point through the others, released at the last.
    void Drag(TImageForm* window, const std::vector<QPoint>& pixels, Qt::MouseButton button = Qt::LeftButton,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The list must hold at least one pixel, as front() and back() are read unchecked. With
        // one pixel the loop sends no move, and the drag is a press and a release at the same
        // point, which is how Click uses it.
        Send(window, QEvent::MouseButtonPress, At(window, pixels.front().x(), pixels.front().y()), button, button, modifiers);
        for (std::size_t i = 1; i < pixels.size(); ++i)
            Send(window, QEvent::MouseMove, At(window, pixels[i].x(), pixels[i].y()), Qt::NoButton, button, modifiers);
        Send(window, QEvent::MouseButtonRelease, At(window, pixels.back().x(), pixels.back().y()), button, Qt::NoButton,
             modifiers);
    }
    void Click(TImageForm* window, int x, int y, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Drag(window, {QPoint(x, y)}, button, modifiers);
    }
    void Key(TImageForm* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        window->View()->setFocus();
        QTest::keyClick(window->View(), key, modifiers);
    }

    // Holds its own copies, so it stays as it was while the document is edited. Equality covers
    // the picture, the index map and the mode, but not the cell attributes or the undo history.
    struct TSnapshot {
        TBitmap32 picture;
        TByteMap map;
        TPictureMode mode;
        bool operator==(const TSnapshot&) const = default;
    };
    static TSnapshot Snapshot(const TImageForm* window)
    {
        const TImageDocument& d = window->Document();
        return {d.Picture(), d.IndexMap(), d.PictureMode()};
    }
    // A document without a pixel kind has no rules to break and counts as legal, so a result of
    // false also tells that the kind is set.
    static bool Legal(const TImageDocument& document)
    {
        const std::optional<K> kind = document.PixelKind();
        return !kind || test::LegalInMode(*kind, document.IndexMap(), document.PixelAttributes(*kind));
    }

    // Members are built in this order and destroyed in reverse, so the settings file is there
    // before the frame is built and until after it is gone.
    test::TScopedSettingsFile m_settings{test::ReadTextFile(test::ShippedSettingsFile())};
    TMainForm m_frame;
    TImageForm* m_window;
};

TEST_F(TImageFormPixelTest, APenStrokeThroughTheMousePaintsItsPixelPairsInOneStep)
{
    Convert(m_window, "BtnMcCol");
    const TSnapshot before = Snapshot(m_window);
    ASSERT_TRUE(m_window->PixelPainter().Active());
    EXPECT_TRUE(m_window->PixelPainter().Strip().isVisible());
    Trigger("Pen");
    m_window->PixelPainter().Strip().SetColour(Qt::LeftButton, 7);
    // Counted after the tool and colour are chosen, so the difference checked below belongs to the
    // stroke alone.
    const int steps = m_window->Document().UndoCount();

    Drag(m_window, {{11, 10}, {20, 10}, {41, 10}});

    const TByteMap& map = m_window->Document().IndexMap();
    // Multicolour pixels are two picture pixels wide and start at even columns. The stroke from 11
    // to 41 therefore fills the pairs 10-11 to 40-41, and column 9, in the pair before, keeps its
    // colour.
    for (int x = 10; x <= 41; ++x) EXPECT_EQ(map.Value(x, 10), 7) << x;
    EXPECT_NE(map.Value(9, 10), 7);
    // The stroke may recolour whole 8 by 8 cells to keep the mode's rules, but not reach others.
    // Row 10 lies in the cells of rows 8 to 15, and column 41 in the cell of columns 40 to 47, so
    // from column 48 on nothing may differ.
    for (int y = 0; y < map.Height(); ++y)
        for (int x = 0; x < map.Width(); ++x)
            if (y < 8 || y >= 16 || x >= 48) {
                ASSERT_EQ(map.Value(x, y), before.map.Value(x, y)) << x << "," << y;
            }
    EXPECT_EQ(m_window->Document().UndoCount(), steps + 1);
    EXPECT_TRUE(Legal(m_window->Document()));
    EXPECT_EQ(m_window->Document().Picture(), test::PictureOf(map, m_window->Document().C64Colors32()));
    const TSnapshot after = Snapshot(m_window);

    Trigger("UndoBtn");
    EXPECT_EQ(Snapshot(m_window), before);
    EXPECT_TRUE(m_frame.FindAction("RedoBtn")->isEnabled());
    Trigger("RedoBtn");
    EXPECT_EQ(Snapshot(m_window), after);
    EXPECT_FALSE(m_frame.FindAction("RedoBtn")->isEnabled());
    EXPECT_TRUE(m_frame.FindAction("RedoBtn")->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)));
    EXPECT_TRUE(m_frame.FindAction("RedoBtn")->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Y)));
}

TEST_F(TImageFormPixelTest, ThePipetteAndAltClickTakeTheColourUnderTheMouse)
{
    Convert(m_window, "BtnFliCol");
    const TByteMap& map = m_window->Document().IndexMap();
    const int steps = m_window->Document().UndoCount();
    TColourStrip& strip = m_window->PixelPainter().Strip();
    Check(kPipetteItem);
    Click(m_window, 30, 20, Qt::RightButton);
    EXPECT_EQ(strip.Colour(Qt::RightButton), map.Value(30, 20));
    // With the pipette off again, the second colour can only come from the Alt key. The Line tool
    // is chosen so that a click taken for painting would show in the undo count.
    Check(kPipetteItem, false);
    Trigger("Line");
    Click(m_window, 70, 50, Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(strip.Colour(Qt::LeftButton), map.Value(70, 50));
    EXPECT_EQ(m_window->Document().UndoCount(), steps) << "taking a colour changes nothing";
    EXPECT_FALSE(m_window->PanelText(7).isEmpty()) << "the status bar names the cell's colours";
}

TEST_F(TImageFormPixelTest, ABrushCopiedInOneWindowStampsFlippedInAnother)
{
    Convert(m_window, "BtnMcCol");
    TImageForm* second = OpenWindow();
    Convert(second, "BtnMcCol");
    Trigger("BtnMcCol");  // the same picture again: a background of its own is kept
    m_frame.MdiArea()->setActiveSubWindow(m_window);
    Check(kBrushAreaItem);
    Drag(m_window, {{16, 8}, {23, 15}});
    Key(m_window, Qt::Key_C, Qt::ControlModifier);
    // The brush is reached through a static call, not through a window's painter, which is what
    // lets a copy made in one window be pasted in another.
    const TPixelBrush& brush = TPixelPainter::Brush();
    // The brush is measured in the mode's own pixels: columns 16 to 23 are eight picture pixels,
    // or four multicolour pairs, while rows count singly.
    ASSERT_EQ(brush.width, 4);
    ASSERT_EQ(brush.height, 8);
    Check(kBrushAreaItem, false);

    m_frame.MdiArea()->setActiveSubWindow(second);
    Key(second, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(second->PixelPainter().BrushArmed());
    Key(second, Qt::Key_X);  // flip left to right
    Click(second, 32, 16);
    const TByteMap& source = m_window->Document().IndexMap();
    const TByteMap& target = second->Document().IndexMap();
    // Column 32 must match source column 23, and column 39 source column 16. Mirroring single
    // picture pixels is the same as mirroring pairs here, as both halves of a pair have one
    // colour.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(target.Value(32 + x, 16 + y), source.Value(23 - x, 8 + y)) << x << "," << y;
    EXPECT_TRUE(Legal(second->Document()));
    Key(second, Qt::Key_X);
}

TEST_F(TImageFormPixelTest, TheUndoStepsSettingHoldsForEveryWindow)
{
    Convert(m_window, "BtnMcCol");
    Trigger("Pen");
    SetUndoSteps(*m_frame.FindAction(kUndoStepsItem), 10);
    EXPECT_EQ(m_window->Document().UndoSteps(), 10);
    std::vector<TSnapshot> before;
    for (int i = 0; i < 12; ++i) {
        // Entry i is the picture before click i. The clicks land four columns apart, at 0, 4 up to
        // 44, so no two fall on the same pixel pair.
        before.push_back(Snapshot(m_window));
        m_window->PixelPainter().Strip().SetColour(Qt::LeftButton, static_cast<std::uint8_t>(i + 2));
        Click(m_window, 4 * i, 30);
    }
    // Twelve clicks with ten steps kept: the undos lead back through entries 11 to 2. The first
    // two clicks have dropped out of the history, so entry 2 is the oldest picture within reach
    // and the command must be disabled there.
    for (int i = 11; i >= 2; --i) {
        Trigger("UndoBtn");
        EXPECT_EQ(Snapshot(m_window), before[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_FALSE(m_frame.FindAction("UndoBtn")->isEnabled());
    EXPECT_EQ(OpenWindow()->Document().UndoSteps(), 10) << "a new window takes the setting";
}

TEST_F(TImageFormPixelTest, ZoomGoesByWholeStepsWithTheCellGridFromFour)
{
    Convert(m_window, "BtnMcCol");
    TPixelPainter& painter = m_window->PixelPainter();
    // More presses than the fifteen whole steps from 1 to 16, so the result shows the upper limit
    // holding. The zero passed further down tests the lower one.
    for (int i = 0; i < 20; ++i) Key(m_window, Qt::Key_Plus);
    EXPECT_EQ(painter.Zoom(), 16);
    EXPECT_DOUBLE_EQ(m_window->View()->Scale(), 16.0);
    painter.SetZoom(4);
    const QImage shown = Viewport(m_window)->grab().toImage();
    const QPoint corner = m_window->View()->PictureToViewport(QPointF(8, 8));
    const QPoint inside = m_window->View()->PictureToViewport(QPointF(9.5, 9.5));
    EXPECT_NE(shown.pixelColor(corner), shown.pixelColor(inside)) << "the grid shows on the cell border";
    painter.SetZoom(0);
    EXPECT_EQ(painter.Zoom(), 1);
}

TEST_F(TImageFormPixelTest, AnUndoWhileTheButtonIsHeldEndsTheStroke)
{
    Convert(m_window, "BtnFliCol");
    Trigger("Pen");
    m_window->PixelPainter().Strip().SetColour(Qt::LeftButton, 5);
    const TSnapshot before = Snapshot(m_window);
    // The events are sent singly because the undo has to fall between a move and the release. The
    // later move and release arrive with the button still reported, and must neither resume the
    // stroke nor paint anew.
    Send(m_window, QEvent::MouseButtonPress, At(m_window, 10, 10), Qt::LeftButton, Qt::LeftButton);
    Send(m_window, QEvent::MouseMove, At(m_window, 20, 10), Qt::NoButton, Qt::LeftButton);
    Trigger("UndoBtn");
    Send(m_window, QEvent::MouseMove, At(m_window, 40, 30), Qt::NoButton, Qt::LeftButton);
    Send(m_window, QEvent::MouseButtonRelease, At(m_window, 40, 30), Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(Snapshot(m_window) == before);
}

TEST_F(TImageFormPixelTest, SpaceWithTheLeftButtonPansInsteadOfPainting)
{
    // At zoom 8 this picture is 2560 by 1600 viewport pixels, which leaves the view something to
    // scroll.
    Convert(m_window, "BtnMcCol", 320, 200);
    Trigger("Pen");
    m_window->PixelPainter().SetZoom(8);
    const TSnapshot before = Snapshot(m_window);
    QScrollBar* bar = m_window->View()->horizontalScrollBar();
    const int scrolled = bar->value();
    m_window->View()->setFocus();
    // A press without a release, since Space has to stay down for the whole drag.
    QTest::keyPress(m_window->View(), Qt::Key_Space);
    // Plain viewport points instead of At, because the picture moves under the mouse while it is
    // panned.
    Send(m_window, QEvent::MouseButtonPress, QPoint(200, 100), Qt::LeftButton, Qt::LeftButton);
    Send(m_window, QEvent::MouseMove, QPoint(120, 100), Qt::NoButton, Qt::LeftButton);
    Send(m_window, QEvent::MouseButtonRelease, QPoint(120, 100), Qt::LeftButton, Qt::NoButton);
    QTest::keyRelease(m_window->View(), Qt::Key_Space);
    EXPECT_NE(bar->value(), scrolled);
    EXPECT_TRUE(Snapshot(m_window) == before) << "panning paints nothing";
}

TEST_F(TImageFormPixelTest, ThePixelModeAndTheUndoStepsAreRemembered)
{
    SetUndoSteps(*m_frame.FindAction(kUndoStepsItem), 12);
    Check(kClashLeaveItem);
    // The pixel mode was already switched on by the fixture. The first frame is closed before the
    // second is built, so the values have to be stored by then for the second to find them.
    m_frame.close();
    TMainForm again;
    EXPECT_TRUE(again.FindAction(kPixelModeItem)->isChecked());
    EXPECT_TRUE(again.FindAction(kClashLeaveItem)->isChecked());
    EXPECT_EQ(UndoStepsOf(*again.FindAction(kUndoStepsItem)), 12);
}

// Strokes of every tool with both buttons, the pipette, the brush, zoom and pan, undo and redo and
// conversions, in a long random sequence. After every step: the picture keeps its mode's rules,
// undo gives exactly the picture before the step, redo the one after it, and a stroke changes only
// the cells it reached.
TEST_F(TImageFormPixelTest, ALongRandomSequenceKeepsEveryRule)
{
    // The order matters: the starting mode is drawn from the first four entries, while a later
    // conversion step may take any of the six.
    const std::array conversions{"BtnMcCol", "BtnFliCol", "Btn136Col", "ColMCIBtn", "Btn2Col", "Btn16Col"};
    // Fill must stay last, at index 4, as the reach of a stroke is worked out below by that index.
    const std::array tools{"Pen", "Line", "Square", "Ellipse", "Fill"};
    // A fixed seed, and one new each run; VELKAR_PIXEL_SEED replays a seed a failure printed.
    const unsigned fixedSeed = 28;
    const char* replay = std::getenv("VELKAR_PIXEL_SEED");
    // A seed given in the environment replaces only the second one; the fixed seed still runs
    // first. Text that is not a number reads as 0.
    const unsigned otherSeed = replay != nullptr ? static_cast<unsigned>(std::strtoul(replay, nullptr, 10)) : std::random_device{}();
    for (const unsigned seed : {fixedSeed, otherSeed}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        // Gives 0 to n - 1, and n must be above zero. Every choice draws from this one generator,
        // so adding or removing a call changes all later steps of a seed, and a seed noted earlier
        // no longer replays the same run.
        const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        Convert(m_window, conversions[static_cast<std::size_t>(pick(4))], 64, 48);
        for (int step = 0; step < 400; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            const TSnapshot before = Snapshot(m_window);
            const int steps = m_window->Document().UndoCount();
            const QPoint a(pick(64), pick(48));
            // At most ten pixels from the first point each way, held inside the 64 by 48 picture:
            // from x = 60 with an offset of 10, 70 becomes 63.
            const QPoint b(std::clamp(a.x() + pick(21) - 10, 0, 63), std::clamp(a.y() + pick(21) - 10, 0, 47));
            const Qt::MouseButton button = pick(2) ? Qt::LeftButton : Qt::RightButton;
            std::optional<QRect> reach;  // picture pixels a stroke may change, whole cells
            // Values 6 to 9 fall to the default case, so about four steps in ten are strokes.
            const int action = pick(10);
            std::string what = "action " + std::to_string(action);
            switch (action) {
            case 0: {
                const char* conversion = conversions[static_cast<std::size_t>(pick(6))];
                Trigger(conversion);
                what = conversion;
                break;
            }
            case 1: Click(m_window, a.x(), a.y(), button, Qt::AltModifier); break;
            case 2:
                // The range 0 to 16 includes zero, which the painter raises to 1. After the pan
                // the zoom returns to 1, the scale Convert left.
                m_window->PixelPainter().SetZoom(pick(17));
                Send(m_window, QEvent::MouseButtonPress, At(m_window, a.x(), a.y()), Qt::MiddleButton, Qt::MiddleButton);
                Send(m_window, QEvent::MouseMove, At(m_window, b.x(), b.y()), Qt::NoButton, Qt::MiddleButton);
                Send(m_window, QEvent::MouseButtonRelease, At(m_window, b.x(), b.y()), Qt::MiddleButton, Qt::NoButton);
                m_window->PixelPainter().SetZoom(1);
                break;
            case 3:
                Check(kBrushAreaItem);
                Drag(m_window, {a, b});
                // The area has to be copied while area mode is still on, and pasted after it is
                // off so that the click stamps. Escape comes last, so that the next step's drag
                // does not start with this brush in hand.
                Key(m_window, Qt::Key_C, Qt::ControlModifier);
                Check(kBrushAreaItem, false);
                Key(m_window, Qt::Key_V, Qt::ControlModifier);
                if (pick(2)) Key(m_window, Qt::Key_Y);
                Click(m_window, b.x(), b.y());
                Key(m_window, Qt::Key_Escape);
                break;
            case 4: Trigger("UndoBtn"); break;
            case 5: Trigger("RedoBtn"); break;
            default: {
                const int tool = pick(static_cast<int>(tools.size()));
                Trigger(tools[static_cast<std::size_t>(tool)]);
                Check("FillShape", pick(2) == 1);
                Check(pick(2) ? kClashReplaceItem : kClashLeaveItem);
                // Draws from the whole byte range, not just the sixteen C64 colours. Whatever the
                // mode makes of the value, the picture must stay legal.
                m_window->PixelPainter().Strip().SetColour(button, static_cast<std::uint8_t>(pick(256)));
                // The middle point has b's row and a column between the two, so the path stays in
                // the box spanned by a and b: (10,5) and (20,9) pass through (15,9). The reach
                // below relies on this.
                Drag(m_window, {a, QPoint((a.x() + b.x()) / 2, b.y()), b}, button);
                // A fill spreads as far as its area goes, so it gets no reach and the comparison
                // of untouched cells is skipped for it.
                if (tool != 4)
                    reach = QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                                  QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
                what = std::string(tools[static_cast<std::size_t>(tool)]) + " from " + std::to_string(a.x()) + "," +
                       std::to_string(a.y()) + " to " + std::to_string(b.x()) + "," + std::to_string(b.y());
                break;
            }
            }
            SCOPED_TRACE(what);
            // The message reads the pixel kind without a check. It is built only when Legal
            // returned false, which cannot happen for a document without a kind.
            ASSERT_TRUE(Legal(m_window->Document()))
                << "mode " << int(m_window->Document().PictureMode()) << " count " << m_window->Document().ColourCount()
                << " pairs " << test::DoublePixels(m_window->Document().IndexMap()) << " keeps "
                << KeepsRules(m_window->Document().IndexMap(), PixelRulesOf(*m_window->Document().PixelKind()),
                              m_window->Document().PixelAttributes(*m_window->Document().PixelKind()));
            const TSnapshot after = Snapshot(m_window);
            if (reach && after.map.Width() == before.map.Width() && after.map.Height() == before.map.Height()) {
                // Widens the reach to whole cells. Columns 10 to 20 become a left edge of 8 and a
                // width of (2 - 1 + 1) * 8 = 16, so 8 to 23. A QRect made from two points includes
                // both, so right() and bottom() need no correction.
                const QRect cells(reach->left() / 8 * 8, reach->top() / 8 * 8, (reach->right() / 8 - reach->left() / 8 + 1) * 8,
                                  (reach->bottom() / 8 - reach->top() / 8 + 1) * 8);
                for (int y = 0; y < after.map.Height(); ++y)
                    for (int x = 0; x < after.map.Width(); ++x)
                        if (!cells.contains(x, y)) {
                            ASSERT_EQ(after.map.Value(x, y), before.map.Value(x, y)) << x << "," << y;
                        }
            }
            // Decides whether the step left something to undo. A higher count means a new or
            // redone step. An equal count with a changed picture means a full history, where the
            // new step pushed out the oldest. After an undo the count is lower and the check is
            // skipped.
            if (m_window->Document().UndoCount() > steps || (m_window->Document().UndoCount() == steps && steps > 0 &&
                                                             !(after == before))) {
                Trigger("UndoBtn");
                ASSERT_TRUE(Snapshot(m_window) == before) << "undo gives the picture before the step";
                // Besides being checked itself, the redo puts the picture back, so the sequence
                // goes on from where the step left it.
                Trigger("RedoBtn");
                ASSERT_TRUE(Snapshot(m_window) == after) << "redo gives it back";
            }
        }
    }
}

}  // namespace
}  // namespace velkar
