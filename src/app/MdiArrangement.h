#pragma once

class QMdiArea;

namespace velkar {

// The window arrangements the MDI area lacks. "Horizontally": the windows one above the other,
// each as wide as the area; "vertically": side by side, each as high as the area. Minimised windows
// are left where they are.
void ArrangeHorizontally(QMdiArea& area);
// "Cascade": the windows one below and right of the other, a title bar's height apart, each in its
// own size (shrunk only where the area is smaller), starting again at the top left corner where
// the next window would leave the area. The active window comes last, on top of the others.
void Cascade(QMdiArea& area);
void ArrangeVertically(QMdiArea& area);
void IconizeAll(QMdiArea& area);
// Lines the minimised windows up along the bottom of the area, from the left.
void ArrangeIcons(QMdiArea& area);
// From now on a click on a window's title bar or frame brings it to the top, also when it is the
// active window already (the area itself raises a window only as it becomes active).
void RaiseWindowsOnClick(QMdiArea& area);

}  // namespace velkar
