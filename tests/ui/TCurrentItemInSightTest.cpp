/*
 * Checks that a tree view keeps its current item visible while siblings are inserted above it, and
 * that a turn of the wheel ends this. The fixture builds a model with one child under a top item,
 * and each test makes that child current, calls Follow and inserts rows in batches of 40. One test
 * starts following before the tree is shown, the other after.
 */
#include "ui/TCurrentItemInSight.h"

#include <QStandardItemModel>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace velkar {
namespace {

// A folder tree as it loads: one folder under the top item, its siblings still to come.
class TCurrentItemInSightTest : public ::testing::Test {
protected:
    TCurrentItemInSightTest()
    {
        m_model.appendRow(new QStandardItem("top"));
        m_top = m_model.item(0);
        m_top->appendRow(new QStandardItem("chosen"));
        m_tree.setModel(&m_model);
        m_tree.resize(200, 150);
        m_sight = new TCurrentItemInSight(m_tree);
    }

    // The folders that sort before the chosen one arrive.
    void RowsArriveAbove(int count)
    {
        for (int i = 0; i < count; ++i) m_top->insertRow(0, new QStandardItem("sibling"));
        // Lets the view handle what the insertions left pending before a test looks at it.
        QCoreApplication::processEvents();
    }

    bool ChosenInSight() const
    {
        const QRect row = m_tree.visualRect(m_tree.currentIndex());
        // An item under a collapsed parent has an empty rectangle; a row cut off at the edge still
        // counts while its centre shows.
        return !row.isEmpty() && m_tree.viewport()->rect().contains(row.center());
    }

    // Declared before the tree, so it is destroyed after the view that uses it.
    QStandardItemModel m_model;
    QStandardItem* m_top = nullptr;
    QTreeView m_tree;
    TCurrentItemInSight* m_sight = nullptr;
};

TEST_F(TCurrentItemInSightTest, ChosenBeforeShowingAndFollowedWhileRowsArrive)
{
    // Row 0 is the chosen item only until siblings arrive; the view's current index then moves
    // with it, to row 40 after the first batch.
    m_tree.setCurrentIndex(m_top->child(0)->index());
    m_sight->Follow();  // hidden: nothing to scroll yet
    RowsArriveAbove(40);
    m_tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_tree));
    EXPECT_TRUE(ChosenInSight());
    RowsArriveAbove(40);
    EXPECT_TRUE(ChosenInSight());
}

TEST_F(TCurrentItemInSightTest, TheUsersScrollingEndsTheFollowing)
{
    m_tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_tree));
    m_tree.setCurrentIndex(m_top->child(0)->index());
    m_sight->Follow();
    RowsArriveAbove(40);
    ASSERT_TRUE(ChosenInSight());
    const QPoint middle = m_tree.viewport()->rect().center();
    // An angle delta of 120 is one notch up, away from the chosen row near the bottom.
    QWheelEvent wheel(middle, m_tree.viewport()->mapToGlobal(middle), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(m_tree.viewport(), &wheel);
    // Read after the wheel event: keeping the chosen row in sight below 40 more rows would need a
    // larger value.
    const int scrolled = m_tree.verticalScrollBar()->value();
    RowsArriveAbove(40);
    EXPECT_EQ(m_tree.verticalScrollBar()->value(), scrolled) << "the tree stays where the user put it";
}

}  // namespace
}  // namespace velkar
