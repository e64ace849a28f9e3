#include "ui/image/TInterlaceFlicker.h"

#include "ui/image/TImageView.h"

#include <QTimer>

namespace velkar {

TInterlaceFlicker::TInterlaceFlicker(TImageView& view, QObject* parent)
    : QObject(parent), m_view(view), m_timer(new QTimer(this))
{
    // A coarse timer would beat against the refresh and show one frame twice now and then.
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(kFramePeriodMs);
    connect(m_timer, &QTimer::timeout, this, &TInterlaceFlicker::Tick);
}

void TInterlaceFlicker::Show(TBitmap32 first, TBitmap32 second)
{
    if (!Running()) m_shown = TInterlaceFrame::First;
    m_frames = {std::move(first), std::move(second)};
    m_view.SetPicture(&Frame(m_shown));
    m_timer->start();
}

void TInterlaceFlicker::Stop(const TBitmap32* picture)
{
    m_timer->stop();
    m_view.SetPicture(picture);
    m_frames = {};
}

bool TInterlaceFlicker::Running() const
{
    return m_timer->isActive();
}

void TInterlaceFlicker::Tick()
{
    if (!Running()) return;  // stopped: the view shows the picture
    m_shown = m_shown == TInterlaceFrame::First ? TInterlaceFrame::Second : TInterlaceFrame::First;
    m_view.SetPicture(&Frame(m_shown));
}

}  // namespace velkar
