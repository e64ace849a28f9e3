#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include <optional>

class QMdiSubWindow;
class QWidget;

namespace velkar {

// The window moved, and shrunk only where it is larger than the area, so that it lies wholly
// inside the area.
QRect KeptInside(const QRect& window, const QRect& area);

// The part of the desktop a top-level window at this place can be seen in: the available
// geometry of the screen under its centre, else of the primary screen.
QRect VisibleScreenArea(const QRect& window);

// The area a child window of an MDI area is seen in, in its own coordinates: the area's viewport.
// Empty when the window is not in an MDI area.
QRect VisibleMdiArea(const QMdiSubWindow& window);

// Where a new child window goes so that it does not hide one already there: every picture window
// opens at the one place stored for them all, so a window whose top left corner is taken moves
// down and right by step until it is clear of the others.
QPoint ClearOfWindowsAt(QPoint wanted, const QList<QPoint>& taken, int step);

// The top left corners of the area's shown, non-minimised child windows other than window.
QList<QPoint> OtherWindowPlaces(const QMdiSubWindow& window);

// Where a child window restored from the settings may lie: the viewport, grown to the bottom right
// corner of the screen it is on. A frame about to be maximised has not its full size yet when its
// first windows are shown, and a place the user chose inside the maximised frame must survive that.
QRect MdiAreaReach(const QMdiSubWindow& window);


// Keeps a child window of an MDI area wholly in sight while the area is still growing to its final
// size: a frame shown maximised gets that size from the window manager only after its first windows
// are shown. The window is fitted into the area as it is now (moved in, shrunk only where larger)
// and goes back towards the place and size it was meant to have as the area grows, until someone
// else sizes it (the user, an arrangement); a move by someone else keeps the size at the new place.
class TAreaFitting : public QObject {
public:
    explicit TAreaFitting(QMdiSubWindow& window);

    // The place and size the window is meant to have; fits the window into its area at once.
    void Want(const QRect& geometry);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Fit();

    QMdiSubWindow& m_window;
    std::optional<QRect> m_wanted;
    QPointer<QWidget> m_viewport;
    bool m_placing = false;
};

}  // namespace velkar
