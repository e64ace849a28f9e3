#pragma once

#include "core/TBitmap32.h"

#include <QAbstractScrollArea>
#include <QPointF>
#include <QRectF>

#include <memory>
#include <vector>

namespace velkar {

class TImageView;

// Something drawn over the picture: the magnifier, a selection, the raster, a drawing preview.
// Its location is in picture pixels, so it moves and scales with the view.
class TViewLayer {
public:
    virtual ~TViewLayer() = default;
    // screenRect: the location on the viewport.
    virtual void Paint(QPainter& painter, const QRect& screenRect, const TImageView& view) = 0;

    QRectF Location() const { return m_location; }
    void SetLocation(const QRectF& location) { m_location = location; }
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }

private:
    QRectF m_location;
    bool m_visible = true;
};

// A zoomable, scrollable view of a picture with layers over it. The picture is drawn with hard
// pixel edges (C64 pixels must stay sharp) and centred when it is smaller than the view.
class TImageView : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit TImageView(QWidget* parent = nullptr);

    // The picture is not copied: call PictureChanged after it changed or was resized.
    void SetPicture(const TBitmap32* picture);
    void PictureChanged();
    const TBitmap32* Picture() const { return m_picture; }

    double Scale() const { return m_scale; }
    void SetScale(double scale);

    // Picture coordinates (pixels, fractions inside a pixel) of a viewport point, and back.
    QPointF ViewportToPicture(const QPoint& point) const;
    QPoint PictureToViewport(const QPointF& point) const;
    QRect PictureRectToViewport(const QRectF& rect) const;
    // The picture pixel under a viewport point, whether or not it lies inside the picture.
    QPoint PixelAt(const QPoint& viewportPoint) const;

    // Moves the visible part by a viewport distance (panning).
    void ScrollBy(const QPoint& delta);

    // Layers are drawn in the order added; the view owns them.
    TViewLayer* AddLayer(std::unique_ptr<TViewLayer> layer);
    void RemoveLayer(TViewLayer* layer);
    const std::vector<std::unique_ptr<TViewLayer>>& Layers() const { return m_layers; }
    // The topmost visible layer under a viewport point, or nullptr.
    TViewLayer* LayerAt(const QPoint& viewportPoint) const;

signals:
    // Mouse events with the picture coordinates under the mouse.
    void PictureMouseMove(QPointF picturePoint, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void PictureMousePress(QPointF picturePoint, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void PictureMouseRelease(QPointF picturePoint, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    // The mouse went off the picture's viewport.
    void PictureMouseLeave();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    QSize ScaledPictureSize() const;
    // The viewport position of the picture's top left corner.
    QPointF Origin() const;
    void UpdateScrollBars();

    const TBitmap32* m_picture = nullptr;
    double m_scale = 1.0;
    std::vector<std::unique_ptr<TViewLayer>> m_layers;
};

}  // namespace velkar
