/*
 * Checks the functions that lay out the sub-windows of a QMdiArea: stacked, side by side,
 * minimised along the bottom edge, and cascaded. The fixture supplies three equal windows for the
 * first three layouts, while the cascade test builds a new area for each case because its window
 * sizes differ. Expected positions come from the viewport and from the windows' own sizes, not
 * from fixed pixel numbers.
 */
#include "app/MdiArrangement.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

namespace velkar {
namespace {

class TMdiArrangementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_area.resize(600, 400);
        for (int i = 0; i < 3; ++i) {
            auto* window = m_area.addSubWindow(new QWidget);
            window->resize(100, 80);
            m_windows.append(window);
        }
        m_area.show();
    }
    QMdiArea m_area;
    // Borrowed pointers in the order of adding; the area owns the windows. The tests walk this
    // order, so they expect a layout to follow it too.
    QList<QMdiSubWindow*> m_windows;
};

TEST_F(TMdiArrangementTest, HorizontallyStacksFullWidthWindows)
{
    ArrangeHorizontally(m_area);
    const int width = m_area.viewport()->width();
    const int height = m_area.viewport()->height();
    // Running sum of the heights: a gap or an overlap shows at the next window, and the last sum
    // must use up the viewport. With a height of 400, three rows of 133 would make 399 and fail,
    // so the rest of the division has to go somewhere.
    int top = 0;
    for (QMdiSubWindow* window : m_windows) {
        EXPECT_EQ(window->x(), 0);
        EXPECT_EQ(window->width(), width);
        EXPECT_EQ(window->y(), top);
        top += window->height();
    }
    EXPECT_EQ(top, height);
}

TEST_F(TMdiArrangementTest, VerticallyPutsFullHeightWindowsSideBySide)
{
    ArrangeVertically(m_area);
    int left = 0;
    for (QMdiSubWindow* window : m_windows) {
        EXPECT_EQ(window->y(), 0);
        EXPECT_EQ(window->height(), m_area.viewport()->height());
        EXPECT_EQ(window->x(), left);
        left += window->width();
    }
    EXPECT_EQ(left, m_area.viewport()->width());
}

TEST_F(TMdiArrangementTest, IconizeAllMinimisesAndLinesThemUp)
{
    IconizeAll(m_area);
    int left = 0;
    for (QMdiSubWindow* window : m_windows) {
        EXPECT_TRUE(window->isMinimized());
        EXPECT_EQ(window->x(), left);
        EXPECT_EQ(window->y() + window->height(), m_area.viewport()->height());
        left += window->width();
    }
}

// Cascade keeps every window's own size where the area has room, steps down and right, and
// starts again at the corner rather than leave the area.
TEST(MdiCascade, WindowsKeepTheirSizeAndStayInsideTheArea)
{
    struct TCase {
        const char* what;
        QList<QSize> sizes;
        bool secondStepsDown;  // else it starts again at the corner
    };
    // In an area 400 high, a window 150 high has room to step down, but one 395 high has at most 5
    // pixels to spare and must start again at the corner.
    const TCase cases[] = {
        {"small windows", {{200, 150}, {200, 150}, {200, 150}}, true},
        {"pictures as tall as the area allows", {{380, 390}, {400, 395}, {390, 380}, {380, 399}}, false},
        {"a window larger than the area", {{900, 700}, {300, 200}}, true},
    };
    for (const TCase& c : cases) {
        QMdiArea area;
        area.resize(600, 400);
        area.show();
        QList<QMdiSubWindow*> windows;
        for (const QSize& size : c.sizes) {
            auto* window = area.addSubWindow(new QWidget);
            window->setMinimumSize(0, 0);
            window->resize(size);
            window->show();
            windows << window;
        }
        Cascade(area);
        const QRect space = area.viewport()->rect();
        for (qsizetype i = 0; i < windows.size(); ++i) {
            // boundedTo limits width and height separately: 900 x 700 becomes the viewport's size,
            // while 300 x 200 stays as it is.
            const QSize wanted = c.sizes[i].boundedTo(space.size());
            EXPECT_EQ(windows[i]->size(), wanted) << c.what << " " << i;
            EXPECT_TRUE(space.contains(windows[i]->geometry())) << c.what << " " << i;
        }
        EXPECT_EQ(windows[0]->pos(), QPoint(0, 0)) << c.what;
        EXPECT_EQ(windows[1]->y() > 0, c.secondStepsDown) << c.what;
    }
}

}  // namespace
}  // namespace velkar
