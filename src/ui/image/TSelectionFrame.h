#pragma once

#include <QObject>
#include <QPointF>
#include <QRect>
#include <QRectF>

#include <optional>

class QEventLoop;

namespace velkar {

class TImageView;
class TViewLayer;

// "Select area" of saving: a frame over the picture that the user moves and resizes with the left
// button (Ctrl keeps its centre) and confirms with a right click, while the rest of the program
// keeps running. The picture's own mouse handling is switched off meanwhile.
class TSelectionFrame : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kHint = "Right mouseclick to save selection.";

    // start: the frame's first place, in picture pixels.
    TSelectionFrame(TImageView& view, const QRect& start);
    ~TSelectionFrame() override;

    // Waits for the right click; the frame's rectangle rounded to whole pixels, or nothing when the
    // frame was abandoned (Cancel(): the window closes).
    std::optional<QRect> Run();
    void Cancel();

    // For tests and callers that drive the frame.
    TViewLayer* Layer() const { return m_layer; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Finish(bool confirmed);

    TImageView& m_view;
    TViewLayer* m_layer;
    QEventLoop* m_loop = nullptr;
    bool m_confirmed = false;
    bool m_dragging = false;
    QPointF m_dragStart;
    QRectF m_dragStartLocation;
};

}  // namespace velkar
