/*
 * Computes where windows may lie and keeps them there. KeptInside does the fitting for any area,
 * and the other functions supply areas in screen or viewport coordinates. TAreaFitting remembers a
 * wanted geometry and fits it again whenever the viewport is resized, so the window grows back
 * with its area.
 */
#include "ui/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopedValueRollback>
#include <QScreen>

#include <algorithm>

namespace velkar {

// A 500 x 400 window at 900,700 in a 1024 x 768 area at 0,0 moves to 524,368. An empty area means
// no limit is known and leaves the window unchanged.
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

// With 10,10 and 30,30 taken and a step of 20, a window wanted at 10,10 ends at 50,50.
QPoint ClearOfWindowsAt(QPoint wanted, const QList<QPoint>& taken, int step)
{
    // Each step leaves one taken corner behind, so as many steps as corners always suffice.
    for (qsizetype tries = 0; tries < taken.size() && taken.contains(wanted); ++tries) wanted += QPoint(step, step);
    return wanted;
}

QList<QPoint> OtherWindowPlaces(const QMdiSubWindow& window)
{
    QList<QPoint> places;
    const QMdiArea* area = window.mdiArea();
    if (area == nullptr) return places;
    for (const QMdiSubWindow* other : area->subWindowList())
        if (other != &window && other->isVisible() && !other->isMinimized()) places << other->pos();
    return places;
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

TAreaFitting::TAreaFitting(QMdiSubWindow& window) : QObject(&window), m_window(window)
{
    window.installEventFilter(this);
}

void TAreaFitting::Want(const QRect& geometry)
{
    m_wanted = geometry;
    QWidget* viewport = m_window.mdiArea() != nullptr ? m_window.mdiArea()->viewport() : nullptr;
    // The window may have changed its area since the last call, so the filter moves to the new
    // viewport.
    if (viewport != m_viewport) {
        if (m_viewport) m_viewport->removeEventFilter(this);
        m_viewport = viewport;
        if (m_viewport) m_viewport->installEventFilter(this);
    }
    Fit();
}

void TAreaFitting::Fit()
{
    if (!m_wanted || m_window.isMaximized() || m_window.isMinimized()) return;
    const QRect area = VisibleMdiArea(m_window);
    if (area.isEmpty()) return;
    // The size is raised to the window's minimum hint, but never beyond the area.
    const QSize size = m_wanted->size().boundedTo(area.size()).expandedTo(m_window.minimumSizeHint().boundedTo(area.size()));
    const QRect inside = KeptInside(QRect(m_wanted->topLeft(), size), area);
    if (inside == m_window.geometry()) return;
    // Marks the move and resize events of setGeometry as the form's own; otherwise eventFilter
    // would take the fitted geometry for a user's choice and lose the wanted one.
    const QScopedValueRollback placing(m_placing, true);
    m_window.setGeometry(inside);
}

bool TAreaFitting::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_viewport && event->type() == QEvent::Resize) {
        Fit();
    } else if (watched == &m_window && !m_placing && m_wanted && m_window.isVisible()) {
        // Someone else's resize ends the fitting until Want is called again, since Fit does
        // nothing without a wanted geometry.
        if (event->type() == QEvent::Resize) m_wanted.reset();
        if (event->type() == QEvent::Move) m_wanted->moveTopLeft(m_window.pos());
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace velkar
