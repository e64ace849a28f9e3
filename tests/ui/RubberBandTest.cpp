/*
 * Checks how a pointer position becomes a grip, a set of edges, and how dragging that grip moves
 * the rectangle when all four edges are set and resizes it otherwise.
 */
#include "ui/image/RubberBand.h"

#include <gtest/gtest.h>

namespace velkar {
namespace {

TEST(RubberBand, GripsByEdgeCornerOrInside)
{
    const QRectF rect(10, 10, 64, 64);
    EXPECT_TRUE(GripAt(rect, QPointF(40, 40), 4).IsMove());
    const TRubberGrip left = GripAt(rect, QPointF(11, 40), 4);
    EXPECT_TRUE(left.left && !left.top && !left.right && !left.bottom);
    // The right and bottom edges lie at 10 + 64 = 74, so 73 is within 4 of both.
    const TRubberGrip corner = GripAt(rect, QPointF(73, 73), 4);
    EXPECT_TRUE(corner.right && corner.bottom && !corner.left && !corner.top);
    EXPECT_TRUE(GripAt(rect, QPointF(100, 100), 4).IsNone());
}

TEST(RubberBand, DragsMoveAndResize)
{
    const QRectF rect(10, 10, 64, 64);
    EXPECT_EQ(DragRubberBand(rect, {true, true, true, true}, QPointF(5, -3), false), QRectF(15, 7, 64, 64));
    EXPECT_EQ(DragRubberBand(rect, {false, false, true, false}, QPointF(6, 0), false), QRectF(10, 10, 70, 64));
    // A right edge dragged past the left one stops one pixel after it.
    EXPECT_EQ(DragRubberBand(rect, {false, false, true, false}, QPointF(-100, 0), false).width(), 1.0);
}

TEST(RubberBand, CtrlKeepsTheCentre)
{
    const QRectF rect(10, 10, 64, 64);  // centre (42, 42)
    // The opposite edge mirrors the drag: 64 + 2 * 6 = 76.
    const QRectF wider = DragRubberBand(rect, {false, false, true, false}, QPointF(6, 0), true);
    EXPECT_EQ(wider.center(), rect.center());
    EXPECT_EQ(wider.width(), 76.0);
    EXPECT_EQ(wider.height(), 64.0);
    // Half sizes would be 32 - 100, so they stop at 2 and the corner at 42 - 2 = 40.
    const QRectF tiny = DragRubberBand(rect, {true, true, false, false}, QPointF(100, 100), true);
    EXPECT_EQ(tiny, QRectF(40, 40, 4, 4));  // half sizes at least 2
}

}  // namespace
}  // namespace velkar
