/*
 * Finds which edges of a rectangle a point takes hold of, and works out the rectangle after those
 * edges are dragged. Nothing is remembered between calls, so the caller keeps the rectangle as it
 * was at the press and passes the whole drag since then.
 */
#include "ui/image/RubberBand.h"

#include <algorithm>
#include <cmath>

namespace velkar {
namespace {

constexpr double kMinHalfSize = 2.0;
constexpr double kMinSize = 1.0;

}  // namespace

TRubberGrip GripAt(const QRectF& rect, const QPointF& point, double margin)
{
    if (!rect.adjusted(-margin, -margin, margin, margin).contains(point)) return {};
    TRubberGrip grip;
    grip.left = std::abs(point.x() - rect.left()) <= margin;
    // Left wins over right and top over bottom, so a rectangle narrower than the margin does not
    // give both opposite edges.
    grip.right = !grip.left && std::abs(point.x() - rect.right()) <= margin;
    grip.top = std::abs(point.y() - rect.top()) <= margin;
    grip.bottom = !grip.top && std::abs(point.y() - rect.bottom()) <= margin;
    if (grip.IsNone()) return TRubberGrip{true, true, true, true};
    return grip;
}

QRectF DragRubberBand(const QRectF& start, TRubberGrip grip, const QPointF& delta, bool keepCentre)
{
    if (grip.IsMove()) return start.translated(delta);
    if (keepCentre) {
        const QPointF centre = start.center();
        double halfWidth = start.width() / 2;
        double halfHeight = start.height() / 2;
        // The half size is the distance from the centre to the dragged edge: 10..30 with its right
        // edge dragged by 5 has centre 20 and half width 15, giving 5..35.
        if (grip.left) halfWidth = std::max(kMinHalfSize, centre.x() - (start.left() + delta.x()));
        if (grip.right) halfWidth = std::max(kMinHalfSize, start.right() + delta.x() - centre.x());
        if (grip.top) halfHeight = std::max(kMinHalfSize, centre.y() - (start.top() + delta.y()));
        if (grip.bottom) halfHeight = std::max(kMinHalfSize, start.bottom() + delta.y() - centre.y());
        return QRectF(centre.x() - halfWidth, centre.y() - halfHeight, 2 * halfWidth, 2 * halfHeight);
    }
    double left = start.left(), top = start.top(), right = start.right(), bottom = start.bottom();
    // The moved edge stops kMinSize short of the fixed one: left 0, right 10 and a drag of 50 give
    // left 9.
    if (grip.left) left = std::min(left + delta.x(), right - kMinSize);
    if (grip.right) right = std::max(right + delta.x(), left + kMinSize);
    if (grip.top) top = std::min(top + delta.y(), bottom - kMinSize);
    if (grip.bottom) bottom = std::max(bottom + delta.y(), top + kMinSize);
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

}  // namespace velkar
