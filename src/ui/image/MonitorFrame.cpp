/*
 * Paints a monitor's casing and its dark screen as nine images and works out where the parts of a
 * window go. MonitorPieceImage paints all nine on its first call and hands out references to them.
 * Artwork and layout both take their sizes from MonitorPieceSize, but several painters and the
 * layout also repeat measures as plain numbers, such as 32, 37, 15 and 47, which have to change
 * along with that table.
 */
#include "ui/image/MonitorFrame.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>

namespace velkar {
namespace {

// The casing's beige plastic, its light and shadow, and the dark bezel around the tube.
const QColor kCasing(0xC9, 0xC0, 0xA9);
const QColor kCasingLight(0xE4, 0xDD, 0xCA);
const QColor kCasingShadow(0x8E, 0x86, 0x72);
const QColor kBezel(0x2A, 0x2A, 0x28);
const QColor kBezelEdge(0x4A, 0x49, 0x45);
constexpr int kBezelWidth = 9;

QImage NewPiece(QSize size, QPainter& painter)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(kCasing);
    painter.begin(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    return image;
}

// A strip of bezel along one side of a piece, with a light line where the casing begins.
void Bezel(QPainter& painter, const QRect& band, bool lightAfter)
{
    // lightAfter puts the line on the band's top or left edge, otherwise on its bottom or right;
    // the callers here choose the edge that faces the tube.
    painter.fillRect(band, kBezel);
    painter.setPen(kBezelEdge);
    if (band.width() > band.height())
        painter.drawLine(band.left(), lightAfter ? band.top() : band.bottom(), band.right(),
                         lightAfter ? band.top() : band.bottom());
    else
        painter.drawLine(lightAfter ? band.left() : band.right(), band.top(), lightAfter ? band.left() : band.right(),
                         band.bottom());
}

// The outer rim: light along the top and left of the casing, shadow along the bottom and right.
void Rim(QPainter& painter, const QSize& size, bool top, bool left, bool bottom, bool right)
{
    painter.setPen(QPen(kCasingLight, 2));
    if (top) painter.drawLine(0, 1, size.width(), 1);
    if (left) painter.drawLine(1, 0, 1, size.height());
    painter.setPen(QPen(kCasingShadow, 2));
    if (bottom) painter.drawLine(0, size.height() - 1, size.width(), size.height() - 1);
    if (right) painter.drawLine(size.width() - 1, 0, size.width() - 1, size.height());
}

// A corner of the bezel: a quarter ring around the corner of the tube at (cx, cy).
void BezelCorner(QPainter& painter, QPointF tubeCorner, QRectF bezelArea)
{
    QPainterPath path;
    path.addRect(bezelArea);
    // Saved and restored because the bottom corners go on painting, and a clip left set would cut
    // off their name plate or switch.
    painter.save();
    painter.setClipPath(path);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kBezel);
    painter.drawEllipse(tubeCorner, 2.0 * kBezelWidth, 2.0 * kBezelWidth);
    painter.restore();
}

QImage PaintTopLeft()
{
    QPainter painter;
    QImage image = NewPiece(MonitorPieceSize(TMonitorPiece::TopLeft), painter);
    Rim(painter, image.size(), true, true, false, false);
    BezelCorner(painter, QPointF(32, 37), QRectF(32 - kBezelWidth, 37 - kBezelWidth, kBezelWidth, kBezelWidth));
    painter.end();
    return image;
}

QImage PaintTopRight()
{
    // Mirroring turns the tube side to the left, and copying from column 1 drops the column next
    // to the tube, which brings 32 columns down to the 31 of this piece. The rim on the outer side
    // stays whole.
    return PaintTopLeft().mirrored(true, false).copy(1, 0, 31, 37);
}

QImage PaintTopCenter()
{
    QPainter painter;
    QImage image = NewPiece(MonitorPieceSize(TMonitorPiece::TopCenter), painter);
    Rim(painter, image.size(), true, false, false, false);
    // A vent groove across the top of the casing.
    painter.setPen(kCasingShadow);
    painter.drawLine(0, 12, image.width(), 12);
    painter.setPen(kCasingLight);
    painter.drawLine(0, 13, image.width(), 13);
    Bezel(painter, QRect(0, 37 - kBezelWidth, image.width(), kBezelWidth), false);
    painter.end();
    return image;
}

// A side of the casing, the bezel on the side that faces the tube.
QImage PaintSide(TMonitorPiece piece, bool tubeOnRight)
{
    QPainter painter;
    QImage image = NewPiece(MonitorPieceSize(piece), painter);
    Rim(painter, image.size(), false, tubeOnRight, false, !tubeOnRight);
    // With the tube on the right the bezel takes the last 9 of 32 columns, from 23 on, otherwise
    // the first 9. The rim goes on the opposite side.
    const int bezelLeft = tubeOnRight ? image.width() - kBezelWidth : 0;
    Bezel(painter, QRect(bezelLeft, 0, kBezelWidth, image.height()), !tubeOnRight);
    painter.end();
    return image;
}

// The bottom pieces share the bezel band at their top and the control strip below it.
void PaintBottomBase(QPainter& painter, const QImage& image)
{
    // Only the bottom rim is common to the three pieces; the corners add their own side
    // afterwards.
    Rim(painter, image.size(), false, false, true, false);
    Bezel(painter, QRect(0, 0, image.width(), kBezelWidth), true);
    painter.setPen(kCasingShadow);
    painter.drawLine(0, 40, image.width(), 40);
    painter.setPen(kCasingLight);
    painter.drawLine(0, 41, image.width(), 41);
}

QImage PaintBottomLeft()
{
    QPainter painter;
    QImage image = NewPiece(MonitorPieceSize(TMonitorPiece::BottomLeft), painter);
    PaintBottomBase(painter, image);
    // Left of the screen the band is casing, not bezel: the bezel only frames the tube.
    painter.fillRect(QRect(0, 0, 32 - kBezelWidth, kBezelWidth + 1), kCasing);
    // The side rim follows the fill, which would otherwise paint over its upper end.
    Rim(painter, image.size(), false, true, false, false);
    BezelCorner(painter, QPointF(32, 0), QRectF(32 - kBezelWidth, 0, kBezelWidth, kBezelWidth));
    // A recessed name plate.
    painter.setPen(kCasingShadow);
    painter.setBrush(kCasing.darker(108));
    painter.drawRoundedRect(QRectF(14, 18, 84, 14), 3, 3);
    painter.setPen(kCasingShadow.darker(130));
    QFont font = painter.font();
    font.setPixelSize(9);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRectF(14, 18, 84, 14), Qt::AlignCenter, "VELKAR 64");
    painter.end();
    return image;
}

QImage PaintBottomCenter()
{
    QPainter painter;
    QImage image = NewPiece(MonitorPieceSize(TMonitorPiece::BottomCenter), painter);
    PaintBottomBase(painter, image);
    painter.end();
    return image;
}

QImage PaintBottomRight()
{
    QPainter painter;
    QImage image = NewPiece(MonitorPieceSize(TMonitorPiece::BottomRight), painter);
    PaintBottomBase(painter, image);
    Rim(painter, image.size(), false, false, false, true);
    // LayoutMonitorFrame sets this piece 15 pixels left of the right edge, so the bezel from
    // column 15 on continues that edge's own.
    BezelCorner(painter, QPointF(15, 0), QRectF(15, 0, kBezelWidth, kBezelWidth));
    painter.fillRect(QRect(15 + kBezelWidth, 0, 47 - 15 - kBezelWidth, kBezelWidth), kCasing);
    // The power switch and its lamp.
    QLinearGradient knob(QPointF(0, 16), QPointF(0, 34));
    knob.setColorAt(0, kCasingLight);
    knob.setColorAt(1, kCasingShadow);
    painter.setPen(kCasingShadow.darker(140));
    painter.setBrush(knob);
    painter.drawRoundedRect(QRectF(8, 16, 22, 18), 3, 3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xE0, 0x30, 0x20));
    painter.drawEllipse(QPointF(38, 25), 3, 3);
    painter.end();
    return image;
}

// The tube when switched off: dark glass with a soft reflection, in 16 grey-green shades.
QImage PaintScreen()
{
    QImage image(MonitorPieceSize(TMonitorPiece::Screen), QImage::Format_ARGB32);
    const QPointF glint(90, 55);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Offsets count as parts of the screen's width and height, which makes the shades
            // ellipses. At the glint the shade is 15; at (319, 199) the distance is about 1.015,
            // so 15 - 16 gives -1 and the clamp brings it to 0.
            const double distance = std::hypot((x - glint.x()) / 320.0, (y - glint.y()) / 200.0);
            const int shade = std::clamp(15 - static_cast<int>(distance * 16), 0, 15);
            image.setPixel(x, y, qRgb(0x16 + shade * 3, 0x1A + shade * 3, 0x17 + shade * 3));
        }
    return image;
}

QImage PaintPiece(TMonitorPiece piece)
{
    switch (piece) {
    case TMonitorPiece::TopLeft: return PaintTopLeft();
    case TMonitorPiece::TopCenter: return PaintTopCenter();
    case TMonitorPiece::TopRight: return PaintTopRight();
    case TMonitorPiece::Left: return PaintSide(piece, true);
    case TMonitorPiece::Right: return PaintSide(piece, false);
    case TMonitorPiece::BottomLeft: return PaintBottomLeft();
    case TMonitorPiece::BottomCenter: return PaintBottomCenter();
    case TMonitorPiece::BottomRight: return PaintBottomRight();
    case TMonitorPiece::Screen: break;
    }
    return PaintScreen();
}

}  // namespace

QSize MonitorPieceSize(TMonitorPiece piece)
{
    switch (piece) {
    case TMonitorPiece::TopLeft: return {32, 37};
    case TMonitorPiece::TopCenter: return {244, 37};
    case TMonitorPiece::TopRight: return {31, 37};
    // The layout takes only the width of the sides from here and works out their height itself.
    case TMonitorPiece::Left: return {32, 204};
    case TMonitorPiece::Right: return {32, 204};
    case TMonitorPiece::BottomLeft: return {169, 54};
    case TMonitorPiece::BottomCenter: return {167, 54};
    case TMonitorPiece::BottomRight: return {47, 54};
    case TMonitorPiece::Screen: break;
    }
    return {320, 200};
}

const QImage& MonitorPieceImage(TMonitorPiece piece)
{
    // The same cast fills and indexes the array, so the 9 has to follow the number of enumerators,
    // and their values must run from 0 without gaps. Initialising a local static is thread-safe in
    // C++. One piece carries text, so the first call needs an existing QGuiApplication.
    static const std::array<QImage, 9> pieces = [] {
        std::array<QImage, 9> images;
        for (int i = 0; i < 9; ++i) images[i] = PaintPiece(static_cast<TMonitorPiece>(i));
        return images;
    }();
    return pieces[static_cast<std::size_t>(piece)];
}

TMonitorLayout LayoutMonitorFrame(int clientWidth, int clientHeight, int statusBarHeight)
{
    // The arithmetic counts in the window's outer width, four border pixels wider on each side.
    const int w = clientWidth + 8;
    const int ch = clientHeight;
    const QSize topCenter = MonitorPieceSize(TMonitorPiece::TopCenter);
    const QSize left = MonitorPieceSize(TMonitorPiece::Left);
    const QSize right = MonitorPieceSize(TMonitorPiece::Right);
    const QSize bottomCenter = MonitorPieceSize(TMonitorPiece::BottomCenter);
    TMonitorLayout layout;
    // The added 8 cancels out: the view is clientWidth - 64 wide and clientHeight - 91 -
    // statusBarHeight high. Nothing is clamped, so the client has to be larger than that. A client
    // of 384 x 311 with a status bar of 20 gives a view of 320 x 200 at (32, 37).
    layout.view = QRect(left.width(), topCenter.height(), w - left.width() - right.width() - 8,
                        ch - bottomCenter.height() - topCenter.height() - statusBarHeight);
    // Spans the whole width, as bottomCenter does, so the corners have to be drawn after it.
    layout.topCenter = QRect(0, 0, w - 8, topCenter.height());
    layout.topLeft = QRect(QPoint(0, 0), MonitorPieceSize(TMonitorPiece::TopLeft));
    layout.topRight = QRect(QPoint(left.width() + layout.view.width(), 0), MonitorPieceSize(TMonitorPiece::TopRight));
    const int edgeHeight = ch - topCenter.height() - bottomCenter.height() - statusBarHeight - 37;
    layout.left = QRect(0, topCenter.height(), left.width(), edgeHeight);
    // Overlaps the view's last column, 351 in the example above.
    layout.right = QRect(left.width() + layout.view.width() - 1, topCenter.height(), right.width(), edgeHeight + 100);
    // Lies three rows above the view's lower end, so the bottom pieces overlap it: 234 in the
    // example, where the view ends before 237.
    const int bottomTop = ch - bottomCenter.height() - statusBarHeight - 3;
    layout.bottomCenter = QRect(0, bottomTop, w - 8, bottomCenter.height());
    layout.bottomLeft = QRect(QPoint(0, bottomTop), MonitorPieceSize(TMonitorPiece::BottomLeft));
    // Needs layout.right to be set already; the 15 matches the column where PaintBottomRight
    // begins its bezel.
    layout.bottomRight = QRect(QPoint(layout.right.left() - 15, bottomTop), MonitorPieceSize(TMonitorPiece::BottomRight));
    // Ends one row above the client's lower edge: 234 + 54 + 2 is 290, and 20 more is 310 of 311.
    layout.statusBar = QRect(0, bottomTop + bottomCenter.height() + 2,
                             layout.view.width() + left.width() + right.width(), statusBarHeight);
    return layout;
}

}  // namespace velkar
