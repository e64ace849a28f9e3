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
    QList<QMdiSubWindow*> m_windows;
};

TEST_F(TMdiArrangementTest, HorizontallyStacksFullWidthWindows)
{
    ArrangeHorizontally(m_area);
    const int width = m_area.viewport()->width();
    const int height = m_area.viewport()->height();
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

}  // namespace
}  // namespace velkar
