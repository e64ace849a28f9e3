/*
 * Shows the selectable colours as swatches and keeps one chosen value per mouse button. In
 * interlaced mode a value packs two ranks, the first frame's in the high four bits and the
 * second's in the low four; otherwise it is a C64 index. Painting and clicking share SwatchRect,
 * so what is drawn and what is hit agree. Every change of a value ends in ColoursChanged.
 */
#include "ui/image/TColourStrip.h"

#include <QMouseEvent>
#include <QPainter>

namespace velkar {

namespace {

constexpr int kSwatch = 14;
constexpr int kGap = 1;
constexpr int kColours = 16;
constexpr int kChosenGap = 8;

QColor ToQColor(TColour32 colour) { return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)); }

// The rank twice over: the mixed index of a frame colour seen alone.
constexpr std::uint8_t PureMix(int rank) { return static_cast<std::uint8_t>(rank * 16 + rank); }

}  // namespace

TColourStrip::TColourStrip(QWidget* parent) : QWidget(parent)
{
    setObjectName("ColourStrip");
    setToolTip("Left click: colour of the left button, right click: of the right one");
    setFixedSize(sizeHint());
}

QSize TColourStrip::sizeHint() const
{
    const int rows = m_interlaced ? 2 : 1;
    // Plain is 280 x 17 pixels, interlaced 280 x 32.
    return {kColours * (kSwatch + kGap) + kChosenGap + 2 * (kSwatch + kGap) + 2, rows * (kSwatch + kGap) + 2};
}

void TColourStrip::SetColours(const TColourList& c64Colours, const TColourList& mixColours)
{
    m_c64 = c64Colours;
    m_mix = mixColours;
    update();
}

void TColourStrip::SetInterlaced(bool interlaced)
{
    // Without a change of mode the chosen colours stay; below they are replaced, as the old values
    // would be read differently.
    if (interlaced == m_interlaced) return;
    m_interlaced = interlaced;
    // Plain white and black become the mixed pairs of the brightest and darkest ranks.
    m_left = interlaced ? PureMix(15) : 1;
    m_right = interlaced ? PureMix(0) : 0;
    setFixedSize(sizeHint());
    update();
    emit ColoursChanged();
}

void TColourStrip::SetColour(Qt::MouseButton button, std::uint8_t value)
{
    // A plain value is an index from 0 to 15, so the high bits are dropped.
    if (!m_interlaced) value &= 15;
    (button == Qt::RightButton ? m_right : m_left) = value;
    update();
    emit ColoursChanged();
}

QRect TColourStrip::SwatchRect(int frame, int index) const
{
    // Index 16 is allowed too: it gives the place just after the last swatch, which paintEvent
    // uses.
    return {1 + index * (kSwatch + kGap), 1 + frame * (kSwatch + kGap), kSwatch, kSwatch};
}

QColor TColourStrip::SwatchColour(int index) const
{
    return ToQColor(m_interlaced ? m_mix[PureMix(index)] : m_c64[static_cast<std::size_t>(index)]);
}

int TColourStrip::ChosenIndex(std::uint8_t value, int frame) const
{
    if (!m_interlaced) return value & 15;
    // 0xA3 marks swatch 10 in the first row and 3 in the second.
    return frame == 0 ? value >> 4 : value & 15;
}

void TColourStrip::PaintMark(QPainter& painter, const QRect& swatch, const QString& mark) const
{
    // The caller must have set the brush to the swatch's colour: it decides between black and
    // white for the mark, and drawRect fills with it.
    const QColor colour = painter.brush().color();
    const bool light = colour.lightness() > 128;
    painter.setPen(light ? Qt::black : Qt::white);
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
    painter.drawText(swatch, Qt::AlignCenter, mark);
}

void TColourStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QFont font = painter.font();
    font.setPixelSize(kSwatch - 4);
    painter.setFont(font);
    const int frames = m_interlaced ? 2 : 1;
    for (int frame = 0; frame < frames; ++frame)
        for (int i = 0; i < kColours; ++i) {
            const QRect swatch = SwatchRect(frame, i);
            painter.setBrush(SwatchColour(i));
            painter.fillRect(swatch, painter.brush());
            QString mark;
            if (ChosenIndex(m_left, frame) == i) mark += "L";
            // One swatch chosen for both buttons reads "LR".
            if (ChosenIndex(m_right, frame) == i) mark += "R";
            if (!mark.isEmpty()) PaintMark(painter, swatch, mark);
        }
    const TColourList& shown = m_interlaced ? m_mix : m_c64;
    const int left = SwatchRect(0, kColours).left() + kChosenGap;
    // 14 pixels for one row, 29 for two, so the chosen swatches span both rows.
    const int height = frames * (kSwatch + kGap) - kGap;
    const std::pair<std::uint8_t, const char*> chosen[] = {{m_left, "L"}, {m_right, "R"}};
    for (int k = 0; k < 2; ++k) {
        const QRect swatch(left + k * (kSwatch + kGap), 1, kSwatch, height);
        // Looked up by the whole value, so an interlaced choice shows its mixed colour, not one
        // rank.
        painter.setBrush(ToQColor(shown[chosen[k].first]));
        painter.fillRect(swatch, painter.brush());
        PaintMark(painter, swatch, chosen[k].second);
    }
}

void TColourStrip::mousePressEvent(QMouseEvent* event)
{
    // Colour and SetColour take any button but the right for the left, so others must stop here.
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) return;
    const int frames = m_interlaced ? 2 : 1;
    for (int frame = 0; frame < frames; ++frame)
        for (int i = 0; i < kColours; ++i) {
            // A click in the gap between swatches matches none and changes nothing.
            if (!SwatchRect(frame, i).contains(event->position().toPoint())) continue;
            const std::uint8_t old = Colour(event->button());
            std::uint8_t value = static_cast<std::uint8_t>(i);
            // Only the clicked row's half changes: with 0x5C chosen, rank 10 gives 0xAC in the
            // first row and 0x5A in the second.
            if (m_interlaced)
                value = frame == 0 ? static_cast<std::uint8_t>(i << 4 | (old & 15))
                                   : static_cast<std::uint8_t>((old & 0xF0) | i);
            SetColour(event->button(), value);
            return;
        }
}

}  // namespace velkar
