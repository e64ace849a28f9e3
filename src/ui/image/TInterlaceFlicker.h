#pragma once

#include "convert/InterlaceFrames.h"
#include "core/TBitmap32.h"

#include <QObject>

#include <array>

class QTimer;

namespace velkar {

class TImageView;

// Shows the two frames of an interlaced picture in a view in turn, one per PAL screen refresh, as
// the machine shows them: the flicker the eye sees beside the calm mix.
class TInterlaceFlicker : public QObject {
    Q_OBJECT

public:
    // A PAL C64 draws 50 frames a second.
    static constexpr int kFramePeriodMs = 20;

    TInterlaceFlicker(TImageView& view, QObject* parent);

    // The view shows first at once, then the frames in turn every period; while running, new
    // frames take the old ones' places, the frame shown staying the same.
    void Show(TBitmap32 first, TBitmap32 second);
    // The view shows picture again and the frames are let go.
    void Stop(const TBitmap32* picture);
    bool Running() const;
    TInterlaceFrame Shown() const { return m_shown; }
    const QTimer& Timer() const { return *m_timer; }

    // The other frame: what every period does.
    void Tick();

private:
    const TBitmap32& Frame(TInterlaceFrame frame) const { return m_frames[static_cast<std::size_t>(frame)]; }

    TImageView& m_view;
    QTimer* m_timer;
    std::array<TBitmap32, 2> m_frames;
    TInterlaceFrame m_shown = TInterlaceFrame::First;
};

}  // namespace velkar
