#pragma once

#include <QPointF>
#include <QRectF>

namespace velkar {

// Which edges of a rectangle a drag moves; all four: the whole rectangle.
struct TRubberGrip {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
    bool IsMove() const { return left && top && right && bottom; }
    bool IsNone() const { return !left && !top && !right && !bottom; }
};

// The grip under a point: an edge or corner within margin pixels of it, else the inside (move),
// else none.
TRubberGrip GripAt(const QRectF& rect, const QPointF& point, double margin);

// The rectangle after dragging its grip by delta. With keepCentre (Ctrl held, not a move) the
// rectangle keeps its centre: the dragged edge sets the half width or height, each at least 2.
QRectF DragRubberBand(const QRectF& start, TRubberGrip grip, const QPointF& delta, bool keepCentre);

}  // namespace velkar
