#include "ui/image/TImageForm.h"

#include "core/LoadStatusText.h"
#include "core/NumberText.h"
#include "core/SettingsLocation.h"
#include "core/TGraphic.h"
#include "convert/OpenPicture.h"
#include "convert/PerceptualSave.h"
#include "convert/SavePicture.h"
#include "prg/PrgSave.h"
#include "ui/image/TInterlaceFlicker.h"
#include "disk/TPrivateTempFile.h"
#include "formats/geos/TScrapPages.h"
#include "ui/QtBitmap.h"
#include "ui/WindowPlacement.h"
#include "ui/image/DrawingCursors.h"
#include "ui/image/DrawingLayers.h"
#include "ui/image/MenuOptions.h"
#include "ui/image/PixelMenu.h"
#include "ui/image/TPixelPainter.h"
#include "ui/image/RubberBand.h"
#include "ui/image/StatusTexts.h"
#include "ui/image/TColourForm.h"
#include "ui/image/TEffectsForm.h"
#include "ui/image/TFrameControls.h"
#include "ui/image/TImageView.h"
#include "ui/image/TStatusPanels.h"
#include "ui/image/TLumiForm.h"
#include "ui/image/TMonitorWidget.h"
#include "ui/image/TPictureJobRunner.h"
#include "ui/image/TSelectionFrame.h"
#include "ui/image/TTextForm.h"
#include "ui/image/TPictureDialogs.h"
#include "ui/image/TResizeForm.h"
#include "ui/image/TRotateForm.h"
#include "ui/image/ZoomRules.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMessageBox>
#include <QPainter>
#include <QSlider>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace velkar {

// What a picture's long commands show while they run.
constexpr const char* kConvertingCaption = "Converting";
constexpr const char* kResizingCaption = "Resizing";
constexpr const char* kRotatingCaption = "Rotating";
constexpr const char* kSavingCaption = "Saving";

// What the colour panels show while no pixel is under the mouse.
const QColor kNoPixelColour(0x80, 0x80, 0x80);

// An owner-drawn status-bar panel showing one colour.
class TColourPanel : public QWidget {
public:
    explicit TColourPanel(QWidget* parent) : QWidget(parent) { setFixedWidth(20); }
    void SetColour(const QColor& colour)
    {
        m_colour = colour;
        update();
    }
    QColor Colour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // One pixel is left free on each side, so neighbouring swatches stay apart.
        painter.fillRect(rect().adjusted(1, 1, -1, -1), m_colour);
    }

private:
    QColor m_colour = kNoPixelColour;
};

// The magnifying glass: the picture around its centre enlarged 10^(position / 50) times, the scale
// bar giving the position, in a frame shaded five pixels deep. The window keeps it on the mouse.
class TMagnifierLayer : public TViewLayer {
public:
    // Keeps a reference to the bar and reads it at each painting, so a move of the bar needs no
    // more than a repaint.
    explicit TMagnifierLayer(const QSlider& scaleBar) : m_scaleBar(scaleBar) {}
    void Paint(QPainter& painter, const QRect& screenRect, const TImageView& view) override
    {
        if (view.Picture() == nullptr || view.Picture()->Empty()) return;
        // Screen pixels for each picture pixel. With the bar at 50 and the view at scale 1 this is
        // 10, so a glass 64 pixels wide shows 6.4 picture pixels.
        const double magnification = MagnificationOfPosition(m_scaleBar.value()) * view.Scale();
        const QPointF centre = Location().center();
        const QSizeF seen(screenRect.width() / magnification, screenRect.height() / magnification);
        const QRectF source(centre - QPointF(seen.width() / 2, seen.height() / 2), seen);
        painter.save();
        // Without smoothing the enlarged pixels keep their hard edges.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        // Near the picture's border the source reaches beyond it; the black painted here stays
        // visible there.
        painter.fillRect(screenRect, Qt::black);
        painter.drawImage(QRectF(screenRect), WrapBitmap(*view.Picture()), source);
        // Five nested outlines of one pixel each, the strongest outermost, give the shading. Each
        // is drawn one pixel smaller because drawRect reaches one pixel past its size.
        constexpr int kShades[] = {35, 27, 19, 11, 3};
        QRect frame = screenRect;
        for (int alpha : kShades) {
            painter.setPen(QColor(0, 0, 0, alpha));
            painter.drawRect(frame.adjusted(0, 0, -1, -1));
            frame.adjust(1, 1, -1, -1);
        }
        painter.restore();
    }

private:
    const QSlider& m_scaleBar;
};

namespace {

constexpr int kMinWidth = 380;
constexpr int kMinHeight = 320;
constexpr int kMaxHeight = 650;
constexpr int kSwitchOffMs = 700;
constexpr int kMagnifierSize = 64;
// By panel number: 2, 4 and 6 are colour swatches, the others are texts.
constexpr int kPanelWidths[8] = {140, 115, 20, 90, 20, 80, 20, 100};
constexpr int kDefaultFontSize = 18;
// The colour dialog's cells: one row of the C64 colours, or 16 rows of mixed colours.
constexpr int kC64ColourCells = 16;
constexpr int kMixedColourCells = 256;
// From this number of colours on, the drawing colour is chosen from the mixed colours instead of
// the 16 palette colours.
constexpr int kMixedColourCount = 136;

QColor ToQColor(TColour32 colour)
{
    return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

TBitmap32 ScreenBitmap()
{
    // Converted to four bytes per pixel first, because the loop below copies whole rows of
    // TColour32. Going through the scan lines keeps the copy independent of how either image
    // spaces its rows.
    const QImage screen = MonitorPieceImage(TMonitorPiece::Screen).convertToFormat(QImage::Format_ARGB32);
    TBitmap32 picture(screen.width(), screen.height());
    for (int y = 0; y < screen.height(); ++y)
        std::memcpy(picture.ScanLine(y), screen.constScanLine(y), static_cast<std::size_t>(screen.width()) * 4);
    return picture;
}

// The longest text a panel shows for pictures up to 640 x 400 (GEOS pages, BFLI).
QString WidestPanelText(int panel)
{
    switch (panel) {
    case 0: return PositionPanelText(639, 399);
    case 1: return ColourPanelText(255, 255, 255);
    case 3: return C64PanelText(15);
    case 5: return kDrawingColourPanelText;
    // The swatches and panel 7 have no widest text. Panel 7 is widened by ShowLoadNote when it
    // gets one.
    default: return {};
    }
}

// The width that shows the text whole in the panel, frame and margins included: the given widths
// suit small fonts, larger desktop fonts need more.
int PanelWidthFor(const QLabel& panel, const QString& text)
{
    constexpr int kTextMargin = 8;
    return panel.fontMetrics().horizontalAdvance(text) + 2 * panel.frameWidth() + kTextMargin;
}

}  // namespace

TImageForm::TImageForm(TFrameControls& frame, QWidget* parent)
    : QMdiSubWindow(parent), m_frame(frame), m_view(new TImageView), m_statusBar(new TStatusPanels),
      m_timer1(new QTimer(this)), m_flicker(new TInterlaceFlicker(*m_view, this)),
      m_storage(SettingsFilePath(), "ImgForm"), m_areaFitting(new TAreaFitting(*this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setToolTip("Shows an image");
    m_monitor = new TMonitorWidget(m_view, m_statusBar);
    setWidget(m_monitor);
    m_jobs = new TPictureJobRunner(m_document, *m_statusBar, *this);
    setMinimumSize(kMinWidth, kMinHeight);
    setMaximumHeight(kMaxHeight);
    BuildStatusBar();
    m_view->SetPicture(&m_document.Picture());
    m_timer1->setInterval(kSwitchOffMs);
    m_timer1->setSingleShot(true);
    connect(m_timer1, &QTimer::timeout, this, &TImageForm::Timer1Timer);
    connect(m_monitor->Piece(TMonitorPiece::BottomRight), &TMonitorPieceBox::Clicked, this, &TImageForm::SwitchOffClick);
    connect(m_view, &TImageView::PictureMouseMove, this, &TImageForm::C64ImgMouseMove);
    connect(m_view, &TImageView::PictureMousePress, this, &TImageForm::C64ImgMouseDown);
    connect(m_view, &TImageView::PictureMouseRelease, this, &TImageForm::C64ImgMouseUp);
    connect(m_view, &TImageView::PictureMouseLeave, this, &TImageForm::C64ImgMouseLeave);
    connect(this, &QMdiSubWindow::aboutToActivate, this, &TImageForm::FormActivate);
    m_subscription = m_document.Subscribe([this](TDocumentChange change) { DocumentChanged(change); });
    CreatePixelPainter();
    FormCreate();
}

void TImageForm::CreatePixelPainter()
{
    m_pixelPainter = new TPixelPainter(
        m_document, *m_view, m_frame, *m_monitor,
        [this] { return !MagnifierOn() && m_selection == nullptr && !JobRunning(); },
        [this](const QString& text) { ShowPixelPainterText(text); });
    if (QAction* steps = m_frame.FindAction(kUndoStepsItem)) {
        m_document.SetUndoSteps(UndoStepsOf(*steps));
        connect(steps, &QAction::changed, this, [this, steps] { m_document.SetUndoSteps(UndoStepsOf(*steps)); });
    }
}

// The cell under the mouse while painting in C64 pixels; nothing to name: the load note again.
void TImageForm::ShowPixelPainterText(const QString& text)
{
    QLabel* panel = m_panels[7];
    panel->setText(text.isEmpty() ? m_loadNote : text);
    if (PanelWidthFor(*panel, text) > panel->width()) {
        panel->setFixedWidth(PanelWidthFor(*panel, text));
        m_monitor->updateGeometry();
    }
}

TImageForm::~TImageForm()
{
    // A job still running is cancelled and waited for before the document it would report to goes.
    delete m_jobs;
    m_jobs = nullptr;
    m_document.Unsubscribe(m_subscription);
    delete m_pixelPainter;  // before the view it watches
}

void TImageForm::FormCreate()
{
    m_frame.SizeBox()->setCurrentIndex(7);  // "18"
    const auto& names = m_document.PaletteNames();
    if (!names.empty()) {
        QComboBox* box = m_frame.PaletteBox();
        box->clear();
        for (const std::string& name : names) box->addItem(QString::fromStdString(name));
        // Palette numbers count from 1, the entries of the box from 0.
        box->setCurrentIndex(m_document.PaletteNumber() - 1);
    }
    if (!m_document.PaletteError().empty()) {
        // Reported, but the window still opens.
        auto* box = new QMessageBox(QMessageBox::Warning, "Velkar", QString::fromStdString(m_document.PaletteError()),
                                    QMessageBox::Ok, this);
        // open() returns at once, so the constructor can finish while the message is still
        // showing; the box deletes itself when closed.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    }
    m_storage.Restore(this);
}

void TImageForm::BuildStatusBar()
{
    for (int i = 0; i < 8; ++i) {
        if (i == 2 || i == 4 || i == 6) {
            // Maps panels 2, 4 and 6 to swatches 0, 1 and 2. Their places in m_panels must stay
            // null, because PanelText tells a swatch from a text by that.
            m_colourPanels[static_cast<std::size_t>((i - 2) / 2)] = new TColourPanel(m_statusBar);
            continue;
        }
        m_panels[i] = new QLabel(m_statusBar);
        m_panels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        m_panels[i]->setFixedWidth(std::max(kPanelWidths[i], PanelWidthFor(*m_panels[i], WidestPanelText(i))));
    }
    m_panels[5]->setText(kDrawingColourPanelText);
    // Each colour text stays on one line with its swatch when the bar wraps.
    m_statusBar->AddGroup({m_panels[0]});
    m_statusBar->AddGroup({m_panels[1], m_colourPanels[0]});
    m_statusBar->AddGroup({m_panels[3], m_colourPanels[1]});
    m_statusBar->AddGroup({m_panels[5], m_colourPanels[2]});
    m_statusBar->AddGroup({m_panels[7]});
}

QString TImageForm::PanelText(int panel) const
{
    if (panel < 0 || panel > 7) return {};
    if (m_panels[panel] != nullptr) return m_panels[panel]->text();
    const int colourPanel = (panel - 2) / 2;
    // A swatch answers with its colour's name, such as "#808080" while no pixel is under the
    // mouse.
    return m_colourPanels[colourPanel]->Colour().name();
}

void TImageForm::ShowLoadNote(const QString& note)
{
    // Kept apart from the label, because ShowItemUnderMouse writes item names over it and has to
    // bring the note back.
    m_loadNote = note;
    QLabel* panel = m_panels[7];
    panel->setText(note);
    panel->setToolTip(note);
    panel->setFixedWidth(std::max(kPanelWidths[7], PanelWidthFor(*panel, note)));
    m_monitor->updateGeometry();
}

void TImageForm::SetItemNamer(TItemNamer namer)
{
    m_itemNamer = std::move(namer);
    // The size serves as the sign that the names still fit: once a resize gives the picture
    // another size, ShowItemUnderMouse stops asking the namer. The sheet must therefore be loaded
    // before this call.
    m_itemSheetSize = QSize(m_document.Picture().Width(), m_document.Picture().Height());
}

// The item under the mouse, while the picture is still the sheet it was opened as; else the load
// note, if any.
void TImageForm::ShowItemUnderMouse(const QPoint& pixel)
{
    const QSize size(m_document.Picture().Width(), m_document.Picture().Height());
    const QString name = m_itemNamer && size == m_itemSheetSize ? m_itemNamer(pixel) : QString();
    m_panels[7]->setText(name.isEmpty() ? m_loadNote : name);
}

void TImageForm::LayOutForPicture()
{
    // Comes first, so that the resize below works on the normal window and not on a maximised one.
    showNormal();
    const TBitmap32& picture = m_document.Picture();
    // A small picture still gets the room of a 320 x 200 one, plus 16 pixels each way: a width of
    // 160 gives 336, a width of 640 gives 656.
    const int viewWidth = picture.Width() <= 320 ? 336 : picture.Width() + 16;
    const int viewHeight = picture.Height() <= 200 ? 216 : picture.Height() + 16;
    const QSize client = m_monitor->SizeForView(QSize(viewWidth, viewHeight));
    // What the title bar and borders add around the monitor. If either difference is negative,
    // isValid() is false and nothing is added.
    const QSize frameExtra = size() - m_monitor->size();
    resize(client + (frameExtra.isValid() ? frameExtra : QSize(0, 0)));
    UpdatePaletteBox();
    m_areaFitting->Want(geometry());
}

// The height limit is for the window in its normal state: maximised, it fills the MDI area.
void TImageForm::changeEvent(QEvent* event)
{
    // The limit is lifted before the base class handles the change and put back only after it has
    // handled the way back.
    if (event->type() == QEvent::WindowStateChange && isMaximized()) setMaximumHeight(QWIDGETSIZE_MAX);
    QMdiSubWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && !isMaximized()) setMaximumHeight(kMaxHeight);
}

void TImageForm::SetGeoPicture(std::unique_ptr<TGraphic> picture, std::unique_ptr<TPrivateTempFile> pagingFile)
{
    m_geoPicture = std::move(picture);
    m_pagingFile = std::move(pagingFile);
    m_scrapIndex = 1;
    if (m_geoPicture != nullptr) ShowScrapPosition();
}

// GEOS albums and geoWrite documents: the buttons step through the entries; the second picture
// loads the same file again with the next entry chosen.
void TImageForm::UpBtnClick()
{
    // Entries count from 1, so an index equal to the count is the last one and there is nothing
    // further to step to.
    if (m_geoPicture == nullptr || m_scrapIndex >= ScrapCountOf(*m_geoPicture)) return;
    ShowScrap(m_scrapIndex + 1);
}

void TImageForm::DownBtnClick()
{
    if (m_geoPicture == nullptr || m_scrapIndex <= 1) return;
    ShowScrap(m_scrapIndex - 1);
}

void TImageForm::ShowScrap(int index)
{
    if (JobRunning()) return;  // a picture of another entry would replace the one being worked on
    auto* pages = dynamic_cast<TScrapPages*>(m_geoPicture.get());
    if (pages == nullptr) return;
    const std::filesystem::path file = m_pagingFile != nullptr ? m_pagingFile->Path()
                                                               : std::filesystem::path(m_document.FileName());
    const std::string shownName = m_document.FileName();
    RunCommand([&] {
        pages->SetShowFirstScrap(false);
        pages->SetScrapIndex(static_cast<std::uint8_t>(index));
        m_geoPicture->LoadFromFile(file);
        m_scrapIndex = index;
        ShowLoadedPicture(*m_geoPicture, shownName, m_document);
        LayOutForPicture();
    });
    ShowScrapButtons();
    ShowScrapPosition();
}

void TImageForm::ShowScrapPosition()
{
    QString note = ScrapPositionText(m_scrapIndex, ScrapCountOf(*m_geoPicture));
    if (const auto found = LoadStatusText(*m_geoPicture)) note += "; " + QString::fromStdString(*found);
    ShowLoadNote(note);
}

// Only a window paging through a GEOS album or geoWrite document has entries to step to.
void TImageForm::ShowScrapButtons()
{
    // Without such a picture the count is 0 and both buttons are hidden. On entry 1 of 3 only the
    // up button shows, on entry 3 only the down button.
    const int count = m_geoPicture != nullptr ? ScrapCountOf(*m_geoPicture) : 0;
    if (QAction* up = m_frame.FindAction("UpBtn")) up->setVisible(m_scrapIndex < count);
    if (QAction* down = m_frame.FindAction("DownBtn")) down->setVisible(count > 0 && m_scrapIndex > 1);
}

// Called by the document through the subscription made in the constructor. A new undo state
// concerns the button alone; a new picture also concerns the view and the flicker.
void TImageForm::DocumentChanged(TDocumentChange change)
{
    if (change == TDocumentChange::Undo) UpdateUndoButton();
    if (change == TDocumentChange::Picture) {
        m_view->PictureChanged();
        UpdateUndoButton();
    }
    // A conversion may make or end an interlaced picture; a palette recolours its frames.
    if (change == TDocumentChange::Picture || change == TDocumentChange::Palette) UpdateFlicker();
}

// The button is one for every picture window, not only the active one: no interlaced picture
// keeps flickering (or stays calm) against what the button says.
void TImageForm::FlickerBtnClick()
{
    // Only this window may set whether the button is enabled, as that depends on the active
    // picture. The others just follow its check mark, which is why the loop does not call
    // UpdateFlicker on them.
    UpdateFlicker();
    if (QMdiArea* area = mdiArea())
        for (QMdiSubWindow* window : area->subWindowList())
            if (auto* other = qobject_cast<TImageForm*>(window); other != nullptr && other != this)
                other->FollowFlickerButton();
}

// The button offers the flicker view where the active picture has two frames.
void TImageForm::UpdateFlicker()
{
    if (QAction* flicker = m_frame.FindAction("FlickerBtn")) flicker->setEnabled(HoldsInterlacedFrames(m_document));
    FollowFlickerButton();
}

void TImageForm::FollowFlickerButton()
{
    const bool interlaced = HoldsInterlacedFrames(m_document);
    const QAction* flicker = m_frame.FindAction("FlickerBtn");
    // The bitmap is filled only by SwitchOffClick, so it doubles as the mark of a window on its
    // way out. Without this test a change of the button would start the flicker again over the
    // dark screen.
    const bool switchedOff = !m_switchedOffScreen.Empty();
    if (interlaced && flicker != nullptr && flicker->isChecked() && !switchedOff) {
        m_flicker->Show(InterlaceFramePicture(m_document, TInterlaceFrame::First),
                        InterlaceFramePicture(m_document, TInterlaceFrame::Second));
    } else if (m_flicker->Running()) {
        m_flicker->Stop(&m_document.Picture());
    }
}

void TImageForm::UpdateUndoButton()
{
    if (QAction* undo = m_frame.FindAction("UndoBtn")) undo->setEnabled(m_document.UndoEnabled());
    if (QAction* redo = m_frame.FindAction("RedoBtn")) redo->setEnabled(m_document.RedoEnabled());
}

// The palette box works on pictures drawn through the palette; a conversion or an undo step can
// change that, and so can another window becoming the active one. The box is one for all windows,
// each of which may draw in another palette: it names the one this picture is drawn in.
void TImageForm::UpdatePaletteBox()
{
    QComboBox* box = m_frame.PaletteBox();
    box->setEnabled(m_document.PaletteMapped());
    const int shown = m_document.PaletteNumber() - 1;
    if (shown >= 0 && shown < box->count()) box->setCurrentIndex(shown);
}

template <class TCommand>
bool TImageForm::RunCommand(TCommand command)
{
    if (JobRunning()) return false;  // the picture is being changed already
    bool ran = true;
    try {
        command();
    } catch (const std::exception& error) {
        QMessageBox::warning(this, "Velkar", QString::fromUtf8(error.what()));
        ran = false;
    }
    UpdateUndoButton();
    UpdatePaletteBox();
    return ran;
}

bool TImageForm::JobRunning() const
{
    return m_jobs != nullptr && m_jobs->Busy();
}

bool TImageForm::RunLongCommand(const QString& caption, TPictureJob::TWork work, TJobEnded ended, bool wait)
{
    const auto done = [this, ended = std::move(ended)](TPictureJob::TOutcome outcome, const std::string& error) {
        if (outcome == TPictureJob::TOutcome::Failed) QMessageBox::warning(this, "Velkar", QString::fromUtf8(error));
        if (ended) ended(outcome);
        UpdateUndoButton();
        UpdatePaletteBox();
    };
    return m_jobs->Run(caption, std::move(work), done, wait);
}

TConvertOptions TImageForm::MenuOptions() const
{
    return ConvertOptionsFromMenus(m_frame);
}

bool TImageForm::ConvertedPerceptually(TPerceptualCommand command)
{
    const TConvertOptions options = MenuOptions();
    if (options.method != TConvertMethod::Perceptual) return false;
    RunLongCommand(kConvertingCaption,
                   [command, options](TImageDocument& document) { RunPerceptualCommand(command, document, options); });
    return true;
}

bool TImageForm::DrawingToolActive() const
{
    const QAction* stop = m_frame.FindAction("Stopdrawing");
    // A missing menu item counts as no tool, so the mouse pans instead of drawing.
    return stop != nullptr && !stop->isChecked();
}

// Activation, closing, switching off -------------------------------------------------------------

void TImageForm::FormActivate()
{
    // Comes before the bar is set below, because MagnifierOff puts the position saved before the
    // glass back on the bar.
    if (MagnifierOn()) MagnifierOff();
    if (QAction* zoom = m_frame.FindAction("ZoomBtn")) zoom->setChecked(false);
    m_frame.ScaleBar()->setValue(kScaleBarOriginal);
    // Set directly as well: a slider that already stands at the new position sends no signal, and
    // this view could have kept another scale.
    m_view->SetScale(1.0);
    m_frame.SetBandBarEnabled(true);
    UpdateUndoButton();
    UpdatePaletteBox();
    ShowScrapButtons();
    UpdateFlicker();
}

void TImageForm::closeEvent(QCloseEvent* event)
{
    // What a job would still bring is not wanted once the window goes; the questions below are
    // about the picture as it is.
    m_jobs->Cancel();
    m_jobs->WaitForJob();
    if (!m_closeConfirmed && !ConfirmClose()) {
        event->ignore();
        return;
    }
    if (m_selection != nullptr) m_selection->Cancel();
    if (MagnifierOn()) ZoomBtnClick();
    m_storage.Save(this);
    m_frame.SetBandBarEnabled(false);
    QMdiSubWindow::closeEvent(event);
}

namespace {

TUnsavedAnswer AskWithMessageBox(QWidget* parent, const QString& caption)
{
    const auto button = QMessageBox::question(parent, "Velkar", QString("Save the changes to \"%1\"?").arg(caption),
                                              QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                              QMessageBox::Save);
    if (button == QMessageBox::Save) return TUnsavedAnswer::Save;
    if (button == QMessageBox::Discard) return TUnsavedAnswer::Discard;
    // Closing the box with Escape also ends up here, so the window stays open unless Save or
    // Discard was chosen.
    return TUnsavedAnswer::Cancel;
}

}  // namespace

bool TImageForm::ConfirmClose()
{
    if (m_document.Modified()) {
        const TUnsavedAnswer answer = m_askUnsaved ? m_askUnsaved(windowTitle()) : AskWithMessageBox(this, windowTitle());
        if (answer == TUnsavedAnswer::Cancel) return false;
        if (answer == TUnsavedAnswer::Save && !SavePictureAs(true)) return false;
    }
    m_closeConfirmed = true;
    return true;
}

void TImageForm::SwitchOffClick()
{
    // Held in a member because the view keeps only a pointer to it, and the screen has to last
    // until the timer runs out.
    m_switchedOffScreen = ScreenBitmap();
    // The flicker ends first, or its next frame would replace the switched-off screen.
    m_flicker->Stop(&m_switchedOffScreen);
    m_view->SetPicture(&m_switchedOffScreen);
    m_timer1->start();
}

void TImageForm::Timer1Timer()
{
    m_timer1->stop();
    // Goes through closeEvent like any other close, so unsaved changes are still asked about after
    // the 700 ms.
    close();
}

// Mouse: status bar, panning, the magnifier --------------------------------------------------------

void TImageForm::ShowPixelUnderMouse(const QPoint& pixel)
{
    const TBitmap32& picture = m_document.Picture();
    const bool inside = pixel.x() >= 0 && pixel.y() >= 0 && pixel.x() < picture.Width() && pixel.y() < picture.Height();
    // Comes before the test for inside, so that panel 7 is also updated while the mouse is beside
    // the picture.
    if (m_itemNamer) ShowItemUnderMouse(pixel);
    if (!inside) {
        // Beside the picture there is no pixel to name: the panels are cleared.
        for (int panel : {0, 1, 3}) m_panels[panel]->clear();
        m_colourPanels[0]->SetColour(kNoPixelColour);
        m_colourPanels[1]->SetColour(kNoPixelColour);
        return;
    }
    const TColour32 colour = picture.Pixel(pixel.x(), pixel.y());
    // The index of the nearest C64 colour is used twice below: for the text and, through the
    // current palette, for the second swatch.
    m_c64UnderMouse = m_document.Matcher().TFColorToC64(colour);
    m_panels[0]->setText(PositionPanelText(pixel.x(), pixel.y()));
    m_panels[1]->setText(ColourPanelText(RedOf(colour), GreenOf(colour), BlueOf(colour)));
    m_panels[3]->setText(C64PanelText(m_c64UnderMouse));
    m_colourPanels[0]->SetColour(ToQColor(colour));
    m_colourPanels[1]->SetColour(ToQColor(m_document.C64Colors32()[m_c64UnderMouse]));
    m_colourPanels[2]->SetColour(ToQColor(m_document.DrawingColour()));
}

void TImageForm::C64ImgMouseMove(QPointF picturePoint, Qt::MouseButtons buttons, Qt::KeyboardModifiers)
{
    // The window's hint is for a mouse at rest: over a picture being looked at it only covers it.
    if (QToolTip::isVisible()) QToolTip::hideText();
    if (m_panning) {
        const QPoint now = m_view->PictureToViewport(picturePoint);
        m_view->ScrollBy(now - m_panStart);
        m_panStart = m_view->PictureToViewport(picturePoint);
        return;
    }
    if (m_draggingMagnifier) {
        ResizeMagnifier(picturePoint - m_dragStart);
        return;
    }
    m_mousePoint = QPoint(static_cast<int>(std::floor(picturePoint.x())), static_cast<int>(std::floor(picturePoint.y())));
    ShowPixelUnderMouse(m_mousePoint);
    if (MagnifierOn()) {
        CentreMagnifierOn(picturePoint);
        return;
    }
    UpdatePreview();
    if (buttons.testFlag(Qt::LeftButton)) ContinueStroke({m_mousePoint.x(), m_mousePoint.y()});
}

void TImageForm::C64ImgMouseDown(QPointF picturePoint, Qt::MouseButton button, Qt::KeyboardModifiers)
{
    if (MagnifierOn()) {
        // The glass is on the mouse: dragging with the left button sizes it around its centre.
        if (button == Qt::LeftButton) {
            m_draggingMagnifier = true;
            m_dragStart = picturePoint;
            m_dragStartLocation = m_magnifier->Location();
        }
        return;
    }
    if (DrawingToolActive()) {
        if (button == Qt::LeftButton && !JobRunning())
            DrawAt({static_cast<int>(std::floor(picturePoint.x())), static_cast<int>(std::floor(picturePoint.y()))});
        return;
    }
    if (button == Qt::LeftButton) {
        m_panning = true;
        m_panStart = m_view->PictureToViewport(picturePoint);
        m_view->viewport()->setCursor(Qt::SizeAllCursor);
    }
}

// The glass is where the mouse is: with the mouse gone from the picture it goes too, and comes back
// with the mouse.
void TImageForm::C64ImgMouseLeave()
{
    if (!MagnifierOn() || m_draggingMagnifier) return;
    m_magnifier->SetVisible(false);
    m_view->viewport()->update();
}

// The window's hint, "Shows an image", is not shown over the picture while the magnifier is on:
// it would hide the glass the user is looking through.
bool TImageForm::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && MagnifierOn()) {
        const QPoint at = m_view->viewport()->mapFrom(this, static_cast<QHelpEvent*>(event)->pos());
        if (m_view->viewport()->rect().contains(at)) {
            QToolTip::hideText();
            return true;
        }
    }
    return QMdiSubWindow::event(event);
}

void TImageForm::C64ImgMouseUp(QPointF, Qt::MouseButton button, Qt::KeyboardModifiers)
{
    if (button != Qt::LeftButton && button != Qt::RightButton) return;
    // A right release ends panning and sizing as well, but a stroke ends only with the left button
    // that began it.
    if (button == Qt::LeftButton) EndStroke();
    m_draggingMagnifier = false;
    if (m_panning) {
        m_panning = false;
        // Simply unsetting is enough: panning starts only with no drawing tool active, so there is
        // no tool cursor to bring back.
        m_view->viewport()->unsetCursor();
    }
}

// Zoom and magnifier -----------------------------------------------------------------------------

void TImageForm::ScaleBarChange()
{
    QSlider* bar = m_frame.ScaleBar();
    // With the glass on, the bar stands for its magnification and not for the view's scale. The
    // layer reads the bar while painting, so a repaint is all it takes.
    if (MagnifierOn()) {
        m_view->viewport()->update();
        return;
    }
    // SnapScalePosition must return an already snapped position unchanged, because setValue below
    // leads straight back into this method.
    const int snapped = SnapScalePosition(bar->value());
    if (snapped != bar->value()) {
        bar->setValue(snapped);  // comes back here with the snapped position
        return;
    }
    m_view->SetScale(ScaleOfPosition(snapped));
}

void TImageForm::ScaleBarMouseDown(bool rightButton)
{
    if (!rightButton) return;
    // A right click means the starting value of whatever the bar controls at the moment: the
    // glass's first magnification, or the picture's original size.
    if (MagnifierOn()) {
        m_frame.ScaleBar()->setValue(kScaleBarMagnifierStart);
        m_view->viewport()->update();
        return;
    }
    m_frame.ScaleBar()->setValue(kScaleBarOriginal);
    m_view->SetScale(1.0);
}

void TImageForm::ZoomBtnClick()
{
    if (MagnifierOn()) {
        MagnifierOff();
        return;
    }
    QSlider* bar = m_frame.ScaleBar();
    // The bar is about to be used for the magnification, so MagnifierOff needs this to restore
    // both the bar and the view.
    m_savedScalePosition = bar->value();
    auto layer = std::make_unique<TMagnifierLayer>(*bar);
    // The glass appears in the middle of the visible part and jumps to the mouse with the next
    // move.
    const QPointF centre = m_view->ViewportToPicture(m_view->viewport()->rect().center());
    layer->SetLocation(QRectF(centre.x() - kMagnifierSize / 2, centre.y() - kMagnifierSize / 2, kMagnifierSize,
                              kMagnifierSize));
    // The view owns the layer from here on; the plain pointer is good until RemoveLayer. The layer
    // is in place before the bar moves, so ScaleBarChange treats the new position as a
    // magnification and leaves the view's scale alone.
    m_magnifier = static_cast<TMagnifierLayer*>(m_view->AddLayer(std::move(layer)));
    bar->setValue(kScaleBarMagnifierStart);
    if (QAction* zoom = m_frame.FindAction("ZoomBtn")) zoom->setChecked(true);
}

void TImageForm::CentreMagnifierOn(const QPointF& picturePoint)
{
    const QSizeF size = m_magnifier->Location().size();
    m_magnifier->SetLocation(QRectF(picturePoint - QPointF(size.width() / 2, size.height() / 2), size));
    m_magnifier->SetVisible(true);
    m_view->viewport()->update();
}

// Dragging right or down widens the glass, left or up narrows it; its centre stays.
void TImageForm::ResizeMagnifier(const QPointF& dragged)
{
    // The fields are left, top, right, bottom, so this grips the bottom right corner. As the
    // centre is kept, the opposite side moves too: 64 wide dragged 10 to the right becomes 84.
    constexpr TRubberGrip kBottomRight{false, false, true, true};
    m_magnifier->SetLocation(DragRubberBand(m_dragStartLocation, kBottomRight, dragged, true));
    m_view->viewport()->update();
}

void TImageForm::MagnifierOff()
{
    m_view->RemoveLayer(m_magnifier);
    // Cleared before the bar moves back, so that ScaleBarChange again takes the position as the
    // scale of the picture.
    m_magnifier = nullptr;
    m_draggingMagnifier = false;
    if (QAction* zoom = m_frame.FindAction("ZoomBtn")) zoom->setChecked(false);
    m_frame.ScaleBar()->setValue(m_savedScalePosition);
    // Set explicitly, because the bar sends no signal when it already stands at the saved
    // position.
    m_view->SetScale(ScaleOfPosition(m_savedScalePosition));
}

// Saving ---------------------------------------------------------------------------------------

namespace {

// "*.ext" of "Name (*.ext)" without its "*.": the extension a filter saves; empty when it names none.
QString FilterSuffix(const QString& filter)
{
    const qsizetype open = filter.lastIndexOf("(*.");
    if (open < 0 || !filter.endsWith(')')) return {};
    // For "Koala (*.koa)" the opening is at 6 and the length 13, so 3 characters from position 9
    // are taken: "koa".
    return filter.mid(open + 3, filter.size() - open - 4);
}

std::optional<TSaveAnswer> AskWithFileDialog(QWidget* parent, const TSaveQuestion& question)
{
    QFileDialog dialog(parent, question.title, question.folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);  // asks before replacing a file
    dialog.setNameFilters(question.filters);
    // A name typed without an extension takes the chosen filter's, so that it is saved in the
    // format the user picked.
    const auto followFilter = [&dialog, &question](const QString& filter) {
        const QString suffix = FilterSuffix(filter);
        // A filter that names no extension falls back to the suffix given with the question.
        dialog.setDefaultSuffix(suffix.isEmpty() ? question.defaultSuffix : suffix);
    };
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, followFilter);
    dialog.selectNameFilter(question.selectedFilter);
    // The signal reports the user's choice of a filter, so the suffix for the starting one is set
    // by hand.
    followFilter(dialog.selectedNameFilter());
    dialog.selectFile(question.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return TSaveAnswer{dialog.selectedFiles().front().toStdString(), dialog.selectedNameFilter()};
}

// "Name (*.ext)|*.ext|..." as the dialog's list of filters.
QStringList DialogFilters(const std::string& filter)
{
    const QStringList parts = QString::fromStdString(filter).split('|');
    QStringList filters;
    // The even parts are the names with their patterns in brackets, which is the form Qt reads;
    // the odd parts repeat the bare pattern and are skipped.
    for (qsizetype i = 0; i < parts.size(); i += 2) filters << parts[i];
    return filters;
}

// The picture format a program chosen with this filter shows: the filter's kind of program, else
// (a name typed ending in .prg under another filter) a Koala picture.
std::string ProgramPictureExtension(const QString& filter)
{
    for (const TViewerProgramChoice& choice : ViewerProgramChoices())
        if (filter == choice.filter) return choice.pictureExtension;
    return kViewerProgramPictureExtension;
}

// The extension whose format the file is written in: a program holds a picture of its kind.
std::string WrittenExtension(const TSaveAnswer& answer)
{
    return IsPrgFileName(answer.file) ? ProgramPictureExtension(answer.filter) : answer.file.extension().string();
}

// The extension of the file last chosen in any picture window's save dialog, for this session.
std::string& LastChosenSaveExtension()
{
    static std::string extension;
    return extension;
}

// Every kind of program is a .prg: the kind chosen last in this session, so that a dialog starting
// at a program starts at that kind rather than at the first.
QString& LastChosenProgramFilter()
{
    static QString filter;
    return filter;
}

// Program filters all carry the extension .prg, so the extension alone cannot tell one kind from
// another. When the starting filter is a program, the kind chosen last takes its place; with none
// chosen yet, indexOf gives -1 and the starting filter stays.
int StartingProgramKind(const QStringList& filters, const std::vector<std::string>& filterExtensions, int initial)
{
    // A negative index turns into a huge unsigned one, fails the range test below and is handed
    // back unchanged.
    const auto at = static_cast<std::size_t>(initial);
    if (at >= filterExtensions.size() || filterExtensions[at] != ".prg") return initial;
    const qsizetype last = filters.indexOf(LastChosenProgramFilter());
    return last >= 0 ? static_cast<int>(last) : initial;
}

}  // namespace

void TImageForm::SaveBtnClick()
{
    SavePictureAs();
}

bool TImageForm::SavePictureAs(bool waitForIt)
{
    if (JobRunning()) return false;
    const auto formats = SaveableSettingsFormats();
    const std::filesystem::path shown = windowTitle().toStdString();
    const std::string opened = std::filesystem::path(m_document.FileName()).extension().string();
    // The formats, then each kind of program that shows the picture on a C64.
    QStringList filters = DialogFilters(SaveDialogFilter(formats));
    std::vector<std::string> filterExtensions = SaveFilterExtensions(formats);
    for (const TViewerProgramChoice& choice : ViewerProgramChoices()) {
        filters << choice.filter;
        filterExtensions.push_back(".prg");
    }
    const int initial = StartingProgramKind(
        filters, filterExtensions,
        InitialSaveFilter(filterExtensions, {shown.extension().string(), opened}, LastChosenSaveExtension()));
    const TSaveQuestion question{"Save picture",
                                 filters,
                                 QString::fromStdString(shown.parent_path().string()),
                                 QString::fromStdString(shown.filename().string()),
                                 QString::fromStdString(opened.empty() ? opened : opened.substr(1)),
                                 filters.value(initial)};
    const auto answer = m_askSaveFile ? m_askSaveFile(question) : AskWithFileDialog(this, question);
    if (!answer) return false;
    const std::filesystem::path& chosen = answer->file;
    LastChosenSaveExtension() = chosen.extension().string();
    if (IsPrgFileName(chosen) && answer->filter.endsWith("(*.prg)")) LastChosenProgramFilter() = answer->filter;
    const QString previousTitle = windowTitle();
    setWindowTitle(QString::fromStdString(chosen.string()));
    TSaveRequest request;
    request.fileName = chosen;
    request.options = MenuOptions();
    request.replaceExisting = true;  // the dialog asked before choosing an existing file
    const QAction* selectArea = m_frame.FindAction("Selectarea1");
    const std::string writtenExtension = WrittenExtension(*answer);
    const TSaveWriter writer = SaveWriterFor(writtenExtension, formats);
    // A PC picture holds the picture as shown, unfitted: it has no area to select.
    if (selectArea != nullptr && selectArea->isChecked() && !IsPcWriter(writer)) {
        if (writer == TSaveWriter::None) return false;  // nothing to save in: nothing to select either
        const bool fliArea = writer == TSaveWriter::Fli || writer == TSaveWriter::Ifli;
        TSelectionFrame selection(*m_view, QRect(0, 0, fliArea ? kFliVisibleWidth : kC64Width, kC64Height));
        m_selection = &selection;
        const std::optional<QRect> area = selection.Run();
        m_selection = nullptr;
        if (!area) return false;
        request.fitting = TFitting::SelectArea;
        request.selection = TRect{area->left(), area->top(), area->right() + 1, area->bottom() + 1};
    }
    // Written by the work (on the job's thread), read once the job ended.
    const auto result = std::make_shared<TSaveResult>(TSaveResult::NoFormat);
    const auto save = [request, writtenExtension, result](TImageDocument& document) {
        if (IsPrgFileName(request.fileName)) {
            SaveViewerProgram(document, request, writtenExtension);
            *result = TSaveResult::Written;
        } else {
            *result = SavePicture(document, request);
        }
    };
    // Known when the save ended before RunLongCommand returns: a small picture, or waitForIt.
    const auto written = std::make_shared<bool>(false);
    const auto saved = [this, result, written, previousTitle](TPictureJob::TOutcome outcome) {
        // A cancelled save wrote nothing: the window still stands for the file it stood for.
        if (outcome == TPictureJob::TOutcome::Cancelled) setWindowTitle(previousTitle);
        if (outcome != TPictureJob::TOutcome::Done || *result != TSaveResult::Written) return;
        *written = true;
        m_document.SetModified(false);
        // The window now stands for the file just written: what was said about reading the old
        // one (read as another layout, truncated, shown black) no longer holds.
        ShowLoadNote({});
    };
    RunLongCommand(kSavingCaption, save, saved, waitForIt);
    return *written;
}

// Palette and undo -------------------------------------------------------------------------------

void TImageForm::PaletteBoxChange()
{
    if (JobRunning()) {
        // The job's picture is drawn in the palette it started with; the box shows that one.
        m_frame.PaletteBox()->setCurrentIndex(m_document.PaletteNumber() - 1);
        return;
    }
    RunCommand([this] { m_document.PaletteBoxChange(m_frame.PaletteBox()->currentIndex()); });
}

void TImageForm::UndoBtnClick()
{
    RunCommand([this] { m_document.UndoBtnClick(); });
}

void TImageForm::RedoBtnClick()
{
    RunCommand([this] { m_document.RedoBtnClick(); });
}

// Conversions ------------------------------------------------------------------------------------

void TImageForm::Btn2ColClick()
{
    if (ConvertedPerceptually(TPerceptualCommand::Hires)) return;
    RunLongCommand(kConvertingCaption, [options = MenuOptions()](TImageDocument& d) { d.Btn2ColClick(options); });
}
void TImageForm::BtnMcColClick()
{
    if (ConvertedPerceptually(TPerceptualCommand::Multicolour)) return;
    RunLongCommand(kConvertingCaption, [options = MenuOptions()](TImageDocument& d) { d.BtnMcColClick(options); });
}
void TImageForm::Btn16ColClick()
{
    if (ConvertedPerceptually(TPerceptualCommand::GoDot)) return;
    RunLongCommand(kConvertingCaption, [](TImageDocument& d) { d.Btn16ColClick(); });
}
void TImageForm::BtnGreyClick()
{
    if (ConvertedPerceptually(TPerceptualCommand::Grey)) return;
    RunLongCommand(kConvertingCaption, [options = MenuOptions()](TImageDocument& d) { d.BtnGreyClick(options); });
}
void TImageForm::BtnFliColClick()
{
    if (ConvertedPerceptually(TPerceptualCommand::Fli)) return;
    RunLongCommand(kConvertingCaption, [](TImageDocument& d) { d.BtnFliColClick(); });
}
void TImageForm::Btn136ColClick()
{
    if (ConvertedPerceptually(TPerceptualCommand::Ifli)) return;
    RunLongCommand(kConvertingCaption, [options = MenuOptions()](TImageDocument& d) { d.Btn136ColClick(options); });
}
void TImageForm::ColMCIBtnClick()
{
    if (ConvertedPerceptually(TPerceptualCommand::Mci)) return;
    RunLongCommand(kConvertingCaption, [](TImageDocument& d) { d.ColMCIBtnClick(); });
}

// Picture operations -----------------------------------------------------------------------------

void TImageForm::MirrorBtnClick()
{
    const QAction* horizontal = m_frame.FindAction("horizontal");
    // Vertical is also the answer when the menu item cannot be found.
    const TMirrorDirection direction =
        horizontal != nullptr && horizontal->isChecked() ? TMirrorDirection::Horizontal : TMirrorDirection::Vertical;
    RunCommand([this, direction] { m_document.MirrorBtnClick(direction); });
}

// Resize, the colour adjustments and the effects record their undo step before the dialog opens,
// so a cancelled dialog still leaves one; rotate records it on OK.
void TImageForm::ResizeBtnClick()
{
    if (JobRunning()) return;
    TResizeForm& dialog = m_frame.PictureDialogs().Resize();
    RunCommand([this] { m_document.BeginOperation(); });
    dialog.PrepareFor(m_document.Picture().Width(), m_document.Picture().Height());
    if (dialog.exec() != QDialog::Accepted) return;
    RunLongCommand(kResizingCaption, [request = dialog.Request(), options = MenuOptions()](TImageDocument& d) {
        d.ResizeTo(request, options);
    });
}

void TImageForm::RotBtnClick()
{
    if (JobRunning()) return;
    TRotateForm& dialog = m_frame.PictureDialogs().Rotate();
    dialog.OpenOn(m_document.Picture(), RotateMode());
    if (dialog.exec() != QDialog::Accepted) return;
    RunLongCommand(kRotatingCaption,
                   [angle = dialog.Angle(), mode = RotateMode(), options = MenuOptions()](TImageDocument& d) {
                       d.RotateBy(angle, mode, options);
                   });
}

void TImageForm::LumiBtnClick()
{
    RunTrueColourDialog(m_frame.PictureDialogs().Lumi());
}

void TImageForm::EffectBtnClick()
{
    RunTrueColourDialog(m_frame.PictureDialogs().Effects());
}

template <class TDialog>
void TImageForm::RunTrueColourDialog(TDialog& dialog)
{
    if (JobRunning()) return;
    RunCommand([this] { m_document.BeginOperation(); });
    dialog.OpenOn(m_document.Picture());
    if (dialog.exec() != QDialog::Accepted) return;
    RunCommand([this, &dialog] { m_document.TakeTrueColourResult(dialog.Preview()); });
}

TRotateMode TImageForm::RotateMode() const
{
    const auto checked = [this](const char* name) {
        const QAction* action = m_frame.FindAction(name);
        return action != nullptr && action->isChecked();
    };
    if (checked("ScaleRot")) return TRotateMode::Scale;
    if (checked("ResizeRot")) return TRotateMode::Resize;
    // The fallback when neither of the other two items is checked or found.
    return TRotateMode::Cut;
}

// The option items only set their own check mark (the others of their group clear themselves).
#define VELKAR_CHECK_OWN_ITEM(handler, item)                                   \
    void TImageForm::handler()                                                  \
    {                                                                           \
        if (QAction* action = m_frame.FindAction(item)) action->setChecked(true); \
    }
// Each line defines one handler: caClick, for instance, checks the item "ca". The mark is set and
// not toggled, so clicking an item that is already checked leaves it checked.
VELKAR_CHECK_OWN_ITEM(caClick, "ca")
VELKAR_CHECK_OWN_ITEM(cbClick, "cb")
VELKAR_CHECK_OWN_ITEM(ccClick, "cc")
VELKAR_CHECK_OWN_ITEM(Ditherto16colors1Click, "Ditherto16colors1")
VELKAR_CHECK_OWN_ITEM(Onsinglepixels1Click, "Onsinglepixels1")
VELKAR_CHECK_OWN_ITEM(Ondoublepixels1Click, "Ondoublepixels1")
VELKAR_CHECK_OWN_ITEM(Render1Click, "Render1")
VELKAR_CHECK_OWN_ITEM(Render2Click, "Render2")
VELKAR_CHECK_OWN_ITEM(Resize1Click, "Resize1")
VELKAR_CHECK_OWN_ITEM(Selectarea1Click, "Selectarea1")
VELKAR_CHECK_OWN_ITEM(verticalClick, "vertical")
VELKAR_CHECK_OWN_ITEM(horizontalClick, "horizontal")
VELKAR_CHECK_OWN_ITEM(ScaleRotClick, "ScaleRot")
VELKAR_CHECK_OWN_ITEM(ResizeRotClick, "ResizeRot")
VELKAR_CHECK_OWN_ITEM(CutRotClick, "CutRot")
#undef VELKAR_CHECK_OWN_ITEM

// Drawing ----------------------------------------------------------------------------------------

void TImageForm::PenClick() { SelectTool("Pen", TDrawingTool::Pen); }
void TImageForm::LineClick() { SelectTool("Line", TDrawingTool::Line); }
void TImageForm::SquareClick() { SelectTool("Square", TDrawingTool::Square); }
void TImageForm::EllipseClick() { SelectTool("Ellipse", TDrawingTool::Ellipse); }
void TImageForm::TextClick() { SelectTool("Text", TDrawingTool::Text); }
void TImageForm::FillClick() { SelectTool("Fill", TDrawingTool::Fill); }
void TImageForm::SprayClick() { SelectTool("Spray", TDrawingTool::Spray); }
void TImageForm::StopdrawingClick() { SelectTool("Stopdrawing", TDrawingTool::None); }

void TImageForm::FillShapeClick()
{
    // The item toggles itself; an open preview follows it.
    UpdatePreview();
}

bool TImageForm::ItemChecked(const char* objectName) const
{
    const QAction* action = m_frame.FindAction(objectName);
    return action != nullptr && action->isChecked();
}

// The check marks in the menu are the only record of the current tool, so it is looked up afresh
// when needed and cannot differ from what the menu shows.
TDrawingTool TImageForm::CheckedTool() const
{
    constexpr std::pair<const char*, TDrawingTool> kTools[] = {
        {"Pen", TDrawingTool::Pen},   {"Line", TDrawingTool::Line}, {"Square", TDrawingTool::Square},
        {"Ellipse", TDrawingTool::Ellipse}, {"Text", TDrawingTool::Text}, {"Fill", TDrawingTool::Fill},
        {"Spray", TDrawingTool::Spray}};
    for (const auto& [item, tool] : kTools)
        if (ItemChecked(item)) return tool;
    return TDrawingTool::None;
}

// The tools are radio items: checking one unchecks the others. A shape waiting for its second
// click is dropped when another tool is chosen.
void TImageForm::SelectTool(const char* item, TDrawingTool tool)
{
    if (QAction* action = m_frame.FindAction(item)) action->setChecked(true);
    // Choosing the same tool again keeps a shape that is waiting for its second click.
    if (m_preview != nullptr && m_preview->Tool() != tool) RemovePreview();
    if (tool == TDrawingTool::None)
        m_view->viewport()->unsetCursor();
    else
        m_view->viewport()->setCursor(DrawingCursor(tool));
}

void TImageForm::DrawAt(TPixelPoint point)
{
    const TPictureMode mode = m_document.PictureMode();
    const TColour32 colour = m_document.DrawingColour();
    switch (const TDrawingTool tool = CheckedTool()) {
    case TDrawingTool::Pen:
        ApplyDrawing([=](TBitmap32& picture) { PenAt(picture, mode, point, colour); });
        // Remembers where the stroke began. moved stays false until the mouse reaches another
        // pixel, so a single click leaves EndStroke nothing to do.
        m_stroke = TFreehandStroke{point, false};
        break;
    case TDrawingTool::Spray:
        ApplyDrawing([=](TBitmap32& picture) { SprayAt(picture, mode, point, colour); });
        m_stroke = TFreehandStroke{point, false};
        break;
    case TDrawingTool::Fill: ApplyDrawing([=](TBitmap32& picture) { FillAt(picture, mode, point, colour); }); break;
    case TDrawingTool::Line:
    case TDrawingTool::Square:
    // A shape needs two presses, so the first one draws nothing into the picture.
    case TDrawingTool::Ellipse: TwoPointClick(tool, point); break;
    case TDrawingTool::Text: WriteText(point); break;
    case TDrawingTool::None: break;
    }
}

void TImageForm::ApplyDrawing(const std::function<void(TBitmap32&)>& draw)
{
    RunCommand([&] { m_document.Draw(draw, MenuOptions()); });
}

// Pen and spray go on drawing while the button is held: straight onto the picture, converted once
// when the button is let go, all in the step of the first click.
void TImageForm::ContinueStroke(TPixelPoint point)
{
    // Several mouse moves can fall on the same pixel; skipping them keeps the spray from being
    // applied again without real movement.
    if (!m_stroke || point == m_stroke->last) return;
    const TPictureMode mode = m_document.PictureMode();
    const TColour32 colour = m_document.DrawingColour();
    const TPixelPoint from = m_stroke->last;
    // DrawAt begins strokes only for pen and spray, so the other case is the spray. The pen joins
    // the last point to the new one, which closes the gaps a fast mouse leaves; the spray is
    // applied at the new point alone.
    if (CheckedTool() == TDrawingTool::Pen)
        m_document.ContinueStroke([=](TBitmap32& picture) { PenStroke(picture, mode, from, point, colour); });
    else
        m_document.ContinueStroke([=](TBitmap32& picture) { SprayAt(picture, mode, point, colour); });
    m_stroke = TFreehandStroke{point, true};
}

void TImageForm::EndStroke()
{
    // Read before the reset, which drops the stroke. The conversion at the end is needed only if
    // ContinueStroke drew something after the first press.
    const bool moved = m_stroke && m_stroke->moved;
    m_stroke.reset();
    if (moved) RunCommand([&] { m_document.EndStroke(MenuOptions()); });
}

void TImageForm::TwoPointClick(TDrawingTool tool, TPixelPoint point)
{
    // The first click stores the starting point and puts a preview layer over the picture; the
    // second takes the layer away and draws the shape for good.
    if (m_awaitingStart) {
        m_startPoint = point;
        m_awaitingStart = false;
        auto preview = std::make_unique<TDrawingPreviewLayer>(tool, QPoint(point.x, point.y));
        const TBitmap32& picture = m_document.Picture();
        // The layer covers the whole picture, so the shape can follow the mouse anywhere on it.
        preview->SetLocation(QRectF(0, 0, picture.Width(), picture.Height()));
        m_preview = static_cast<TDrawingPreviewLayer*>(m_view->AddLayer(std::move(preview)));
        // The preview ends at m_mousePoint, so it is put on the click itself and the shape starts
        // as a single point.
        m_mousePoint = QPoint(point.x, point.y);
        UpdatePreview();
        return;
    }
    // Also sets m_awaitingStart again, so the next click begins a new shape even if the drawing
    // below fails.
    RemovePreview();
    const TPictureMode mode = m_document.PictureMode();
    const TColour32 colour = m_document.DrawingColour();
    const TPixelPoint start = m_startPoint;
    const bool filled = ItemChecked("FillShape");
    ApplyDrawing([=](TBitmap32& picture) {
        if (tool == TDrawingTool::Line) LineBetween(picture, mode, start, point, colour);
        if (tool == TDrawingTool::Square) SquareBetween(picture, mode, start, point, colour, filled);
        if (tool == TDrawingTool::Ellipse) EllipseBetween(picture, mode, start, point, colour, filled);
    });
}

void TImageForm::WriteText(TPixelPoint point)
{
    const std::optional<QString> text = m_askText ? m_askText() : m_frame.PictureDialogs().Text().AskText();
    // Cancelling the question and leaving the text empty both end here, before an undo step could
    // be recorded.
    if (!text || text->isEmpty()) return;
    // A size that cannot be read as a number becomes kDefaultFontSize.
    QFont font(m_frame.FontBox()->currentFont().family(),
               StrToIntDef(m_frame.SizeBox()->currentText().toStdString(), kDefaultFontSize));
    // C64 pixels have hard edges; smoothed letters would only bring stray colours to convert.
    font.setStyleStrategy(QFont::NoAntialias);
    const QColor colour = ToQColor(m_document.DrawingColour());
    // A picture mode can ask for more than one origin; the text is painted once at each of them.
    const std::vector<TPixelPoint> origins = TextOrigins(m_document.PictureMode(), point);
    ApplyDrawing([&](TBitmap32& picture) {
        // An empty picture has no pixels to wrap, and a painter could not begin on such an image.
        if (picture.Empty()) return;
        // Painted straight into the picture's pixels.
        QImage image(reinterpret_cast<uchar*>(picture.Bits()), picture.Width(), picture.Height(),
                     picture.Width() * static_cast<int>(sizeof(TColour32)), QImage::Format_ARGB32);
        // Declared after the image, so it is destroyed first; Qt requires a painter to end before
        // the image it paints on.
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(colour);
        for (const TPixelPoint& origin : origins)
            painter.drawText(QRect(origin.x, origin.y, picture.Width(), picture.Height()),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, *text);
    });
}

const TViewLayer* TImageForm::PreviewLayer() const
{
    return m_preview;
}

void TImageForm::UpdatePreview()
{
    // Without a waiting shape there is nothing to do, so callers need not check first.
    if (m_preview == nullptr) return;
    // End, colour and filling are all set anew each time, so a new drawing colour or a click on
    // "FillShape" shows at once, without a mouse move.
    m_preview->SetEnd(m_mousePoint);
    m_preview->SetColour(ToQColor(m_document.DrawingColour()));
    m_preview->SetFilled(ItemChecked("FillShape"));
    m_view->viewport()->update();
}

void TImageForm::RemovePreview()
{
    // Done even with no preview on show, so this method brings the shape tools back to their first
    // click in either case.
    m_awaitingStart = true;
    if (m_preview == nullptr) return;
    m_view->RemoveLayer(m_preview);
    m_preview = nullptr;
    m_view->viewport()->update();
}

void TImageForm::ColBtnClick()
{
    const bool mixed = m_document.ColourCount() >= kMixedColourCount;
    const int cells = mixed ? kMixedColourCells : kC64ColourCells;
    // An index from the mixed colours can be too large for the 16 cells: 200 becomes 8, which lies
    // inside the row.
    const int current = m_document.DrawColour() % cells;
    const std::optional<int> chosen = m_chooseColour ? m_chooseColour(cells, current)
                                                     : m_frame.PictureDialogs().Colours().ChooseColour(m_document.ColourCount());
    // The range is tested before the cast to eight bits, where 256 would turn into 0 and pass for
    // a valid colour.
    if (!chosen || *chosen < 0 || *chosen >= cells) return;
    m_document.SetDrawColour(static_cast<std::uint8_t>(*chosen));
    // Updated at once; ShowPixelUnderMouse would do it only with the next mouse move over the
    // picture.
    m_colourPanels[2]->SetColour(ToQColor(m_document.DrawingColour()));
    UpdatePreview();
}

void TImageForm::RasterBtnClick()
{
    // Brings the raster layer in line with the button's check mark. The tests of m_raster make a
    // repeated call harmless: a second layer is not added, and a removed one is not removed again.
    const bool down = ItemChecked("RasterBtn");
    if (down && m_raster == nullptr) m_raster = m_view->AddLayer(std::make_unique<TRasterLayer>());
    if (!down && m_raster != nullptr) {
        m_view->RemoveLayer(m_raster);
        m_raster = nullptr;
    }
    m_view->viewport()->update();
}

}  // namespace velkar
