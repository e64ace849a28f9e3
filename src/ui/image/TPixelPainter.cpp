/*
 * Lets the user paint single pixels of a picture by filtering the events of the view, its viewport
 * and the strip's parent. A press with a drawing tool starts a stroke, whose canvas is kept until
 * the release; fills and brush stamps take a canvas for one step. Painting goes through Paint,
 * whose m_painting flag lets DocumentChanged tell the painter's own changes from outside ones,
 * which end the stroke. Repaint also adds or removes the overlay to match Active, so a change of
 * mode has to reach it.
 */
#include "ui/image/TPixelPainter.h"

#include "convert/CellPicture.h"
#include "ui/image/PixelMenu.h"
#include "ui/image/TColourStrip.h"
#include "ui/image/TFrameControls.h"
#include "ui/image/TImageView.h"

#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace velkar {

namespace {

constexpr int kMostZoom = 16;
constexpr int kGridFromZoom = 4;
constexpr int kClashOutlineMs = 700;
constexpr int kStripMargin = 6;

// One brush for all painters: what is copied in one window can be stamped in another, and a flip
// in one changes it for the others too. Its kind therefore has to be compared with the picture's
// before use.
TPixelBrush& SharedBrush()
{
    static TPixelBrush brush;
    return brush;
}

QString ColourName(std::uint8_t value)
{
    return value == kNoColour ? QString("-") : QString::number(value);
}

QString ColourList(const std::vector<std::uint8_t>& colours)
{
    QStringList names;
    for (const std::uint8_t c : colours) names << QString::number(c);
    return names.isEmpty() ? QString("-") : names.join(",");
}

}  // namespace

// Over the whole picture: the cell grid from 4x, the brush area, the outline of the brush to be
// stamped and the cells of the last clash.
class TPixelOverlay : public TViewLayer {
public:
    explicit TPixelOverlay(const TPixelPainter& painter) : m_painter(painter) {}
    void SetMouse(QPoint pixel) { m_mouse = pixel; }

    void Paint(QPainter& painter, const QRect&, const TImageView& view) override
    {
        // The layer stays on the view until the next Repaint after the mode ends, and draws
        // nothing in between.
        if (!m_painter.Active()) return;
        painter.save();
        const double scale = view.Scale();
        // The rounded scale decides, as in Zoom: 3.5 counts as 4 and shows the grid, 3.4 does not.
        if (std::lround(scale) >= kGridFromZoom) {
            painter.setPen(QColor(128, 128, 128, 160));
            for (int x = 0; x <= Location().width(); x += kCellSize)
                painter.drawLine(view.PictureToViewport({double(x), 0}), view.PictureToViewport({double(x), Location().height()}));
            for (int y = 0; y <= Location().height(); y += kCellSize)
                painter.drawLine(view.PictureToViewport({0, double(y)}), view.PictureToViewport({Location().width(), double(y)}));
        }
        // Rounded up, so that a partly filled last cell counts as a column. Cells are numbered row
        // by row: with 40 columns, cell 83 lies in column 3 of row 2.
        const int columns = (static_cast<int>(Location().width()) + kCellSize - 1) / kCellSize;
        painter.setPen(QPen(QColor(255, 0, 0), 2));
        for (const int cell : m_painter.ClashedCells())
            painter.drawRect(view.PictureRectToViewport(
                QRectF(cell % columns * kCellSize, cell / columns * kCellSize, kCellSize, kCellSize)));
        painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
        if (const auto area = m_painter.BrushArea()) painter.drawRect(view.PictureRectToViewport(QRectF(*area)));
        const TPixelBrush& brush = TPixelPainter::Brush();
        if (m_painter.BrushArmed() && !brush.Empty() && m_painter.Kind()) {
            // The outline snaps to whole pixels of the picture's kind: with a pixel width of 2, a
            // mouse at x 7 gives a left edge of 6. The brush's width counts such pixels, so it is
            // multiplied too, while its height is in picture rows.
            const int width = PixelRulesOf(*m_painter.Kind()).pixelWidth;
            const QRectF at(m_mouse.x() / width * width, m_mouse.y(), brush.width * width, brush.height);
            painter.drawRect(view.PictureRectToViewport(at));
        }
        painter.restore();
    }

private:
    const TPixelPainter& m_painter;
    QPoint m_mouse;
};

TPixelPainter::TPixelPainter(TImageDocument& document, TImageView& view, TFrameControls& frame, QWidget& stripParent,
                             std::function<bool()> mayPaint, std::function<void(const QString&)> showText)
    : m_document(document), m_view(view), m_frame(frame), m_stripParent(stripParent), m_mayPaint(std::move(mayPaint)),
      m_showText(std::move(showText)), m_strip(new TColourStrip(&stripParent)), m_clashTimer(new QTimer(this))
{
    m_clashTimer->setSingleShot(true);
    m_clashTimer->setInterval(kClashOutlineMs);
    connect(m_clashTimer, &QTimer::timeout, this, [this] {
        m_clashed.clear();
        Repaint();
    });
    // Without the item, Checked gives false and the mode stays off.
    if (QAction* item = m_frame.FindAction(kPixelModeItem)) connect(item, &QAction::toggled, this, &TPixelPainter::FollowModeItem);
    m_subscription = m_document.Subscribe([this](TDocumentChange change) { DocumentChanged(change); });
    // The viewport gets the mouse, the view gets the keys and its own moves, and the strip's
    // parent tells when the strip needs placing again. eventFilter tells them apart by the watched
    // object.
    m_view.viewport()->installEventFilter(this);
    m_view.installEventFilter(this);
    m_stripParent.installEventFilter(this);
    // The item may be checked already, and then no toggle would come to show the strip and the
    // overlay.
    FollowModeItem();
}

// The subscription's callback and the overlay both refer to this object, so both have to go before
// it does.
TPixelPainter::~TPixelPainter()
{
    m_document.Unsubscribe(m_subscription);
    if (m_overlay != nullptr) m_view.RemoveLayer(m_overlay);
    m_view.viewport()->removeEventFilter(this);
    m_view.removeEventFilter(this);
    m_stripParent.removeEventFilter(this);
}

const TPixelBrush& TPixelPainter::Brush() { return SharedBrush(); }

// An item the frame does not have counts as unchecked.
bool TPixelPainter::Checked(const char* item) const
{
    const QAction* action = m_frame.FindAction(item);
    return action != nullptr && action->isChecked();
}

std::optional<TPixelKind> TPixelPainter::Kind() const { return m_document.PixelKind(); }

bool TPixelPainter::Active() const { return Checked(kPixelModeItem) && Kind().has_value(); }

// Read when a canvas is made, so a change of the item during a stroke takes effect with the next
// one.
TClashPolicy TPixelPainter::ClashPolicy() const
{
    return Checked(kClashLeaveItem) ? TClashPolicy::LeaveThePixel : TClashPolicy::ReplaceLeastUsed;
}

// The first checked item in this order wins. Spray paints as the pen does.
TPixelPainter::TTool TPixelPainter::CheckedTool() const
{
    if (Checked("Pen") || Checked("Spray")) return TTool::Pen;
    if (Checked("Line")) return TTool::Line;
    if (Checked("Square")) return TTool::Rectangle;
    if (Checked("Ellipse")) return TTool::Ellipse;
    if (Checked("Fill")) return TTool::Fill;
    return TTool::None;
}

// Leaving the mode drops everything half done: the stroke, the armed brush and the marked area.
// The shared brush itself stays and can be armed again later.
void TPixelPainter::FollowModeItem()
{
    UpdateStrip();
    if (!Active()) {
        m_stroke.reset();
        m_canvas.reset();
        m_brushArmed = false;
        m_area.reset();
        if (m_showText) m_showText({});
    }
    Repaint();
}

void TPixelPainter::DocumentChanged(TDocumentChange change)
{
    if (change == TDocumentChange::Undo) return;
    // Our own strokes repaint as they go; any other change (an undo by its key while the button is
    // held, say) ends a stroke whose canvas was read from the picture before it.
    if (!m_painting) {
        // The stroke and its canvas go together: ContinueStroke would otherwise paint with a
        // canvas read from the older picture. The cached attributes are as old and are fetched
        // again at the next CellText.
        m_stroke.reset();
        m_canvas.reset();
        m_statusAttributes.reset();
        UpdateStrip();
    }
    Repaint();
}

void TPixelPainter::UpdateStrip()
{
    const std::optional<TPixelKind> kind = Kind();
    m_strip->SetColours(m_document.C64Colors32(), m_document.MixColors32());
    m_strip->SetInterlaced(kind && PixelRulesOf(*kind).interlaced);
    m_strip->setVisible(Active());
    PlaceStrip();
}

// The view's geometry is relative to its parent and the strip's position to stripParent, so the
// two must share an origin. QRect's bottom is the last row inside: a view at y 0 with height 200
// has bottom 199, which puts the strip at y 205.
void TPixelPainter::PlaceStrip()
{
    const QRect view = m_view.geometry();
    m_strip->move(view.left(), view.bottom() + kStripMargin);
    m_strip->raise();
}

// A whole step even when the view has a fractional scale: 2.6 counts as 3, so zooming in goes to
// 4. A small scale such as 0.3 rounds to 0 and is raised to 1.
int TPixelPainter::Zoom() const { return std::clamp(static_cast<int>(std::lround(m_view.Scale())), 1, kMostZoom); }

void TPixelPainter::SetZoom(int zoom)
{
    zoom = std::clamp(zoom, 1, kMostZoom);
    // The pixel under the mouse stays under it.
    const QPointF anchor = m_view.ViewportToPicture(m_mouse);
    // Both the anchor and its place have to be read before SetScale, since afterwards the same
    // viewport point means another picture point.
    const QPoint before = m_view.PictureToViewport(anchor);
    m_view.SetScale(zoom);
    m_view.ScrollBy(m_view.PictureToViewport(anchor) - before);
    Repaint();
}

QPoint TPixelPainter::PixelAt(QPoint viewportPoint) const { return m_view.PixelAt(viewportPoint); }

// Describes the cell under a pixel for the status text; empty outside the picture or when the
// picture has no pixel kind. An interlaced kind lists the own colours of both frames, such as "own
// 1,2 / 3", and a missing colour shows as "-".
QString TPixelPainter::CellText(QPoint pixel) const
{
    const std::optional<TPixelKind> kind = Kind();
    const TByteMap& map = m_document.IndexMap();
    if (!kind || pixel.x() < 0 || pixel.y() < 0 || pixel.x() >= map.Width() || pixel.y() >= map.Height()) return {};
    const TPixelRules rules = PixelRulesOf(*kind);
    // This runs at every mouse move, so the attributes are kept while they fit the map. During a
    // stroke they come from its canvas, which is what the painting works with.
    if (!m_statusAttributes || !AttributesFit(*m_statusAttributes, map))
        m_statusAttributes = m_canvas ? m_canvas->Attributes() : m_document.PixelAttributes(*kind);
    const TCellColours colours = CellColoursAt(map, *kind, *m_statusAttributes, pixel.x(), pixel.y());
    QString text = QString::fromStdString(PixelKindName(*kind));
    if (rules.background) text += " bg " + ColourName(colours.background);
    if (rules.colourRam) text += " cram " + ColourName(colours.colourRam);
    text += rules.interlaced ? " own " + ColourList(colours.own[0]) + " / " + ColourList(colours.own[1])
                             : " own " + ColourList(colours.own[0]);
    return text;
}

// --- events ---

bool TPixelPainter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_stripParent) {
        // Returning false leaves the event to the parent, which still has to do its own layout.
        if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest) PlaceStrip();
        return false;
    }
    if (watched == &m_view) {
        // The monitor lays the view out after it hears of its own resize.
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move) PlaceStrip();
        return KeyEvent(event);
    }
    const QEvent::Type type = event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
                       type == QEvent::MouseMove || type == QEvent::MouseButtonRelease || type == QEvent::Wheel;
    // Only the mouse asks for the frame's items: the viewport also hears of its hiding while the
    // frame is being destroyed.
    if (!mouse || !Active() || !m_mayPaint()) return false;
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        return MousePress(mouse->position().toPoint(), mouse->button(), mouse->modifiers());
    }
    case QEvent::MouseMove:
        MouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
        // A true result keeps the event from the view, so while panning the window does not see
        // the move.
        return m_panFrom.has_value();  // the window shows the pixel under the mouse as ever
    case QEvent::MouseButtonRelease: return MouseRelease(static_cast<QMouseEvent*>(event)->button());
    case QEvent::Wheel: {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        // SetZoom anchors at m_mouse, so the wheel's position has to be stored first. A purely
        // sideways turn changes no zoom but is still consumed.
        m_mouse = wheel->position().toPoint();
        if (wheel->angleDelta().y() != 0) SetZoom(Zoom() + (wheel->angleDelta().y() > 0 ? 1 : -1));
        return true;
    }
    default: return false;
    }
}

// The keys of the pixel mode, taken before the frame's shortcuts (its Copy and Paste are for text).
bool TPixelPainter::KeyEvent(QEvent* event)
{
    const bool press = event->type() == QEvent::KeyPress;
    if (!press && event->type() != QEvent::KeyRelease && event->type() != QEvent::ShortcutOverride) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Space) {
        // Auto-repeat is ignored, since a held key would otherwise report releases in between. The
        // state is kept outside the mode as well, and the event goes on to the view.
        if (!key->isAutoRepeat() && event->type() != QEvent::ShortcutOverride) m_spaceHeld = press;
        return false;
    }
    if (!Active() || event->type() == QEvent::KeyRelease) return false;
    const bool control = key->modifiers().testFlag(Qt::ControlModifier);
    std::function<void()> command;
    if (control && key->key() == Qt::Key_C) command = [this] { CopyBrush(); };
    if (control && key->key() == Qt::Key_V) command = [this] { ArmBrush(); };
    if (!control && key->key() == Qt::Key_X) command = [this] { FlipBrushHorizontally(); };
    if (!control && key->key() == Qt::Key_Y) command = [this] { FlipBrushVertically(); };
    if (key->key() == Qt::Key_Escape) command = [this] { DropBrush(); };
    // Zooming and Esc work with or without Ctrl, unlike the letters above.
    if (key->key() == Qt::Key_Plus || key->key() == Qt::Key_Equal) command = [this] { SetZoom(Zoom() + 1); };
    if (key->key() == Qt::Key_Minus) command = [this] { SetZoom(Zoom() - 1); };
    if (!command) return false;
    // Accepting a ShortcutOverride makes Qt deliver the key as an ordinary press instead of
    // triggering a shortcut. The command runs at that press alone, so one keystroke does not act
    // twice.
    event->accept();
    if (press) command();
    return true;
}

// The order of the checks is the order of precedence: panning, then a stroke already running,
// picking a colour, stamping an armed brush, marking an area and last the checked tool. True means
// the view does not get the press.
bool TPixelPainter::MousePress(QPoint viewportPoint, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    m_mouse = viewportPoint;
    m_view.setFocus(Qt::MouseFocusReason);  // for the keys of the pixel mode
    const QPoint pixel = PixelAt(viewportPoint);
    if (m_showText) m_showText(CellText(pixel));
    if (button == Qt::MiddleButton || (button == Qt::LeftButton && m_spaceHeld)) {
        m_panFrom = viewportPoint;
        m_view.viewport()->setCursor(Qt::ClosedHandCursor);
        return true;
    }
    if (button != Qt::LeftButton && button != Qt::RightButton) return false;
    if (m_stroke) return true;  // the other button during a stroke does nothing
    if (modifiers.testFlag(Qt::AltModifier) || Checked(kPipetteItem)) {
        TakeColourAt(pixel, button);
        return true;
    }
    if (m_brushArmed && button == Qt::LeftButton) {
        StampBrush(pixel);
        return true;
    }
    if (Checked(kBrushAreaItem) && button == Qt::LeftButton) {
        m_areaStart = pixel;
        m_area = QRect(pixel, QSize(1, 1));
        Repaint();
        return true;
    }
    const TTool tool = CheckedTool();
    if (tool == TTool::None) return false;  // "Stop drawing": the window pans as ever
    StartStroke(tool, pixel, button);
    return true;
}

void TPixelPainter::MouseMove(QPoint viewportPoint)
{
    if (m_panFrom) {
        m_view.ScrollBy(viewportPoint - *m_panFrom);
        // Moving the start along makes each step the distance since the last move, not since the
        // press.
        m_panFrom = viewportPoint;
        return;
    }
    m_mouse = viewportPoint;
    const QPoint pixel = PixelAt(viewportPoint);
    if (m_overlay != nullptr) m_overlay->SetMouse(pixel);
    if (m_showText) m_showText(CellText(pixel));
    if (m_areaStart) {
        m_area = QRect(*m_areaStart, pixel).normalized();
        Repaint();
    }
    if (m_stroke) ContinueStroke(pixel);
    if (m_brushArmed) Repaint();
}

bool TPixelPainter::MouseRelease(Qt::MouseButton button)
{
    if (m_panFrom && (button == Qt::MiddleButton || button == Qt::LeftButton)) {
        m_panFrom.reset();
        m_view.viewport()->unsetCursor();
        return true;
    }
    if (m_areaStart && button == Qt::LeftButton) {
        m_areaStart.reset();
        return true;
    }
    // Only the button that began the stroke ends it; releasing the other one leaves it running.
    if (m_stroke && button == m_stroke->button) {
        EndStroke();
        return true;
    }
    return button == Qt::LeftButton || button == Qt::RightButton;
}

void TPixelPainter::TakeColourAt(QPoint pixel, Qt::MouseButton button)
{
    const TByteMap& map = m_document.IndexMap();
    if (pixel.x() < 0 || pixel.y() < 0 || pixel.x() >= map.Width() || pixel.y() >= map.Height()) return;
    // The colour goes to the button that picked it, and StartStroke later asks the strip by button
    // in the same way.
    m_strip->SetColour(button, map.Value(pixel.x(), pixel.y()));
}

// For changes complete in one press, the fill and the brush stamp. The canvas is made afresh and
// dropped afterwards; without one, nothing is begun and the result is empty.
std::optional<TPaintResult> TPixelPainter::PaintStep(const std::function<void(TPixelCanvas&)>& paint)
{
    std::optional<TPixelCanvas> canvas = m_document.PixelCanvas(ClashPolicy());
    if (!canvas) return std::nullopt;
    m_document.BeginPixelStroke();
    return Paint(*canvas, paint);
}

// The flag has to be up during PaintPixels: a change reported then would otherwise make
// DocumentChanged reset m_canvas, the very object canvas may refer to.
TPaintResult TPixelPainter::Paint(TPixelCanvas& canvas, const std::function<void(TPixelCanvas&)>& paint)
{
    m_painting = true;
    TPaintResult result = m_document.PaintPixels(canvas, paint);
    m_painting = false;
    return result;
}

void TPixelPainter::StartStroke(TTool tool, QPoint pixel, Qt::MouseButton button)
{
    const std::uint8_t value = m_strip->Colour(button);
    // The colour is fixed at the press, so choosing another one in the strip does not change a
    // stroke under way.
    if (tool == TTool::Fill) {
        if (const auto result = PaintStep([&](TPixelCanvas& c) { PaintFill(c, c.GridPointOf(pixel.x(), pixel.y()), value); }))
            ShowClashes(result->clashedCells);
        return;
    }
    m_canvas.reset();
    if (std::optional<TPixelCanvas> canvas = m_document.PixelCanvas(ClashPolicy()))
        m_canvas.emplace(std::move(*canvas));
    if (!m_canvas) return;
    m_document.BeginPixelStroke();
    const TGridPoint at = m_canvas->GridPointOf(pixel.x(), pixel.y());
    // Start and last point are both the press at first. The index map is stored before anything is
    // painted, because shapes restore their cells from it.
    m_stroke = TStroke{tool, button, value, at, at, m_document.IndexMap(), {}};
    m_clashed.clear();
    const TPaintResult result = Paint(*m_canvas, [&](TPixelCanvas& c) { c.Paint(at, value); });
    // The first pixel is painted for shapes too, so its cells must be restored along with the
    // shape's at the first move.
    m_stroke->shapeCells = result.changedCells;
    m_clashed = result.clashedCells;
    Repaint();
}

void TPixelPainter::ContinueStroke(QPoint pixel)
{
    if (!m_canvas) return;
    const TGridPoint to = m_canvas->GridPointOf(pixel.x(), pixel.y());
    // Several mouse positions can fall on one grid point, above all at high zoom; nothing is
    // painted again for them.
    if (to == m_stroke->last) return;
    const TGridPoint from = m_stroke->last;
    m_stroke->last = to;
    if (m_stroke->tool == TTool::Pen) {
        // The pen gets the last point as well as the new one, since a quick mouse skips pixels
        // between two events.
        const TPaintResult result =
            Paint(*m_canvas, [&](TPixelCanvas& c) { PaintPen(c, from, to, m_stroke->value); });
        std::vector<int> all;
        // Clashes add up along a pen stroke. set_union needs both lists sorted and keeps a shared
        // cell once: 3, 7 and 7, 9 give 3, 7, 9.
        std::set_union(m_clashed.begin(), m_clashed.end(), result.clashedCells.begin(), result.clashedCells.end(),
                       std::back_inserter(all));
        m_clashed = std::move(all);
        return;
    }
    // A shape is drawn afresh from the picture as it was at the press, so that its clashes show
    // while it is dragged and vanish where it no longer lies.
    const TPaintResult result = Paint(*m_canvas, [&](TPixelCanvas& c) {
        c.RestoreCells(m_stroke->before, m_stroke->shapeCells);
        PaintShape(c, to);
    });
    // Cells touched by earlier positions stay in the list: after 4, 5 and then 5, 6, the next move
    // restores 4, 5 and 6. A cell left out would keep remains of an older shape.
    std::vector<int> cells;
    std::set_union(m_stroke->shapeCells.begin(), m_stroke->shapeCells.end(), result.changedCells.begin(),
                   result.changedCells.end(), std::back_inserter(cells));
    m_stroke->shapeCells = std::move(cells);
    m_clashed = result.clashedCells;
    Repaint();
}

void TPixelPainter::PaintShape(TPixelCanvas& canvas, TGridPoint to)
{
    // Read at each move, so a change of the item during the drag shows at the next one.
    const bool filled = Checked("FillShape");
    const std::uint8_t value = m_stroke->value;
    switch (m_stroke->tool) {
    case TTool::Line: PaintLine(canvas, m_stroke->start, to, value); break;
    case TTool::Rectangle: PaintRectangle(canvas, m_stroke->start, to, value, filled); break;
    case TTool::Ellipse: PaintEllipse(canvas, m_stroke->start, to, value, filled); break;
    default: break;
    }
}

void TPixelPainter::EndStroke()
{
    m_stroke.reset();
    m_canvas.reset();
    ShowClashes(m_clashed);
}

// EndStroke passes m_clashed itself, so clearing m_clashed before this assignment would lose the
// cells. Starting a running timer begins its 700 ms anew, which gives new outlines their full
// time.
void TPixelPainter::ShowClashes(const std::vector<int>& cells)
{
    m_clashed = cells;
    if (!m_clashed.empty()) m_clashTimer->start();
    Repaint();
}

// --- the brush ---

void TPixelPainter::CopyBrush()
{
    if (!Active() || !m_area) return;
    const std::optional<TPixelCanvas> canvas = m_document.PixelCanvas(ClashPolicy());
    if (!canvas) return;
    // QRect's right and bottom lie inside the area: one starting at x 8 with width 4 has right 11,
    // so both corners given here belong to the brush. The qualifier is needed because the member
    // of the same name hides the free function.
    SharedBrush() = velkar::CopyBrush(*canvas, canvas->GridPointOf(m_area->left(), m_area->top()),
                                      canvas->GridPointOf(m_area->right(), m_area->bottom()));
    if (m_showText) m_showText(QString("Brush of %1 x %2 copied").arg(SharedBrush().width).arg(SharedBrush().height));
}

void TPixelPainter::ArmBrush()
{
    if (!Active() || SharedBrush().Empty()) return;
    // A picture without a pixel kind compares as unequal to any brush, so it is refused here as
    // well.
    if (SharedBrush().kind != Kind()) {
        if (m_showText)
            m_showText(QString("The brush is %1: it stamps on such pictures only")
                           .arg(QString::fromStdString(PixelKindName(SharedBrush().kind))));
        return;
    }
    // The brush stays armed after a stamp, so it can be set down several times until Esc or the
    // end of the mode.
    m_brushArmed = true;
    m_area.reset();
    Repaint();
}

void TPixelPainter::FlipBrushHorizontally() { SharedBrush() = FlippedHorizontally(SharedBrush()); Repaint(); }

void TPixelPainter::FlipBrushVertically() { SharedBrush() = FlippedVertically(SharedBrush()); Repaint(); }

void TPixelPainter::DropBrush()
{
    m_brushArmed = false;
    m_area.reset();
    Repaint();
}

void TPixelPainter::StampBrush(QPoint pixel)
{
    const TPixelBrush brush = SharedBrush();
    // Checked again at the stamp: since the brush was armed, another window may have copied one of
    // a different kind, or this picture may have changed its own.
    if (brush.Empty() || brush.kind != Kind()) return;
    if (const auto result =
            PaintStep([&](TPixelCanvas& c) { PaintBrush(c, brush, c.GridPointOf(pixel.x(), pixel.y())); }))
        ShowClashes(result->clashedCells);
}

// The overlay is on the view only while the mode is: the other layers keep the view to themselves.
void TPixelPainter::Repaint()
{
    // The view owns the layer; m_overlay just points to it and has to be cleared when the layer is
    // removed.
    if (Active() && m_overlay == nullptr)
        m_overlay = static_cast<TPixelOverlay*>(m_view.AddLayer(std::make_unique<TPixelOverlay>(*this)));
    if (!Active() && m_overlay != nullptr) {
        m_view.RemoveLayer(m_overlay);
        m_overlay = nullptr;
    }
    const TBitmap32& picture = m_document.Picture();
    // Set at each repaint, because a change of the document can bring a picture of another size,
    // and the grid and the cell numbering follow this rectangle.
    if (m_overlay != nullptr) m_overlay->SetLocation(QRectF(0, 0, picture.Width(), picture.Height()));
    m_view.viewport()->update();
}

}  // namespace velkar
