/*
 * Lays a movable frame over a picture view and waits in a nested event loop until the user
 * confirms it or Cancel is called. The constructor adds the frame as a layer and filters the
 * viewport's mouse events; the destructor undoes both. Presses and moves change the layer's
 * rectangle, which Run reads once the loop has ended. The view must outlive this object, which
 * keeps a reference to it.
 */
#include "ui/image/TSelectionFrame.h"

#include "ui/image/RubberBand.h"
#include "ui/image/TImageView.h"

#include <QEventLoop>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace velkar {
namespace {

// Divided by the view's scale before use, so the grips stay equally easy to hit at any zoom.
constexpr double kGripMargin = 4;

// A dashed frame around the area that will be saved.
class TSelectionLayer : public TViewLayer {
public:
    void Paint(QPainter& painter, const QRect& screenRect, const TImageView&) override
    {
        painter.save();
        // Solid white below black dashes keeps the frame visible on dark and bright pictures
        // alike.
        painter.setPen(QPen(Qt::white, 1, Qt::SolidLine));
        // A one-pixel pen draws the right and bottom lines just outside the given size, so the
        // rectangle is made one smaller to stay within screenRect.
        painter.drawRect(screenRect.adjusted(0, 0, -1, -1));
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.drawRect(screenRect.adjusted(0, 0, -1, -1));
        painter.restore();
    }
};

}  // namespace

TSelectionFrame::TSelectionFrame(TImageView& view, const QRect& start) : m_view(view)
{
    auto layer = std::make_unique<TSelectionLayer>();
    layer->SetLocation(QRectF(start));
    // The view takes over the layer; m_layer is a plain pointer for moving it and for removing it
    // in the destructor.
    m_layer = m_view.AddLayer(std::move(layer));
    m_view.viewport()->installEventFilter(this);
    m_view.setToolTip(kHint);
    m_view.setStatusTip(kHint);
}

TSelectionFrame::~TSelectionFrame()
{
    m_view.viewport()->removeEventFilter(this);
    m_view.setToolTip(QString());
    m_view.setStatusTip(QString());
    m_view.RemoveLayer(m_layer);
}

std::optional<QRect> TSelectionFrame::Run()
{
    QEventLoop loop;
    // Set only while the loop runs, so that Finish can end it from the event filter or from
    // Cancel. The loop lives on the stack, so the pointer must be cleared afterwards.
    m_loop = &loop;
    loop.exec();
    m_loop = nullptr;
    if (!m_confirmed) return std::nullopt;
    const QRectF area = m_layer->Location();
    // The edges are rounded, not the size. A QRect built from two points includes both, so one is
    // taken off: edges 10 and 330 would give 321 columns, and the adjustment makes it 10 to 329,
    // which is 320.
    return QRect(QPoint(static_cast<int>(std::lround(area.left())), static_cast<int>(std::lround(area.top()))),
                 QPoint(static_cast<int>(std::lround(area.right())), static_cast<int>(std::lround(area.bottom()))))
        .adjusted(0, 0, -1, -1);
}

void TSelectionFrame::Cancel()
{
    Finish(false);
}

void TSelectionFrame::Finish(bool confirmed)
{
    m_confirmed = confirmed;
    if (m_loop != nullptr) m_loop->quit();
}

bool TSelectionFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_view.viewport()) return QObject::eventFilter(watched, event);
    const auto type = event->type();
    // Other events, painting among them, go on to the view as usual.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QObject::eventFilter(watched, event);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPointF point = m_view.ViewportToPicture(mouse->position().toPoint());
    // In picture pixels, like point: at a scale of 2 the margin of 4 becomes 2.
    const double margin = kGripMargin / m_view.Scale();
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::RightButton) {
        Finish(true);
    } else if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton &&
               !GripAt(m_layer->Location(), point, margin).IsNone()) {
        m_dragging = true;
        m_dragStart = point;
        m_dragStartLocation = m_layer->Location();
    } else if (type == QEvent::MouseMove && m_dragging) {
        // Grip and offset are both worked out from the start of the drag, not from the last move.
        // The grip therefore cannot change while the frame moves under the mouse, and rounding
        // does not build up.
        const TRubberGrip grip = GripAt(m_dragStartLocation, m_dragStart, margin);
        m_layer->SetLocation(DragRubberBand(m_dragStartLocation, grip, point - m_dragStart,
                                            mouse->modifiers().testFlag(Qt::ControlModifier)));
        m_view.viewport()->update();
    } else if (type == QEvent::MouseButtonRelease) {
        m_dragging = false;
    }
    return true;  // the picture's own mouse handling rests meanwhile
}

}  // namespace velkar
