/*
 * Draws a picture at a chosen scale in a scroll area and translates between viewport points and
 * picture coordinates. Painting, layer placement and the mouse signals share one mapping, made of
 * the scale and the origin, and the origin follows from the scroll bars or from centring. A change
 * of picture, scale or viewport size therefore has to refresh the scroll bar ranges before
 * positions are worked out again.
 */
#include "ui/image/TImageView.h"

#include "ui/QtBitmap.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace velkar {
namespace {

// The lower bound stays above zero because ViewportToPicture divides by the scale.
constexpr double kMinScale = 0.01;
constexpr double kMaxScale = 100.0;

}  // namespace

TImageView::TImageView(QWidget* parent) : QAbstractScrollArea(parent)
{
    // Without tracking, Qt reports moves only while a button is held, and PictureMouseMove would
    // stay silent on plain hovering.
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFrameShape(QFrame::NoFrame);
}

void TImageView::SetPicture(const TBitmap32* picture)
{
    // Only the pointer is kept, so the picture must outlive its use here; nullptr leaves a black
    // viewport.
    m_picture = picture;
    PictureChanged();
}

void TImageView::PictureChanged()
{
    UpdateScrollBars();
    viewport()->update();
}

void TImageView::SetScale(double scale)
{
    const double clamped = std::clamp(scale, kMinScale, kMaxScale);
    if (clamped == m_scale) return;
    // Keep the picture point at the centre of the view where it is.
    const QPoint centre = viewport()->rect().center();
    // Taken while m_scale still holds the old value.
    const QPointF anchor = ViewportToPicture(centre);
    m_scale = clamped;
    // The new ranges must come first, as setValue limits to them. Example: 320 pixels wide in a
    // 200 wide view, scrolled to 60, scale 1 to 2: the centre 99 shows point 159, which moves to
    // 258, so the bar goes to 60 + 258 - 99 = 219 and 159 is at 99 again.
    UpdateScrollBars();
    const QPoint moved = PictureToViewport(anchor);
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + moved.x() - centre.x());
    verticalScrollBar()->setValue(verticalScrollBar()->value() + moved.y() - centre.y());
    viewport()->update();
}

QSize TImageView::ScaledPictureSize() const
{
    if (m_picture == nullptr) return QSize(0, 0);
    return QSize(static_cast<int>(std::lround(m_picture->Width() * m_scale)),
                 static_cast<int>(std::lround(m_picture->Height() * m_scale)));
}

QPointF TImageView::Origin() const
{
    const QSize size = ScaledPictureSize();
    const QSize space = viewport()->size();
    // Each axis is decided alone: a width of 320 in a space of 336 starts at 8, while a larger
    // picture starts at minus the scroll value.
    const double x = size.width() < space.width() ? (space.width() - size.width()) / 2 : -horizontalScrollBar()->value();
    const double y = size.height() < space.height() ? (space.height() - size.height()) / 2 : -verticalScrollBar()->value();
    return QPointF(x, y);
}

QPointF TImageView::ViewportToPicture(const QPoint& point) const
{
    const QPointF origin = Origin();
    return QPointF((point.x() - origin.x()) / m_scale, (point.y() - origin.y()) / m_scale);
}

QPoint TImageView::PictureToViewport(const QPointF& point) const
{
    const QPointF origin = Origin();
    return QPoint(static_cast<int>(std::lround(origin.x() + point.x() * m_scale)),
                  static_cast<int>(std::lround(origin.y() + point.y() * m_scale)));
}

QRect TImageView::PictureRectToViewport(const QRectF& rect) const
{
    // QRect's corner form includes its bottom right point; the layer's edge is excluded.
    return QRect(PictureToViewport(rect.topLeft()), PictureToViewport(rect.bottomRight())).adjusted(0, 0, -1, -1);
}

QPoint TImageView::PixelAt(const QPoint& viewportPoint) const
{
    const QPointF point = ViewportToPicture(viewportPoint);
    // Floor, not truncation: -0.5 gives pixel -1, so a point just left of the picture isn't taken
    // for column 0.
    return QPoint(static_cast<int>(std::floor(point.x())), static_cast<int>(std::floor(point.y())));
}

void TImageView::ScrollBy(const QPoint& delta)
{
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - delta.x());
    verticalScrollBar()->setValue(verticalScrollBar()->value() - delta.y());
}

TViewLayer* TImageView::AddLayer(std::unique_ptr<TViewLayer> layer)
{
    m_layers.push_back(std::move(layer));
    viewport()->update();
    // The pointer stays valid until RemoveLayer, since a growing vector moves the owners, not the
    // layers.
    return m_layers.back().get();
}

void TImageView::RemoveLayer(TViewLayer* layer)
{
    // Destroys the layer; a pointer that isn't in the list removes nothing.
    std::erase_if(m_layers, [layer](const std::unique_ptr<TViewLayer>& own) { return own.get() == layer; });
    viewport()->update();
}

TViewLayer* TImageView::LayerAt(const QPoint& viewportPoint) const
{
    // Searched backwards because later layers are painted over earlier ones.
    for (auto it = m_layers.rbegin(); it != m_layers.rend(); ++it)
        if ((*it)->Visible() && PictureRectToViewport((*it)->Location()).contains(viewportPoint)) return it->get();
    return nullptr;
}

void TImageView::UpdateScrollBars()
{
    const QSize size = ScaledPictureSize();
    const QSize space = viewport()->size();
    // A picture that fits gets the range 0 to 0, which pins the value at 0.
    horizontalScrollBar()->setRange(0, std::max(0, size.width() - space.width()));
    verticalScrollBar()->setRange(0, std::max(0, size.height() - space.height()));
    horizontalScrollBar()->setPageStep(space.width());
    verticalScrollBar()->setPageStep(space.height());
}

void TImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    // Around the picture the screen stays dark, as a switched-on monitor shows it.
    painter.fillRect(viewport()->rect(), Qt::black);
    // Without a picture the layers aren't painted either.
    if (m_picture == nullptr || m_picture->Empty()) return;
    const QPointF origin = Origin();
    const QSize size = ScaledPictureSize();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRectF(origin, QSizeF(size)), WrapBitmap(*m_picture));
    for (const auto& layer : m_layers)
        if (layer->Visible()) layer->Paint(painter, PictureRectToViewport(layer->Location()), *this);
}

void TImageView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void TImageView::scrollContentsBy(int, int)
{
    // The distances aren't needed: Origin reads the bars afresh on the repaint.
    viewport()->update();
}

void TImageView::mouseMoveEvent(QMouseEvent* event)
{
    // A move carries the buttons held down; press and release carry the one that changed.
    emit PictureMouseMove(ViewportToPicture(event->position().toPoint()), event->buttons(), event->modifiers());
}

void TImageView::mousePressEvent(QMouseEvent* event)
{
    emit PictureMousePress(ViewportToPicture(event->position().toPoint()), event->button(), event->modifiers());
}

void TImageView::mouseReleaseEvent(QMouseEvent* event)
{
    emit PictureMouseRelease(ViewportToPicture(event->position().toPoint()), event->button(), event->modifiers());
}

bool TImageView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Leave) emit PictureMouseLeave();
    return QAbstractScrollArea::viewportEvent(event);
}

}  // namespace velkar
