#pragma once

#include "convert/ImageOperations.h"
#include "convert/PixelPainting.h"
#include "convert/TColourMatcher.h"
#include "convert/TConvertOptions.h"
#include "convert/TPictureMode.h"
#include "convert/TUndoStore.h"
#include "core/C64Colours.h"
#include "core/TBitmap32.h"
#include "core/TByteMap.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velkar {

// What a document's listeners are told has changed.
enum class TDocumentChange : std::uint8_t {
    Picture,  // the picture, its index map or the state read with them (ColourCount, PaletteMapped, ...)
    Undo,     // whether there is a step to undo
    Palette,  // the palette in use
};

// One picture as a picture window holds it: the picture shown, its C64 content (the index map),
// what is known about its colours, the colour tables it is matched and drawn with, four undo
// steps, and the conversion commands. Windows, the batch run and the command-line tool share it;
// it knows no window: a window subscribes to its changes and reads the menu check marks into a
// TConvertOptions for the commands.
class TImageDocument {
public:
    // Builds the colour tables from the settings file: the palette Palettes/DefaultNum, the mixed-
    // colour table and both display lists. A palette that cannot be decoded leaves the palette
    // black and its error in PaletteError(), for the window to report.
    TImageDocument();

    // --- the picture ---
    const TBitmap32& Picture() const { return m_picture; }
    const TByteMap& IndexMap() const { return m_indexMap; }
    // A PC picture, taken as it is (the index map stays).
    void SetPicture(TBitmap32 picture);
    // A C64 picture's content: the map is taken and drawn through MixColors32 when it holds
    // mixed-colour indices, else through C64Colors32.
    void ShowIndexMap(const TByteMap& map, bool mixedColours);

    // The colours the picture is known to have: 2, 4, 16, 136 or 256 (0: not known).
    int ColourCount() const { return m_colourCount; }
    void SetColourCount(int count) { m_colourCount = count; }
    TPictureMode PictureMode() const { return m_pictureMode; }
    void SetPictureMode(TPictureMode mode) { m_pictureMode = mode; }
    // The index map holds C64 colour indices the picture is drawn from; the palette choice applies.
    bool PaletteMapped() const { return m_paletteMapped; }
    void SetPaletteMapped(bool mapped) { m_paletteMapped = mapped; }
    // The multicolour background the last multicolour conversion chose.
    std::uint8_t BackgroundColour() const { return m_backgroundColour; }
    std::uint8_t DrawColour() const { return m_drawColour; }
    void SetDrawColour(std::uint8_t colour) { m_drawColour = colour; }

    const std::string& FileName() const { return m_fileName; }
    void SetFileName(std::string name) { m_fileName = std::move(name); }
    const std::string& FormatName() const { return m_formatName; }
    void SetFormatName(std::string name) { m_formatName = std::move(name); }
    int SourceWidth() const { return m_sourceWidth; }
    int SourceHeight() const { return m_sourceHeight; }
    void SetSourceSize(int width, int height);

    // --- colours ---
    std::uint8_t PaletteNumber() const { return m_paletteNumber; }  // 1-based; the box shows item - 1
    const std::vector<std::string>& PaletteNames() const { return m_paletteNames; }
    const TPaletteStrings& PaletteStrings() const { return m_paletteStrings; }
    const std::string& PaletteError() const { return m_paletteError; }
    const TPaletteTable& RankPalette() const { return m_matcher.RankPalette(); }
    const TMixTable& MixRGB() const { return m_matcher.MixRGB(); }
    const TColourMatcher& Matcher() const { return m_matcher; }
    const TColourList& C64Colors32() const { return m_c64Colors32; }
    const TColourList& MixColors32() const { return m_mixColors32; }

    // The palette box chose item itemIndex: that palette is read and applied; a picture drawn from
    // C64 colour indices is redrawn in it, a mixed-colour one keeps its colours. Raises
    // EConvertError, changing nothing, when the palette cannot be decoded.
    void PaletteBoxChange(int itemIndex);
    // A palette from outside the settings file (a palette file): applied as a box choice is, the
    // palette number unchanged. Raises EConvertError, changing nothing, for an undecodable string.
    void UsePaletteStrings(TPaletteStrings strings);

    // --- conversions (each records one undo step first) ---
    void Btn2ColClick(const TConvertOptions& options);    // "Two colors"
    void Btn16ColClick();                                 // "16 colors (GoDot)"
    void BtnMcColClick(const TConvertOptions& options);   // "16 colors (Multicolor)"
    void BtnGreyClick(const TConvertOptions& options);    // "Grayscale"
    void BtnFliColClick();                                // "16 colors (Multicolor-FLI)"
    void Btn136ColClick(const TConvertOptions& options);  // "136 colors (IFLI)"
    void ColMCIBtnClick();                                // "136 colors (MCI)"
    // A conversion made elsewhere (the perceptual method): records one undo step, then takes the
    // map of C64 colour indices with its colour count, mode and multicolour background. A map of
    // mixed-colour indices (colour count 136) is drawn through the mixed-colour table.
    void TakeConvertedMap(const TByteMap& map, int colourCount, TPictureMode mode, std::uint8_t background);

    // --- picture operations ---
    // Resize, the colour adjustments and the effects record their undo step before their dialog
    // opens (a cancelled dialog still leaves it): the window calls this first, then the apply call
    // below on OK. Mirror and rotate record their own step when they are called.
    void BeginOperation() { RecordUndoStep(); }
    // The resize dialog's OK: the picture is cleared to opaque black, stretched to the new size and
    // converted again into its colour count. A free size that is not a number raises EConvertError
    // with the picture left black; the step recorded before the dialog restores it.
    void ResizeTo(const TResizeRequest& request, const TConvertOptions& options);
    // Records a step and mirrors the picture, and its index map when the picture has C64 colours
    // (ColourCount below 255); no conversion follows.
    void MirrorBtnClick(TMirrorDirection direction);
    // The rotate dialog's OK: records a step, turns the picture (positive angles counter-clockwise)
    // in the given mode and converts it again into its colour count.
    void RotateBy(int angleDegrees, TRotateMode mode, const TConvertOptions& options);
    // The colour or effects dialog's OK: the result becomes a true-colour picture.
    void TakeTrueColourResult(TBitmap32 result);

    // --- drawing ---
    // The colour of DrawColour: a C64 colour below 136 colours, a mixed colour from there on.
    TColour32 DrawingColour() const;
    // One drawing action: records a step, lets draw change the picture, then converts the picture
    // again in its mode (true colour stays as drawn), so that the result keeps that mode's rules.
    void Draw(const std::function<void(TBitmap32&)>& draw, const TConvertOptions& options);
    // The rest of a freehand stroke whose first point Draw made: draws on the picture as it is,
    // in the step Draw recorded and without converting; EndStroke converts once when the stroke ends.
    void ContinueStroke(const std::function<void(TBitmap32&)>& draw);
    void EndStroke(const TConvertOptions& options);

    // --- long work ---
    // A copy to run a command on away from the window's thread: the picture, its state and the
    // colour tables, without the steps to undo (large copies the command does not need) and
    // without listeners (they are told on their own thread, by TakeWork).
    TImageDocument WorkingCopy();
    // A working copy on which a command ran takes this document's place: its picture and state
    // come over, the steps the command recorded there are added to this document's own, and the
    // listeners are told. (A copy whose command failed or was cancelled is simply dropped.)
    void TakeWork(TImageDocument&& worked);

    // --- undo ---
    void SaveUndo(TPictureMode mode, const TBitmap32& picture, const TByteMap& map);
    std::optional<TUndoStep> MakeUndo();
    void UndoBtnClick();
    bool UndoEnabled() const { return m_undo.Count() > 0; }
    int UndoCount() const { return m_undo.Count(); }
    // Redo takes back the step undone last, until a new change is recorded.
    void RedoBtnClick();
    bool RedoEnabled() const { return m_undo.RedoCount() > 0; }
    // How many steps are kept (four unless the user chose another number, at most 100).
    void SetUndoSteps(int steps);
    int UndoSteps() const { return m_undo.Capacity(); }

    // --- C64 pixel painting ---
    // The rules the picture keeps, and the colours its cells share, for a stroke in its own pixels;
    // nothing for a picture without C64 colours.
    std::optional<TPixelCanvas> PixelCanvas(TClashPolicy policy);
    std::optional<TPixelKind> PixelKind() const;
    // The colours the cells share, read from the map (the multicolour conversion's background and
    // FLI's black preferred).
    TCellAttributes PixelAttributes(TPixelKind kind) const;
    // One stroke: records a step; each paint call then changes the index map through the canvas
    // and redraws the cells it changed. The step stays one however many calls follow.
    void BeginPixelStroke() { RecordUndoStep(); }
    TPaintResult PaintPixels(TPixelCanvas& canvas, const std::function<void(TPixelCanvas&)>& paint);

    // --- unsaved changes ---
    // Whether a command changed the picture since it was shown from its file or last saved.
    // Showing a picture (SetPicture, ShowIndexMap) and choosing a palette are no edits.
    bool Modified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

    // --- change notification ---
    using TListener = std::function<void(TDocumentChange)>;
    int Subscribe(TListener listener);
    void Unsubscribe(int subscription);

private:
    void RecordUndoStep() { SaveUndo(m_pictureMode, m_picture, m_indexMap); }
    // Takes an undo or redo step's picture, map and mode, with the state its mode implies.
    void TakeStep(TUndoStep step);
    // Tells the listeners when undo or redo became possible or impossible since the values given.
    void NotifyUndoStateFrom(bool undoWas, bool redoWas);
    void ApplyPalette(const TPaletteTable& rankPalette);
    void TakePalette(TPaletteStrings strings, const TPaletteTable& rankPalette);
    void DrawMap(const TColourList& colours) { m_indexMap.WriteTo(m_picture, colours); }
    void Notify(TDocumentChange change);
    // A command changed the picture: it has unsaved changes, and the listeners are told.
    void NotifyEdited();

    // The picture dithered to the palette, matched to C64 colours and drawn from its new map.
    void DitherAndMatch(std::span<const TColour32> palette);
    // The commands' work, without their undo step, so that one command can run another's.
    void ConvertTo16Colours();
    void ConvertToMulticolour(const TConvertOptions& options);
    void ConvertToTwoColours(const TConvertOptions& options);
    void ConvertToInterlace(const TConvertOptions& options);
    void ConvertToFli();
    void ConvertToMci();
    void ConvertAfterDrawing(const TConvertOptions& options);
    // The background of a multicolour picture whose index map still holds it as shown, else nothing.
    std::optional<std::uint8_t> KeptMulticolourBackground() const;
    void ConvertToMulticolourAround(std::uint8_t background);
    TBitmap32 DitheredToMixedColours();
    // After a geometric operation: the picture converted again into the mode of its colour count.
    void ConvertAgain(const TConvertOptions& options);

    TBitmap32 m_picture;
    TByteMap m_indexMap;
    int m_colourCount = 0;
    TPictureMode m_pictureMode = TPictureMode::Multicolour;
    bool m_paletteMapped = false;
    std::uint8_t m_backgroundColour = 0;
    std::uint8_t m_drawColour = 0;
    std::string m_fileName;
    std::string m_formatName;
    int m_sourceWidth = 0;
    int m_sourceHeight = 0;

    std::uint8_t m_paletteNumber = 0;
    std::vector<std::string> m_paletteNames;
    TPaletteStrings m_paletteStrings;
    std::string m_paletteError;
    TColourMatcher m_matcher;
    TColourList m_c64Colors32{};
    TColourList m_mixColors32{};

    TUndoStore m_undo;
    bool m_modified = false;

    std::vector<std::pair<int, TListener>> m_listeners;
    int m_nextSubscription = 1;
};

}  // namespace velkar
