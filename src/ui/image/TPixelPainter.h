#pragma once

#include "convert/PixelPainting.h"
#include "convert/TImageDocument.h"

#include <QObject>
#include <QPoint>
#include <QRect>

#include <functional>
#include <optional>
#include <vector>

class QAction;
class QTimer;
class QWidget;

namespace velkar {

class TColourStrip;
class TFrameControls;
class TImageView;
class TPixelOverlay;

// Painting in the picture's own C64 pixels while "C64 pixels" is checked: turns the mouse over the
// picture view into calls of the pixel-painting tools, shows the colour strip, the cell grid from
// 4x, the brush area and the cells where a stroke met a clash. It watches the view's viewport and
// takes the mouse buttons there while it is active; the picture window only creates it.
class TPixelPainter : public QObject {
    Q_OBJECT

public:
    // mayPaint: false while the window uses the mouse otherwise (the magnifier, a save's area).
    // showText: a line for the status bar (the colours of the cell under the mouse, a note).
    TPixelPainter(TImageDocument& document, TImageView& view, TFrameControls& frame, QWidget& stripParent,
                  std::function<bool()> mayPaint, std::function<void(const QString&)> showText);
    ~TPixelPainter() override;

    // "C64 pixels" is checked and the picture has C64 pixels to paint.
    bool Active() const;
    std::optional<TPixelKind> Kind() const;
    TColourStrip& Strip() const { return *m_strip; }
    // Whole zoom steps, 1 to 16.
    int Zoom() const;
    void SetZoom(int zoom);
    // Puts the strip below the view, in the monitor's frame.
    void PlaceStrip();

    // The brush, shared by every picture window: copied from the marked area, stamped with a click.
    static const TPixelBrush& Brush();
    std::optional<QRect> BrushArea() const { return m_area; }
    bool BrushArmed() const { return m_brushArmed; }
    void CopyBrush();
    void ArmBrush();
    void FlipBrushHorizontally();
    void FlipBrushVertically();
    void DropBrush();

    // The cells outlined after the last clash (cell numbers), until the outline times out.
    const std::vector<int>& ClashedCells() const { return m_clashed; }
    // The status text for the cell under a picture pixel.
    QString CellText(QPoint pixel) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class TTool { None, Pen, Line, Rectangle, Ellipse, Fill };
    struct TStroke {
        TTool tool = TTool::None;
        Qt::MouseButton button = Qt::LeftButton;
        std::uint8_t value = 0;
        TGridPoint start, last;
        TByteMap before;  // the map at the press, for the shapes drawn again with every move
        std::vector<int> shapeCells;
    };

    void FollowModeItem();
    void DocumentChanged(TDocumentChange change);
    void UpdateStrip();
    TTool CheckedTool() const;
    bool Checked(const char* item) const;
    TClashPolicy ClashPolicy() const;
    QPoint PixelAt(QPoint viewportPoint) const;

    bool KeyEvent(QEvent* event);
    bool MousePress(QPoint viewportPoint, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void MouseMove(QPoint viewportPoint);
    bool MouseRelease(Qt::MouseButton button);
    void TakeColourAt(QPoint pixel, Qt::MouseButton button);
    void StartStroke(TTool tool, QPoint pixel, Qt::MouseButton button);
    void ContinueStroke(QPoint pixel);
    void PaintShape(TPixelCanvas& canvas, TGridPoint to);
    void EndStroke();
    void StampBrush(QPoint pixel);
    // Runs paint on a fresh canvas (attributes read from the picture) in one undo step.
    std::optional<TPaintResult> PaintStep(const std::function<void(TPixelCanvas&)>& paint);
    // The document paints through the canvas; the change it announces is known as ours.
    TPaintResult Paint(TPixelCanvas& canvas, const std::function<void(TPixelCanvas&)>& paint);
    void ShowClashes(const std::vector<int>& cells);
    void Repaint();

    TImageDocument& m_document;
    TImageView& m_view;
    TFrameControls& m_frame;
    QWidget& m_stripParent;
    std::function<bool()> m_mayPaint;
    std::function<void(const QString&)> m_showText;
    TColourStrip* m_strip;
    TPixelOverlay* m_overlay = nullptr;
    QTimer* m_clashTimer;
    int m_subscription = 0;

    std::optional<TPixelCanvas> m_canvas;  // during a stroke
    std::optional<TStroke> m_stroke;
    bool m_painting = false;
    std::optional<QPoint> m_panFrom;  // viewport point while panning
    bool m_spaceHeld = false;
    std::optional<QPoint> m_areaStart;
    std::optional<QRect> m_area;  // picture pixels
    bool m_brushArmed = false;
    std::vector<int> m_clashed;
    QPoint m_mouse;
    // The attributes the status bar names, read once for each picture.
    mutable std::optional<TCellAttributes> m_statusAttributes;
};

}  // namespace velkar
