/*
 * Paints two overlays on the picture view: the shape a drawing tool is about to make, and a grid
 * of cells. The preview keeps its points in picture coordinates and converts them at each paint,
 * so it follows the view; the grid takes its spacing from the view's scale.
 */
#include "ui/image/DrawingLayers.h"

#include <QPainter>

#include <cmath>

namespace velkar {

namespace {

// The C64 screen the raster covers, and its cell size.
constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;
constexpr int kCellSize = 8;

}  // namespace

void TDrawingPreviewLayer::Paint(QPainter& painter, const QRect&, const TImageView& view)
{
    const QPoint start = view.PictureToViewport(QPointF(m_start));
    const QPoint end = view.PictureToViewport(QPointF(m_end));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(m_colour);
    painter.setBrush(m_filled ? QBrush(m_colour) : QBrush(Qt::NoBrush));
    // Normalized for dragging up or left. The line takes the raw points, as sorted corners would
    // flip some lines to the other diagonal.
    const QRect shape = QRect(start, end).normalized();
    switch (m_tool) {
    case TDrawingTool::Line: painter.drawLine(start, end); break;
    case TDrawingTool::Square: painter.drawRect(shape); break;
    case TDrawingTool::Ellipse: painter.drawEllipse(shape); break;
    default: break;
    }
    painter.restore();
}

TRasterLayer::TRasterLayer()
{
    SetLocation(QRectF(0, 0, kScreenWidth, kScreenHeight));
}

void TRasterLayer::Paint(QPainter& painter, const QRect& screenRect, const TImageView& view)
{
    const double step = kCellSize * view.Scale();
    if (step <= 0) return;
    const int left = screenRect.left();
    const int top = screenRect.top();
    const int right = screenRect.right() + 1;
    const int bottom = screenRect.bottom() + 1;
    painter.save();
    painter.setPen(QColor(0, 0, 0));
    const long rows = std::lround((bottom - top - 1) / step);
    for (long c = 0; c <= rows; ++c) {
        // Each line is rounded from its own index, so errors do not add up: a step of 2.4 gives 0,
        // 2, 5, 7, 10.
        const int y = top + static_cast<int>(std::lround(c * step));
        painter.drawLine(left, y, right, y);
    }
    const long columns = std::lround((right - left - 1) / step);
    for (long d = 0; d <= columns; ++d) {
        const int x = left + static_cast<int>(std::lround(d * step));
        painter.drawLine(x, top, x, bottom);
    }
    painter.restore();
}

}  // namespace velkar
