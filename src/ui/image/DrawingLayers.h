#pragma once

#include "convert/DrawingTools.h"
#include "ui/image/TImageView.h"

#include <QColor>
#include <QPoint>

namespace velkar {

// The shape a two-click tool would draw, from its first click to the mouse, over the whole
// picture; it takes no mouse events and is gone after the second click.
class TDrawingPreviewLayer : public TViewLayer {
public:
    TDrawingPreviewLayer(TDrawingTool tool, QPoint start) : m_tool(tool), m_start(start) {}
    void Paint(QPainter& painter, const QRect& screenRect, const TImageView& view) override;

    TDrawingTool Tool() const { return m_tool; }
    QPoint Start() const { return m_start; }
    void SetEnd(QPoint end) { m_end = end; }
    void SetColour(const QColor& colour) { m_colour = colour; }
    void SetFilled(bool filled) { m_filled = filled; }

private:
    TDrawingTool m_tool;
    QPoint m_start;
    QPoint m_end;
    QColor m_colour = Qt::black;
    bool m_filled = false;
};

// Black lines on the borders of the 8 x 8 cells of a 320 x 200 picture, at any zoom.
class TRasterLayer : public TViewLayer {
public:
    TRasterLayer();
    void Paint(QPainter& painter, const QRect& screenRect, const TImageView& view) override;
};

}  // namespace velkar
