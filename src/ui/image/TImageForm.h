#pragma once

#include "convert/DrawingTools.h"
#include "convert/TPictureJob.h"
#include "convert/TImageDocument.h"
#include "disk/TPrivateTempFile.h"
#include "ui/TFormStorage.h"
#include "ui/WindowPlacement.h"
#include "ui/image/TPictureCommands.h"

#include <QMdiSubWindow>
#include <QStringList>
#include <QPointF>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QTimer;

namespace velkar {

class TGraphic;

class TColourPanel;
class TStatusPanels;
class TFrameControls;
enum class TPerceptualCommand : std::uint8_t;
class TImageView;
class TPictureJobRunner;
class TInterlaceFlicker;
class TMagnifierLayer;
class TMonitorWidget;
class TDrawingPreviewLayer;
class TViewLayer;
class TPixelPainter;

// The window that shows one picture inside a C64 monitor: zoom, magnifier, panning, the pixel
// under the mouse in C64 terms, palette choice, undo, and the commands the frame forwards. It owns
// the picture's TImageDocument; it holds no C64 rule itself.
class TSelectionFrame;

// What the save command asks the user: a file to save to, the dialog's title, its filters and the
// one chosen at the start, the folder and file name it starts with, and the extension it adds when
// none is typed (the chosen filter's, else defaultSuffix). The answer is the chosen path with the
// filter chosen last, or nothing when the user cancels; an existing file is chosen only after the
// user agreed to replace it.
struct TSaveQuestion {
    QString title;
    QStringList filters;
    QString folder;
    QString fileName;
    QString defaultSuffix;
    QString selectedFilter;
};
struct TSaveAnswer {
    // A path alone: chosen with no filter in particular.
    TSaveAnswer(std::filesystem::path chosenFile, QString chosenFilter = {})
        : file(std::move(chosenFile)), filter(std::move(chosenFilter))
    {
    }
    std::filesystem::path file;
    QString filter;
};
using TAskSaveFile = std::function<std::optional<TSaveAnswer>(const TSaveQuestion&)>;

// What the user answers when a picture with unsaved changes is to be closed; the question names
// the window by its caption.
enum class TUnsavedAnswer { Save, Discard, Cancel };
using TAskUnsavedChanges = std::function<TUnsavedAnswer(const QString& caption)>;

class TImageForm : public QMdiSubWindow, public TPictureCommands {
    Q_OBJECT

public:
    explicit TImageForm(TFrameControls& frame, QWidget* parent = nullptr);
    ~TImageForm() override;

    TImageDocument& Document() { return m_document; }
    const TImageDocument& Document() const { return m_document; }
    TImageView* View() const { return m_view; }
    // Status-bar panel 0..7 as shown.
    QString PanelText(int panel) const;
    // What the load of the picture found beyond a plain success ("FLI-Designer (fbi) (.fli):
    // content not recognised, shown black"), shown in the last panel, widened to hold it.
    void ShowLoadNote(const QString& note);
    // A picture made of characters or sprites names the one under the mouse ("Char $41",
    // "Sprite 12") in the last panel, for as long as the picture keeps the size it has now.
    using TItemNamer = std::function<QString(const QPoint& pixel)>;
    void SetItemNamer(TItemNamer namer);
    bool MagnifierOn() const { return m_magnifier != nullptr; }

    // Sizes the window for its picture: the view 336 x 216 for pictures up to 320 x 200, else the
    // picture's size plus 16; and the palette box enabled only for palette-mapped pictures.
    void LayOutForPicture();

    // A GEOS album or geoWrite document keeps a second picture of its class to page through its
    // entries, and, when opened from a disk image, the private copy of its file it reloads from.
    void SetGeoPicture(std::unique_ptr<TGraphic> picture, std::unique_ptr<TPrivateTempFile> pagingFile = nullptr);
    const TGraphic* GeoPicture() const { return m_geoPicture.get(); }

    // Replaces the save dialog (tests answer it themselves).
    void SetSaveFileQuestion(TAskSaveFile ask) { m_askSaveFile = std::move(ask); }
    // Replaces the Save / Discard / Cancel question asked before a changed picture is closed.
    void SetUnsavedChangesQuestion(TAskUnsavedChanges ask) { m_askUnsaved = std::move(ask); }
    // Before the window closes: a picture with unsaved changes asks whether to save them. Save
    // saves (and the window may close only when the save went through), Discard lets the changes
    // go, Cancel keeps the window. True when the window may close; that answer stands for its next
    // close, unless revoked (a quit that another window cancelled).
    bool ConfirmClose();
    void RevokeCloseConfirmation() { m_closeConfirmed = false; }
    // The selection frame of "Select area" while the save waits for its right click, else nullptr.
    TSelectionFrame* SelectionFrame() const { return m_selection; }
    // What the drawing tools ask the user. The colour chooser offers cellCount colours (the 16 C64
    // colours or the 256 mixed ones) with the current one marked and gives the chosen index; the
    // text asker gives the text to write. No value: cancelled. Both have plain defaults.
    using TColourChooser = std::function<std::optional<int>(int cellCount, int current)>;
    using TTextAsker = std::function<std::optional<QString>()>;
    void SetColourChooser(TColourChooser chooser) { m_chooseColour = std::move(chooser); }
    void SetTextAsker(TTextAsker asker) { m_askText = std::move(asker); }
    // The preview of a two-click tool between its clicks, and the cell raster; nullptr when off.
    const TViewLayer* PreviewLayer() const;
    const TViewLayer* RasterLayer() const { return m_raster; }
    // The flicker view: the two frames of an interlaced picture in turn while "FlickerBtn" is down.
    TInterlaceFlicker& Flicker() { return *m_flicker; }
    // The long commands of a large picture run as jobs; while one runs the picture takes no edits.
    TPictureJobRunner& Jobs() { return *m_jobs; }
    bool JobRunning() const;
    // Painting in C64 pixels while "C64 pixels" is checked.
    TPixelPainter& PixelPainter() { return *m_pixelPainter; }

    // TPictureCommands
    void SaveBtnClick() override;
    void Resize1Click() override;
    void Selectarea1Click() override;
    void DownBtnClick() override;
    void UpBtnClick() override;
    void ZoomBtnClick() override;
    void FlickerBtnClick() override;
    void ScaleBarChange() override;
    void ScaleBarMouseDown(bool rightButton) override;
    void PaletteBoxChange() override;
    void UndoBtnClick() override;
    void RedoBtnClick() override;
    void Btn2ColClick() override;
    void caClick() override;
    void cbClick() override;
    void ccClick() override;
    void BtnMcColClick() override;
    void Ditherto16colors1Click() override;
    void Onsinglepixels1Click() override;
    void Ondoublepixels1Click() override;
    void Btn16ColClick() override;
    void BtnGreyClick() override;
    void BtnFliColClick() override;
    void Btn136ColClick() override;
    void Render1Click() override;
    void Render2Click() override;
    void ColMCIBtnClick() override;
    void ResizeBtnClick() override;
    void MirrorBtnClick() override;
    void verticalClick() override;
    void horizontalClick() override;
    void RotBtnClick() override;
    void ScaleRotClick() override;
    void ResizeRotClick() override;
    void CutRotClick() override;
    void LumiBtnClick() override;
    void EffectBtnClick() override;
    void ColBtnClick() override;
    void RasterBtnClick() override;
    void PenClick() override;
    void LineClick() override;
    void SquareClick() override;
    void EllipseClick() override;
    void TextClick() override;
    void FillClick() override;
    void SprayClick() override;
    void StopdrawingClick() override;
    void FillShapeClick() override;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void FormActivate();
    void C64ImgMouseMove(QPointF picturePoint, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void C64ImgMouseDown(QPointF picturePoint, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void C64ImgMouseUp(QPointF picturePoint, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void C64ImgMouseLeave();
    void SwitchOffClick();
    void Timer1Timer();

private:
    void FormCreate();
    void BuildStatusBar();
    void DocumentChanged(TDocumentChange change);
    void UpdateUndoButton();
    void CreatePixelPainter();
    void ShowPixelPainterText(const QString& text);
    void UpdatePaletteBox();
    // Shows GEOS entry index (1-based) of the paged document and sets the scrap buttons.
    void ShowScrap(int index);
    void ShowScrapButtons();
    // The entry shown of how many, and what its load found, in the last panel.
    void ShowScrapPosition();
    // Runs a document command; its error, if any, goes to a message box.
    // Runs the command, reporting an error in a message box; true when it ran without one.
    template <class TCommand>
    bool RunCommand(TCommand command);
    // Conversions, resizing, rotating and saving: a large picture's as a job, while the window stays
    // usable, a small one's at once. An error goes to a message box; ended, if given, is told how
    // the work ended. wait: the job is waited for (the window blocks). False when refused: a job runs.
    using TJobEnded = std::function<void(TPictureJob::TOutcome)>;
    bool RunLongCommand(const QString& caption, TPictureJob::TWork work, TJobEnded ended = {}, bool wait = false);
    // The save command; true when the picture was written (known at once only with waitForIt or
    // for a small picture; otherwise the job says so when it ends).
    bool SavePictureAs(bool waitForIt = false);
    TConvertOptions MenuOptions() const;
    // With the perceptual method chosen, runs the conversion command by it and returns true;
    // with the classic method returns false and leaves the picture to the classic command.
    bool ConvertedPerceptually(TPerceptualCommand command);
    // The rotate menu's mode ("Cut rotated picture into image" unless another is checked).
    TRotateMode RotateMode() const;
    // The colour and effects dialogs: undo step, the dialog on the picture, its preview on OK.
    template <class TDialog>
    void RunTrueColourDialog(TDialog& dialog);
    bool DrawingToolActive() const;
    void MagnifierOff();
    // Shows the interlaced frames in turn when the flicker view is chosen and the picture has two,
    // else the picture; enables the choice for pictures that have them.
    void UpdateFlicker();
    void FollowFlickerButton();
    void CentreMagnifierOn(const QPointF& picturePoint);
    void ResizeMagnifier(const QPointF& dragged);
    void ShowPixelUnderMouse(const QPoint& pixel);
    void ShowItemUnderMouse(const QPoint& pixel);
    // Drawing.
    bool ItemChecked(const char* objectName) const;
    TDrawingTool CheckedTool() const;
    void SelectTool(const char* item, TDrawingTool tool);
    void DrawAt(TPixelPoint point);
    void ContinueStroke(TPixelPoint point);
    void EndStroke();
    void ApplyDrawing(const std::function<void(TBitmap32&)>& draw);
    void TwoPointClick(TDrawingTool tool, TPixelPoint point);
    void WriteText(TPixelPoint point);
    void UpdatePreview();
    void RemovePreview();

    TFrameControls& m_frame;
    TImageDocument m_document;
    int m_subscription = 0;
    TImageView* m_view;
    TStatusPanels* m_statusBar;
    TMonitorWidget* m_monitor;
    std::array<QLabel*, 8> m_panels{};
    QString m_loadNote;
    TItemNamer m_itemNamer;
    QSize m_itemSheetSize;
    std::array<TColourPanel*, 3> m_colourPanels{};
    TMagnifierLayer* m_magnifier = nullptr;
    int m_savedScalePosition = 50;
    bool m_panning = false;
    QPoint m_panStart;
    bool m_draggingMagnifier = false;
    QPointF m_dragStart;
    QRectF m_dragStartLocation;
    std::uint8_t m_c64UnderMouse = 0;
    TBitmap32 m_switchedOffScreen;
    QTimer* m_timer1;
    TInterlaceFlicker* m_flicker;
    TPictureJobRunner* m_jobs = nullptr;
    TFormStorage m_storage;
    TAreaFitting* m_areaFitting;  // keeps the whole window in sight in the frame
    std::unique_ptr<TGraphic> m_geoPicture;
    std::unique_ptr<TPrivateTempFile> m_pagingFile;
    int m_scrapIndex = 1;  // the GEOS entry shown, 1-based
    TAskSaveFile m_askSaveFile;
    TAskUnsavedChanges m_askUnsaved;
    bool m_closeConfirmed = false;
    TSelectionFrame* m_selection = nullptr;
    TColourChooser m_chooseColour;
    TTextAsker m_askText;
    bool m_awaitingStart = true;
    // A pen or spray stroke while the button is held: its last point, and whether it went on
    // after the first click.
    struct TFreehandStroke {
        TPixelPoint last;
        bool moved = false;
    };
    std::optional<TFreehandStroke> m_stroke;
    TPixelPoint m_startPoint;
    QPoint m_mousePoint;
    TDrawingPreviewLayer* m_preview = nullptr;
    TViewLayer* m_raster = nullptr;
    TPixelPainter* m_pixelPainter = nullptr;
};

}  // namespace velkar
