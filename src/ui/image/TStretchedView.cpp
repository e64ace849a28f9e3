/*
 * Paints a picture it does not own, scaled into a small view of fixed size. SetPicture and
 * SetFitted only store their value and ask for a repaint; PictureRect works out the target afresh
 * at each paint, so a picture that has changed its size needs no further call than update().
 */
#include "ui/image/TStretchedView.h"

#include "ui/QtBitmap.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace velkar {

TStretchedView::TStretchedView(QWidget* parent) : QWidget(parent)
{
    setFixedSize(kWidth, kHeight);
}

void TStretchedView::SetPicture(const TBitmap32* picture)
{
    m_picture = picture;
    update();
}

void TStretchedView::SetFitted(bool fitted)
{
    m_fitted = fitted;
    update();
}

QRectF TStretchedView::PictureRect() const
{
    // Without a picture there are no proportions to keep, so the whole view is returned.
    if (!m_fitted || m_picture == nullptr || m_picture->Empty()) return QRectF(rect());
    QSizeF size(m_picture->Width(), m_picture->Height());
    // A 200 x 320 picture is limited by the height: it becomes 62.5 x 100 and starts at x = (160 -
    // 62.5) / 2 = 48.75.
    size.scale(QSizeF(rect().size()), Qt::KeepAspectRatio);
    const QPointF corner((width() - size.width()) / 2, (height() - size.height()) / 2);
    return QRectF(corner, size);
}

void TStretchedView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Also forms the bars beside a fitted picture that does not fill the view.
    painter.fillRect(rect(), Qt::black);
    if (m_picture == nullptr || m_picture->Empty()) return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(PictureRect(), WrapBitmap(*m_picture));
}

// The column has no parent yet; the views and the label get theirs when the caller adds it to a
// dialog's layout.
QVBoxLayout* OriginalAndPreviewColumn(TStretchedView* original, TStretchedView* preview)
{
    auto* column = new QVBoxLayout;
    column->addWidget(original);
    column->addWidget(new QLabel("Preview:"));
    column->addWidget(preview);
    column->addStretch();
    return column;
}

}  // namespace velkar
