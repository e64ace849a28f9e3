/*
 * Lays out the subwindows of a QMdiArea by moving, resizing and raising them directly. Tiling,
 * cascading and lining up icons share one filter, which picks the visible windows by their
 * minimised state in creation order. They measure against the viewport, so positions start at 0,0.
 * Raising on a click is separate: an event filter stays on the area and its windows.
 */
#include "app/MdiArrangement.h"

#include "ui/WindowPlacement.h"

#include <QChildEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

namespace velkar {
namespace {

QList<QMdiSubWindow*> ShownWindows(QMdiArea& area, bool minimised)
{
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : area.subWindowList(QMdiArea::CreationOrder))
        if (window->isVisible() && window->isMinimized() == minimised) windows.append(window);
    return windows;
}

void Tile(QMdiArea& area, bool stacked)
{
    const QList<QMdiSubWindow*> windows = ShownWindows(area, false);
    if (windows.isEmpty()) return;
    const QRect space = area.viewport()->rect();
    const int count = static_cast<int>(windows.size());
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow* window = windows[i];
        if (window->isMaximized()) window->showNormal();
        if (stacked) {
            // Both edges come from the same division, so neighbours meet without a gap and the
            // last window ends at the area's edge. With a height of 100 and three windows the tops
            // are 0, 33 and 66, and the heights 33, 33 and 34.
            const int top = space.height() * i / count;
            window->setGeometry(0, top, space.width(), space.height() * (i + 1) / count - top);
        } else {
            const int left = space.width() * i / count;
            window->setGeometry(left, 0, space.width() * (i + 1) / count - left, space.height());
        }
    }
}

}  // namespace

void ArrangeHorizontally(QMdiArea& area) { Tile(area, true); }

void Cascade(QMdiArea& area)
{
    const QRect space = area.viewport()->rect();
    QList<QMdiSubWindow*> windows = ShownWindows(area, false);
    // A minimised or hidden active window is not in the list; removeOne then returns false and
    // nothing is appended.
    if (QMdiSubWindow* active = area.currentSubWindow(); windows.removeOne(active)) windows.append(active);
    QPoint next(0, 0);
    for (QMdiSubWindow* window : windows) {
        if (window->isMaximized()) window->showNormal();
        const int step = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
        QRect place = KeptInside(QRect(next, window->size()), space);
        // A corner that KeptInside had to move means the window did not fit at this step, so it is
        // placed again from 0,0 and the steps count on from there.
        if (place.topLeft() != next) {
            next = QPoint(0, 0);
            place = KeptInside(QRect(next, window->size()), space);
        }
        window->setGeometry(place);
        window->raise();
        next += QPoint(step, step);
    }
}

void ArrangeVertically(QMdiArea& area) { Tile(area, false); }

void IconizeAll(QMdiArea& area)
{
    for (QMdiSubWindow* window : area.subWindowList()) window->showMinimized();
    // The icons can only be lined up once the windows are minimised, because ArrangeIcons picks
    // them by that state.
    ArrangeIcons(area);
}

namespace {

// Watches the area's viewport for new windows and each window for a press on its own title bar or
// frame (a press inside reaches the window's contents, which take the focus and so activate it).
class TRaiseOnClick : public QObject {
public:
    explicit TRaiseOnClick(QMdiArea& area) : QObject(&area)
    {
        area.viewport()->installEventFilter(this);
        for (QMdiSubWindow* window : area.subWindowList()) window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A window made inside the viewport is not a window yet when it is added: it counts once
        // it is polished.
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished) {
            if (auto* window = qobject_cast<QMdiSubWindow*>(static_cast<QChildEvent*>(event)->child()))
                window->installEventFilter(this);
        } else if (event->type() == QEvent::MouseButtonPress) {
            if (auto* window = qobject_cast<QMdiSubWindow*>(watched)) window->raise();
        }
        // The event is only watched, so the press still reaches the window and can start a move or
        // resize.
        return false;
    }
};

}  // namespace

void RaiseWindowsOnClick(QMdiArea& area)
{
    // The area is the filter's parent and deletes it, so no pointer is kept.
    new TRaiseOnClick(area);
}

void ArrangeIcons(QMdiArea& area)
{
    int left = 0;
    const int bottom = area.viewport()->height();
    for (QMdiSubWindow* window : ShownWindows(area, true)) {
        const QSize size = window->size();
        window->move(left, bottom - size.height());
        left += size.width();
    }
}

}  // namespace velkar
