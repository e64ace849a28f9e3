#pragma once

#include <QImage>
#include <QRect>

namespace velkar {

// The eight pieces of the C64 monitor drawn around a picture, and the switched-off screen.
enum class TMonitorPiece { TopLeft, TopCenter, TopRight, Left, Right, BottomLeft, BottomCenter, BottomRight, Screen };

// The size each piece is drawn at; the four edges (TopCenter, Left, Right, BottomCenter) are
// stretched to their place, the corners drawn unscaled.
QSize MonitorPieceSize(TMonitorPiece piece);
// The artwork of a piece (painted once, then shared).
const QImage& MonitorPieceImage(TMonitorPiece piece);

// Where everything of a picture window goes, for a window of clientWidth x clientHeight with a
// status bar of statusBarHeight: the view inside the frame, the eight pieces and the status bar.
// The right edge runs 100 pixels further down than the left one, under the bottom pieces, which
// are drawn over it.
struct TMonitorLayout {
    QRect view;
    QRect topLeft, topCenter, topRight;
    QRect left, right;
    QRect bottomLeft, bottomCenter, bottomRight;
    QRect statusBar;
};

TMonitorLayout LayoutMonitorFrame(int clientWidth, int clientHeight, int statusBarHeight);

}  // namespace velkar
