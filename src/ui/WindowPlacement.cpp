#include "ui/WindowPlacement.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

#include <algorithm>

namespace velkar {

QRect KeptInside(const QRect& window, const QRect& area)
{
    if (area.isEmpty()) return window;
    const int width = std::min(window.width(), area.width());
    const int height = std::min(window.height(), area.height());
    const int left = std::clamp(window.left(), area.left(), area.left() + area.width() - width);
    const int top = std::clamp(window.top(), area.top(), area.top() + area.height() - height);
    return QRect(left, top, width, height);
}

QRect VisibleScreenArea(const QRect& window)
{
    QScreen* screen = QGuiApplication::screenAt(window.center());
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

QRect VisibleMdiArea(const QMdiSubWindow& window)
{
    const QMdiArea* area = window.mdiArea();
    return area != nullptr ? area->viewport()->rect() : QRect();
}

QRect MdiAreaReach(const QMdiSubWindow& window)
{
    const QMdiArea* area = window.mdiArea();
    if (area == nullptr) return QRect();
    const QWidget* viewport = area->viewport();
    const QRect screen = VisibleScreenArea(QRect(viewport->mapToGlobal(QPoint(0, 0)), viewport->size()));
    const QPoint screenEnd = viewport->mapFromGlobal(screen.bottomRight());
    return viewport->rect().united(QRect(QPoint(0, 0), screenEnd));
}

void KeepInsideMdiArea(QMdiSubWindow& window)
{
    if (window.isMaximized() || window.isMinimized()) return;
    const QRect area = VisibleMdiArea(window);
    if (area.isEmpty()) return;
    const QRect inside = KeptInside(window.geometry(), area);
    if (inside != window.geometry()) window.setGeometry(inside);
}

}  // namespace velkar
