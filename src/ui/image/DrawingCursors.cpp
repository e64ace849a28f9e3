/*
 * Builds the pointer for a drawing tool by painting a cross hair and a sign of the tool into a 32
 * x 32 pixmap, which becomes a QCursor. CursorPixmap paints the whole figure twice, first wide in
 * white and then thin in black, and PaintSign draws its lines with whatever pen the pass has set.
 */
#include "ui/image/DrawingCursors.h"

#include <QPainter>
#include <QPixmap>

namespace velkar {

namespace {

constexpr int kCursorSize = 32;
constexpr int kHotSpot = 8;    // the cross hair's centre
constexpr int kArm = 6;        // its arms' length
constexpr int kSignLeft = 17;  // the tool's sign fills the lower right quarter
constexpr int kSignTop = 17;
constexpr int kSignSize = 12;

// The tool's sign in the square (kSignLeft, kSignTop) of side kSignSize.
void PaintSign(QPainter& painter, TDrawingTool tool)
{
    const QRect box(kSignLeft, kSignTop, kSignSize, kSignSize);
    switch (tool) {
    case TDrawingTool::Pen:
        painter.drawLine(box.bottomLeft(), box.topRight());
        painter.drawLine(box.bottomLeft(), box.bottomLeft() + QPoint(3, 0));
        break;
    case TDrawingTool::Line: painter.drawLine(box.topLeft(), box.bottomRight()); break;
    case TDrawingTool::Square: painter.drawRect(box.adjusted(0, 2, 0, -2)); break;
    case TDrawingTool::Ellipse: painter.drawEllipse(box.adjusted(0, 2, 0, -2)); break;
    case TDrawingTool::Text:
        painter.drawLine(box.topLeft(), box.topRight());
        painter.drawLine(QPoint(box.center().x(), box.top()), QPoint(box.center().x(), box.bottom()));
        break;
    case TDrawingTool::Fill:
        painter.drawRect(box.adjusted(2, 4, -2, 0));
        painter.drawLine(box.topLeft() + QPoint(2, 4), box.topLeft() + QPoint(6, 0));
        // fillRect takes its own colour and not the pen's, so this block is black in both passes.
        painter.fillRect(box.adjusted(3, 8, -3, -1), Qt::black);
        break;
    case TDrawingTool::Spray:
        // Dots three apart, every second row shifted by one: dx runs 0, 3, 6, 9 for dy 0 and 1, 4,
        // 7, 10 for dy 3.
        for (int dy = 0; dy < kSignSize; dy += 3)
            for (int dx = (dy / 3) % 2; dx < kSignSize; dx += 3) painter.drawPoint(box.left() + dx, box.top() + dy);
        break;
    case TDrawingTool::None: break;
    }
}

QPixmap CursorPixmap(TDrawingTool tool)
{
    QPixmap pixmap(kCursorSize, kCursorSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // Black inside white, so that the pointer shows on dark and on light pictures.
    for (const auto& [colour, width] : {std::pair{QColor(Qt::white), 3}, std::pair{QColor(Qt::black), 1}}) {
        painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::SquareCap));
        // The arms span 2 to 6 and 10 to 14, which leaves a gap around the hot spot at 8.
        painter.drawLine(kHotSpot - kArm, kHotSpot, kHotSpot - 2, kHotSpot);
        painter.drawLine(kHotSpot + 2, kHotSpot, kHotSpot + kArm, kHotSpot);
        painter.drawLine(kHotSpot, kHotSpot - kArm, kHotSpot, kHotSpot - 2);
        painter.drawLine(kHotSpot, kHotSpot + 2, kHotSpot, kHotSpot + kArm);
        PaintSign(painter, tool);
    }
    return pixmap;
}

}  // namespace

QCursor DrawingCursor(TDrawingTool tool)
{
    if (tool == TDrawingTool::None) return QCursor(Qt::ArrowCursor);
    // Without a hot spot given, Qt would take the pixmap's centre.
    return QCursor(CursorPixmap(tool), kHotSpot, kHotSpot);
}

}  // namespace velkar
