/*
 * Shows a pixmap in one of two modes. Unfitted, QLabel sizes and paints it; fitted, paintEvent
 * draws it scaled into the rectangle from PictureRect. The label's pixmap stays unscaled, so
 * switching modes loses no detail.
 */
#include "ui/browser/TPreviewImage.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace velkar {

TPreviewImage::TPreviewImage(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TPreviewImage::SetFitToPane(bool fit)
{
    m_fitToPane = fit;
    setAlignment(fit ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
    // The size hints depend on the mode, so the layout must ask for them again; update() alone
    // would only repaint.
    updateGeometry();
    update();
}

QRect TPreviewImage::PictureRect() const
{
    const QPixmap shown = pixmap();
    if (shown.isNull()) return {};
    if (!m_fitToPane) return QRect(contentsRect().topLeft(), shown.size());
    const QRect room = contentsRect();
    // The tighter side decides: 320 x 200 in a 400 x 400 pane gives min(1.25, 2), so 400 x 250,
    // placed 75 down.
    const double scale = std::min(static_cast<double>(room.width()) / shown.width(),
                                  static_cast<double>(room.height()) / shown.height());
    // At least one pixel each way: 1000 x 2 scaled by 0.1 would otherwise round to height 0.
    const QSize size(std::max(1, static_cast<int>(std::lround(shown.width() * scale))),
                     std::max(1, static_cast<int>(std::lround(shown.height() * scale))));
    const QPoint offset((room.width() - size.width()) / 2, (room.height() - size.height()) / 2);
    return QRect(room.topLeft() + offset, size);
}

QSize TPreviewImage::sizeHint() const
{
    return m_fitToPane ? QSize(0, 0) : QLabel::sizeHint();
}

QSize TPreviewImage::minimumSizeHint() const
{
    return m_fitToPane ? QSize(0, 0) : QLabel::minimumSizeHint();
}

void TPreviewImage::paintEvent(QPaintEvent* event)
{
    if (!m_fitToPane || pixmap().isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    const QPixmap shown = pixmap();
    const QRect target = PictureRect();
    QPainter painter(this);
    // Shrunk, the picture is smoothed as a thumbnail is; enlarged, its pixels stay sharp.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, target.width() < shown.width());
    painter.drawPixmap(target, shown);
}

}  // namespace velkar
