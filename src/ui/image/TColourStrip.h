#pragma once

#include "core/C64Colours.h"

#include <QWidget>

#include <cstdint>

namespace velkar {

// The colours a picture's own pixels can take, for the two mouse buttons. A plain mode shows the
// 16 C64 colours in their order; an interlaced one a row of the 16 luminance ranks for each frame,
// so that a click in each row makes a mixed pair. Left clicks choose the left button's colour,
// right clicks the right one's; the two chosen show at the end of the strip.
class TColourStrip : public QWidget {
    Q_OBJECT

public:
    explicit TColourStrip(QWidget* parent = nullptr);

    void SetColours(const TColourList& c64Colours, const TColourList& mixColours);
    void SetInterlaced(bool interlaced);
    bool Interlaced() const { return m_interlaced; }
    // A C64 colour index, or a mixed-colour index (first-frame rank * 16 + second-frame rank).
    std::uint8_t Colour(Qt::MouseButton button) const { return button == Qt::RightButton ? m_right : m_left; }
    void SetColour(Qt::MouseButton button, std::uint8_t value);
    // Where a swatch lies: plain colours by index, frame 0 or 1 in the interlaced strip.
    QRect SwatchRect(int frame, int index) const;

signals:
    void ColoursChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    QSize sizeHint() const override;

private:
    // Both frames' rows show the ranks alike.
    QColor SwatchColour(int index) const;
    // The swatch of the button's colour in the row: marked with "L" or "R".
    int ChosenIndex(std::uint8_t value, int frame) const;
    void PaintMark(QPainter& painter, const QRect& swatch, const QString& mark) const;

    TColourList m_c64{};
    TColourList m_mix{};
    bool m_interlaced = false;
    std::uint8_t m_left = 1;
    std::uint8_t m_right = 0;
};

}  // namespace velkar
