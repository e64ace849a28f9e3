#pragma once

#include <QRect>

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

// Where a child window restored from the settings may lie: the viewport, grown to the bottom right
// corner of the screen it is on. A frame about to be maximised has not its full size yet when its
// first windows are shown, and a place the user chose inside the maximised frame must survive that.
QRect MdiAreaReach(const QMdiSubWindow& window);

// Moves the window into its MDI area (shrinking it only where it is larger than the area); a
// maximised or minimised window, or one outside any area, is left as it is.
void KeepInsideMdiArea(QMdiSubWindow& window);

}  // namespace velkar
