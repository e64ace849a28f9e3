/*
 * Builds a monitor out of eight child boxes around a picture view, with a status bar underneath.
 * The constructor fixes the stacking order, and resizeEvent then gives every child its place from
 * one layout computed for the current size. SizeForView goes the other way, from a wanted view
 * size to the widget size. Both ask the status bar for its height at a given width, because its
 * panels may wrap onto more lines.
 */
#include "ui/image/TMonitorWidget.h"

#include "ui/image/TImageView.h"
#include "ui/image/TStatusPanels.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace velkar {
namespace {

// The four edges grow with the window and are scaled to fit; the corners keep their own pixel
// size.
bool IsStretched(TMonitorPiece piece)
{
    return piece == TMonitorPiece::TopCenter || piece == TMonitorPiece::Left || piece == TMonitorPiece::Right ||
           piece == TMonitorPiece::BottomCenter;
}

// What the frame adds around the view, used by SizeForView. The sum has to agree with
// LayoutMonitorFrame, or the view would not come out at the size asked for.
constexpr int kBottomHeight = 54;
constexpr int kTopHeight = 37;
constexpr int kSidesWidth = 64;

}  // namespace

TMonitorPieceBox::TMonitorPieceBox(TMonitorPiece piece, QWidget* parent) : QWidget(parent), m_piece(piece)
{
    // Qt does not clear the background under this attribute, so paintEvent has to cover the whole
    // box itself; both of its branches fill rect().
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TMonitorPieceBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QImage& image = MonitorPieceImage(m_piece);
    if (IsStretched(m_piece)) {
        painter.drawImage(rect(), image);
    } else {
        // A corner box may be larger than its image. The rest takes the colour of the middle pixel
        // in the image's bottom row, so the corner seems to run on.
        painter.fillRect(rect(), image.pixelColor(image.width() / 2, image.height() - 1));
        painter.drawImage(QPoint(0, 0), image);
    }
}

void TMonitorPieceBox::mousePressEvent(QMouseEvent* event)
{
    // Other buttons do nothing, and since the base handler is not called, those presses are not
    // passed on to the parent either.
    if (event->button() == Qt::LeftButton) emit Clicked();
}

TMonitorWidget::TMonitorWidget(TImageView* view, TStatusPanels* statusBar, QWidget* parent)
    : QWidget(parent), m_view(view), m_statusBar(statusBar)
{
    // Painted in stacking order: the right edge runs under the bottom pieces.
    for (TMonitorPiece piece : {TMonitorPiece::Right, TMonitorPiece::Left, TMonitorPiece::TopCenter,
                                TMonitorPiece::TopLeft, TMonitorPiece::TopRight, TMonitorPiece::BottomCenter,
                                TMonitorPiece::BottomLeft, TMonitorPiece::BottomRight})
        m_pieces[static_cast<std::size_t>(piece)] = new TMonitorPieceBox(piece, this);
    Piece(TMonitorPiece::BottomRight)->setToolTip("Switch off");
    m_view->setParent(this);
    m_statusBar->setParent(this);
    // The view and the bar are children added after the pieces; raising the bar keeps it above the
    // view and the edges that run beneath it.
    m_statusBar->raise();
    setAutoFillBackground(true);
    QPalette colours = palette();
    // The background shows wherever no child lies, so it takes its colour from a pixel of the
    // bottom edge to blend in with the frame.
    colours.setColor(QPalette::Window, MonitorPieceImage(TMonitorPiece::BottomCenter).pixelColor(2, 30));
    setPalette(colours);
}

QSize TMonitorWidget::SizeForView(const QSize& viewSize) const
{
    // The width comes first because the bar's height depends on it. A 320 x 200 view gives 320 +
    // 64 = 384 wide and 200 + 37 + 54 = 291 high, plus the bar's height at 384.
    const int width = viewSize.width() + kSidesWidth;
    return QSize(width, viewSize.height() + kTopHeight + kBottomHeight + m_statusBar->HeightForWidth(width));
}

void TMonitorWidget::resizeEvent(QResizeEvent*)
{
    const TMonitorLayout layout = LayoutMonitorFrame(width(), height(), m_statusBar->HeightForWidth(width()));
    m_view->setGeometry(layout.view);
    Piece(TMonitorPiece::TopLeft)->setGeometry(layout.topLeft);
    Piece(TMonitorPiece::TopCenter)->setGeometry(layout.topCenter);
    Piece(TMonitorPiece::TopRight)->setGeometry(layout.topRight);
    // The side edges reach down to the bottom pieces, so no gap shows beside the picture.
    Piece(TMonitorPiece::Left)->setGeometry(layout.left.adjusted(0, 0, 0, layout.bottomCenter.top() - layout.left.bottom() - 1));
    // The right edge runs on under the bottom pieces, but not into the gap above the status bar.
    QRect right = layout.right;
    // QRect::bottom() is the last row inside the rectangle, so equal values end on the same row.
    // The minimum can only shorten the edge, never lengthen it.
    right.setBottom(std::min(right.bottom(), layout.bottomCenter.bottom()));
    Piece(TMonitorPiece::Right)->setGeometry(right);
    Piece(TMonitorPiece::BottomLeft)->setGeometry(layout.bottomLeft);
    Piece(TMonitorPiece::BottomCenter)->setGeometry(layout.bottomCenter);
    Piece(TMonitorPiece::BottomRight)->setGeometry(layout.bottomRight);
    m_statusBar->setGeometry(layout.statusBar);
}

}  // namespace velkar
