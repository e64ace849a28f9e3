#pragma once

// Saving a picture document in the format its file name's extension chooses: the picture is fitted
// to the size the C64 format holds, converted into the format's mode, and its index map handed to
// the format's writer; BMP, GIF, JPEG and PNG are written from the picture as it is shown. The batch run
// shares the fitting, the conversions and the hand-off to the writers.

#include "convert/TConvertOptions.h"
#include "convert/TImageDocument.h"
#include "core/TBitmap32.h"
#include "core/TIniFile.h"
#include "core/TRect.h"
#include "formats/C64Bitmap.h"
#include "formats/pc/PcPicture.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velkar {

// What writes a file of a given extension.
enum class TSaveWriter : std::uint8_t {
    None,            // no format: nothing is written
    Jpeg,            // the shown picture, the JPEG library's default settings
    Gif,             // the shown picture
    Bmp,             // the shown picture, 24-bit
    Png,             // the shown picture
    GoDot,           // TGodPic: 4bt (320 x 200) or clp (any size)
    Ifli,            // TIfliPic: Funpainter 2
    Mci,             // TMciPic
    Fli,             // TFliPic: FLI-Designer
    SettingsFormat,  // TIniPic: a saveable Format<n> section of the settings file
    SettingsHires,   // TIniPic: a saveable Format<n> section of a hires layout
};

// A Format<n> section marked Saveable: what the dialogs list and the dispatch matches.
struct TSaveableFormat {
    std::string name;
    std::string fileExt;  // as the settings file writes it, with its dot
    bool hires = false;   // a hires layout, written from a hires picture
    bool operator==(const TSaveableFormat&) const = default;
};

// The sections 1..Formats/Num whose Saveable is true, in section order.
std::vector<TSaveableFormat> SaveableSettingsFormats(const TIniFile& ini);
std::vector<TSaveableFormat> SaveableSettingsFormats();

// The save dialog's filter: the fixed C64 and PC formats (PNG last of them), then
// "|Name (*.ext)|*.ext" for each saveable format, each listed once.
std::string SaveDialogFilter(const std::vector<TSaveableFormat>& formats);

// The extension each entry of that filter saves, with its dot and as the filter writes it, in order.
std::vector<std::string> SaveFilterExtensions(const std::vector<TSaveableFormat>& formats);

// The entry of the filter the save dialog starts at: the first whose extension is one of the
// picture's own (its current file's, then the file's it was opened from), else the one of the
// extension the user chose last, else the first entry. Extensions compare as the dispatch compares
// them: the filter's as written against the lower-cased one.
int InitialSaveFilter(const std::vector<std::string>& filterExtensions, const std::vector<std::string>& ownExtensions,
                      const std::string& lastChosenExtension);

// The writer for a chosen file's extension (with its dot, as typed). The built-in formats compare
// the lower-cased extension; a settings format matches when its FileExt, as written, equals the
// lower-cased extension (so a FileExt written in capitals never matches).
TSaveWriter SaveWriterFor(const std::string& extension, const std::vector<TSaveableFormat>& formats);

// The PC formats, written from the shown picture without fitting or converting it.
bool IsPcWriter(TSaveWriter writer);

// --- fitting ---

// Every C64 format holds 320 x 200 pixels (kC64Width x kC64Height); FLI and Funpainter 2 show 296 of them from column 23,
// the first three character columns lost to the FLI bug.
constexpr int kFliVisibleWidth = 296;
constexpr int kFliFirstColumn = 23;
constexpr TRect kFullScreenArea{0, 0, kC64Width, kC64Height};
constexpr TRect kFliScreenArea{kFliFirstColumn, 0, kFliFirstColumn + kFliVisibleWidth, kC64Height};

// Whether a picture of this size is fitted before the writer's conversion: GoDot and the settings
// formats (hires ones too) only when larger than 320 x 200, MCI unless exactly 320 x 200, FLI and Funpainter 2 unless
// exactly 296 x 200; the PC formats never.
bool NeedsFitting(TSaveWriter writer, int width, int height);

// Where the fitted picture goes on the 320 x 200 screen: the 296 columns from column 23 for FLI and
// Funpainter 2, the whole screen otherwise.
TRect FittingArea(TSaveWriter writer);

// A 320 x 200 opaque black picture with sourceRect of source stretched onto area.
TBitmap32 FittedPicture(const TBitmap32& source, const TRect& sourceRect, const TRect& area);

// --- conversion and hand-off ---

// Runs the writer's conversion on the document as its tool-bar command does: GoDot 16 colours,
// interlaced FLI (Render 136 or Render 16 as the options say), MCI, multicolour FLI, multicolour,
// or for a hires layout "Two colors" (the perceptual method's hires). Nothing for the PC formats.
void RunWriterConversion(TSaveWriter writer, TImageDocument& document, const TConvertOptions& options);

// The file's bytes: the PC formats encode the shown picture; the C64 writers are handed the index
// map (after Render 16 the interlace writer gets the two frames' colours mixed pair by pair), the
// settings-format writer also the background colour and the extension as typed, which selects its
// section. Raises what the writer raises, and EVelkarError when a writer produces nothing.
std::vector<std::uint8_t> EncodeForWriter(TSaveWriter writer, const TImageDocument& document,
                                          const TConvertOptions& options, const std::string& extension);

// --- the save command ---

enum class TFitting : std::uint8_t {
    Resize,      // the whole picture is stretched into the format's area
    SelectArea,  // the selection rectangle of the picture is
};

// The least size a picture saved by this writer is needed at: the format's area, which a larger
// picture is fitted to, so that it may be decoded smaller, down to that size (TReducedPcDecoding).
// Nothing for the PC formats, which keep the picture whole, and for a selected area, whose
// rectangle counts the whole picture's pixels.
std::optional<TPcMinimumSize> FittedDecodingSize(TSaveWriter writer, TFitting fitting);

struct TSaveRequest {
    std::filesystem::path fileName;
    TFitting fitting = TFitting::Resize;
    TRect selection;          // in picture coordinates; SelectArea only
    bool replaceExisting = false;  // the user agreed to save over an existing file
    TConvertOptions options;  // the conversion menus' check marks
};

enum class TSaveResult : std::uint8_t {
    Written,
    NoFormat,  // the extension chooses no format: nothing was changed or written
};

// What "Save" writes for request.fileName's format, which writer is: the document fitted and
// converted as the format requires, then encoded. Nothing is written.
std::vector<std::uint8_t> ConvertForSave(TImageDocument& document, TSaveWriter writer, const TSaveRequest& request);

// After a save: where the writer made cells fit what the format can show (FLI, the interlace and
// hires writers), the document shows what the written bytes hold.
void ShowWrittenPicture(TSaveWriter writer, const std::vector<std::uint8_t>& bytes, const std::string& extension,
                        TImageDocument& document);

// "Save": fits and converts the document as the chosen format requires (the document keeps that
// even when the write then fails) and writes the file atomically. A fitted picture is a new
// true-colour picture, converted from scratch, so the file holds the whole of what the window shows. Raises EFileError, changing
// nothing, when the file exists and replaceExisting is false; a "Select area" whose rectangle holds
// no pixel of the picture raises EVelkarError.
TSaveResult SavePicture(TImageDocument& document, const TSaveRequest& request);

// Raises EFileError "File exists: " + name when the file exists and replaceExisting is false.
void RefuseExistingFile(const std::filesystem::path& fileName, bool replaceExisting);

// Writes bytes atomically; raises EFileError when the file exists and replaceExisting is false.
void WriteSavedFile(const std::filesystem::path& fileName, const std::vector<std::uint8_t>& bytes,
                    bool replaceExisting);

}  // namespace velkar
