#include "convert/SavePicture.h"

#include "convert/MulticolourConvert.h"
#include "convert/PerceptualSave.h"

#include "core/EVelkarError.h"
#include "core/WorkProgress.h"
#include "core/FileIo.h"
#include "core/NumberText.h"
#include "core/SettingsFormats.h"
#include "core/SettingsLocation.h"
#include "formats/pc/PcPictureWriters.h"
#include "formats/fli/TFliPic.h"
#include "formats/godot/TGodPic.h"
#include "formats/interlace/TIfliPic.h"
#include "formats/bitmap/TIniFormat.h"
#include "formats/bitmap/TIniPic.h"
#include "formats/interlace/TMciPic.h"
#include "formats/HiresCells.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string_view>

namespace velkar {
namespace {

// The order counts, because InitialSaveFilter returns a position in this list and falls back to 0,
// the .fp2 entry. The patterns stay in lower case, as they are compared with lower-cased
// extensions.
constexpr std::string_view kFixedSaveFilter =
    "IFLI Image (*.fp2)|*.fp2|FLI Image (*.fli)|*.fli|MCI Image (*.mci)|*.mci|GoDot Image (*.4bt)|*.4bt|"
    "GoDot Clip (*.clp)|*.clp|Bitmaps (*.bmp)|*.bmp|GIF Image (*.gif)|*.gif|JPEG Image (*.jpg)|*.jpg|"
    "PNG Image (*.png)|*.png";

// What the window counts for a picture of the 136 mixed colours.
constexpr int kMixedColourCount = 136;

struct TBuiltInRow {
    std::string_view extension;
    TSaveWriter writer;
};

// Tested in this order; the settings formats come after them.
constexpr std::array kBuiltInRows{
    TBuiltInRow{".jpg", TSaveWriter::Jpeg}, TBuiltInRow{".gif", TSaveWriter::Gif},
    TBuiltInRow{".bmp", TSaveWriter::Bmp},  TBuiltInRow{".4bt", TSaveWriter::GoDot},
    TBuiltInRow{".clp", TSaveWriter::GoDot}, TBuiltInRow{".fp2", TSaveWriter::Ifli},
    TBuiltInRow{".mci", TSaveWriter::Mci},  TBuiltInRow{".fli", TSaveWriter::Fli},
    TBuiltInRow{".png", TSaveWriter::Png},
};

// The picture clipped to the rectangle; EVelkarError when nothing of it is left.
TRect ClippedSelection(const TRect& selection, const TBitmap32& picture)
{
    // A selection of -10, 5, 50, 60 on a 40 x 40 picture becomes 0, 5, 40, 40. The exception
    // leaves before FitForSave has replaced the document's picture.
    const TRect clipped{std::max(selection.left, 0), std::max(selection.top, 0),
                        std::min(selection.right, picture.Width()), std::min(selection.bottom, picture.Height())};
    if (clipped.IsEmpty()) throw EVelkarError("The selected area holds no pixel of the picture");
    return clipped;
}

// A GoDot clip takes the selection's pixels one to one.
TBitmap32 CutOut(const TBitmap32& source, const TRect& rect)
{
    // The rows are copied without bounds checks, so rect must already be clipped to the source, as
    // ClippedSelection does.
    TBitmap32 cut(rect.Width(), rect.Height());
    for (int y = 0; y < rect.Height(); ++y)
        std::copy_n(source.ScanLine(rect.top + y) + rect.left, rect.Width(), cut.ScanLine(y));
    return cut;
}

bool IsClip(const std::filesystem::path& fileName) { return ToLowerAscii(fileName.extension().string()) == ".clp"; }

// Brings the document's picture to the format's size; true when it was fitted.
bool FitForSave(TImageDocument& document, TSaveWriter writer, const TSaveRequest& request)
{
    const TBitmap32& picture = document.Picture();
    // This test comes first, so a PC format ignores a selection and is written from the whole
    // picture.
    if (IsPcWriter(writer)) return false;
    if (request.fitting == TFitting::SelectArea) {
        const TRect area = ClippedSelection(request.selection, picture);
        // A selection counts as fitted even when it already has the right size. A clip keeps the
        // selection's own size, while the other formats get a 320 x 200 screen laid out by the fit
        // option.
        document.TakeTrueColourResult(IsClip(request.fileName)
                                          ? CutOut(picture, area)
                                          : FitPicture(picture, area, FittingArea(writer), request.options));
        return true;
    }
    if (!NeedsFitting(writer, picture.Width(), picture.Height())) return false;
    // The stretched picture no longer matches the index map or keeps the cell rules of an earlier
    // conversion: as true colour it is converted from scratch, not taken as already converted.
    document.TakeTrueColourResult(FitPicture(picture, picture.BoundsRect(), FittingArea(writer), request.options));
    return true;
}

// Whether a saveable section is of a hires layout; a section whose size keys are malformed is
// taken as the multicolour one, whose writer then reports them.
bool IsHiresSection(const TIniFile& ini, int number)
{
    try {
        return IsHiresIniFormat(ini, number);
    } catch (const EConvertError&) {
        return false;
    }
}

// Whether the document's map is a hires picture the layout of the extension shows as it is:
// at most two C64 colours in every cell (its fixed two, for a layout without video RAM).
bool ShowsAsHires(const TImageDocument& document, const std::string& extension)
{
    if (!document.PaletteMapped() || document.IndexMap().Empty()) return false;
    const TIniFile ini(SettingsFilePath());
    const std::optional<int> section = FindIniFormatSection(ini, extension);
    if (!section) return false;
    const TIniWriteFormat format = ReadIniWriteFormat(ini, *section);
    return IsHiresMap(document.IndexMap(), format.videoYes ? std::nullopt : std::optional<std::uint8_t>(format.fixedVideo));
}

// The conversion each format makes sure of after fitting. GoDot's command keeps the colour count it
// found, so a true-colour picture is dithered a second time; that changes nothing, every pixel
// already having a palette colour.
void EnsureWriterMode(TSaveWriter writer, bool fitted, TImageDocument& document, const TConvertOptions& options,
                      const std::string& extension)
{
    // A hires picture is saved as it is, by either method.
    if (writer == TSaveWriter::SettingsHires && !fitted && ShowsAsHires(document, extension)) return;
    if (options.method == TConvertMethod::Perceptual) {
        RunPerceptualConversion(writer, document, options);
        return;
    }
    switch (writer) {
    case TSaveWriter::GoDot:
        if (fitted) document.Btn16ColClick();
        if (document.ColourCount() != 16) document.Btn16ColClick();
        break;
    case TSaveWriter::SettingsFormat:
        if (fitted) document.BtnMcColClick(options);
        if (document.ColourCount() != 4) document.BtnMcColClick(options);
        break;
    default:
        RunWriterConversion(writer, document, options);
        break;
    }
}

// TPic needs a default constructor and an IndexMap() that can be assigned to. The caller owns the
// new writer, which still has to be told to write through SaveToStream.
template <class TPic>
std::unique_ptr<TPic> WriterOf(const TByteMap& map)
{
    auto pic = std::make_unique<TPic>();
    pic->IndexMap() = map;
    return pic;
}

// The classic conversions leave maps the interlace writers' counts are made for, which they write
// as they always have; the perceptual method chooses its backgrounds and cell colours for the eye,
// and the writers keep such a map as it is wherever the format can show it.
bool KeepsShowableMap(const TConvertOptions& options) { return options.method == TConvertMethod::Perceptual; }

std::unique_ptr<TGraphic> C64Writer(TSaveWriter writer, const TImageDocument& document, const TConvertOptions& options,
                                    const std::string& extension)
{
    switch (writer) {
    case TSaveWriter::GoDot: return WriterOf<TGodPic>(document.IndexMap());
    case TSaveWriter::Ifli: {
        // After the classic Render 16 the map holds plain colours whose even and odd columns are
        // the frames; the perceptual method always leaves mixed colours.
        const bool framePairs =
            options.method == TConvertMethod::Classic && options.ifliRender == TIfliRender::Render16;
        auto pic = WriterOf<TIfliPic>(framePairs ? MixedMapOfFramePairs(document.IndexMap()) : document.IndexMap());
        pic->SetKeepShowableMap(KeepsShowableMap(options));
        return pic;
    }
    case TSaveWriter::Mci: {
        auto pic = WriterOf<TMciPic>(document.IndexMap());
        pic->SetKeepShowableMap(KeepsShowableMap(options));
        return pic;
    }
    case TSaveWriter::Fli: return WriterOf<TFliPic>(document.IndexMap());
    case TSaveWriter::SettingsFormat:
    case TSaveWriter::SettingsHires: {
        auto pic = WriterOf<TIniPic>(document.IndexMap());
        // The background the map's cells share: a picture opened from a file, or given back by an
        // undo, may have it without the last conversion having named it.
        const std::uint8_t named = document.BackgroundColour();
        pic->SetBackgroundColour(SharedBackground(document.IndexMap(), named).value_or(named));
        pic->SetFileExtension(extension);
        return pic;
    }
    default: return nullptr;
    }
}

// The names carry no dot, unlike the extensions elsewhere here. The default serves Bmp, as
// EncodeForWriter calls this for PC writers alone.
std::string_view PcExtension(TSaveWriter writer)
{
    switch (writer) {
    case TSaveWriter::Jpeg: return "jpg";
    case TSaveWriter::Gif: return "gif";
    case TSaveWriter::Png: return "png";
    default: return "bmp";
    }
}

// An interlaced file's map with its frames as stored: the second frame not shifted, the FLI-bug
// columns as written, whatever the Images options say about showing them.
template <class TPic>
TByteMap StoredInterlaceMap(const std::vector<std::uint8_t>& bytes, const char* fileName)
{
    TPic written;
    written.UseImagesOptions({.move1 = false, .fliBug = 0});
    written.LoadNamedStream(fileName, bytes);
    return written.IndexMap();
}

// The part of a written 320 x 200 screen that holds a picture smaller than it, placed from
// column left of the top line.
TByteMap PartShowingPicture(const TByteMap& screen, const TByteMap& picture, int left = 0)
{
    if (left + picture.Width() > screen.Width() || picture.Height() > screen.Height() ||
        (picture.Width() == screen.Width() && picture.Height() == screen.Height()))
        return screen;
    TByteMap part(picture.Width(), picture.Height());
    for (int y = 0; y < picture.Height(); ++y)
        std::copy_n(screen.ScanLine(y) + left, picture.Width(), part.ScanLine(y));
    return part;
}


}  // namespace

std::vector<TSaveableFormat> SaveableSettingsFormats(const TIniFile& ini)
{
    std::vector<TSaveableFormat> formats;
    for (const TSettingsFormatRow& row : ReadSettingsFormatRows(ini))
        if (ini.ReadBool(IniFormatSectionName(row.number), "Saveable", false))
            formats.push_back(TSaveableFormat{row.name, row.fileExt, IsHiresSection(ini, row.number)});
    return formats;
}

std::vector<TSaveableFormat> SaveableSettingsFormats()
{
    // The settings file is read again on each call, so an edited section takes effect at the next
    // save.
    const TIniFile ini(SettingsFilePath());
    return SaveableSettingsFormats(ini);
}

std::string SaveDialogFilter(const std::vector<TSaveableFormat>& formats)
{
    std::string filter(kFixedSaveFilter);
    for (const TSaveableFormat& format : formats)
        filter += "|" + format.name + " (*" + format.fileExt + ")|*" + format.fileExt;
    return filter;
}

// Cuts the finished filter text apart instead of listing the formats again, so entry n here always
// belongs to entry n of the dialog. That relies on format names and extensions without a bar,
// since text and pattern are told apart by their turn alone.
std::vector<std::string> SaveFilterExtensions(const std::vector<TSaveableFormat>& formats)
{
    std::vector<std::string> extensions;
    const std::string filter = SaveDialogFilter(formats);
    // Every second part of "Text|*.ext|Text|*.ext" is a pattern.
    std::size_t start = 0;
    for (bool pattern = false; start <= filter.size(); pattern = !pattern) {
        const std::size_t bar = std::min(filter.find('|', start), filter.size());
        // In "A (*.x)|*.x" the second part starts at 8 and ends at 11; skipping the star leaves 2
        // characters, ".x". The next start is then 12, past the size of 11, which ends the loop.
        if (pattern) extensions.push_back(filter.substr(start + 1, bar - start - 1));
        start = bar + 1;
    }
    return extensions;
}

int InitialSaveFilter(const std::vector<std::string>& filterExtensions, const std::vector<std::string>& ownExtensions,
                      const std::string& lastChosenExtension)
{
    // Gives the zero-based position, or nothing for an empty or unlisted extension: with the fixed
    // filter ".PNG" gives 8 and ".jpeg" gives nothing.
    const auto indexOf = [&](const std::string& extension) -> std::optional<int> {
        const std::string lower = ToLowerAscii(extension);
        const auto found = std::find(filterExtensions.begin(), filterExtensions.end(), lower);
        if (lower.empty() || found == filterExtensions.end()) return std::nullopt;
        return static_cast<int>(found - filterExtensions.begin());
    };
    // The order of ownExtensions is the priority: the first one found wins, even if a later one
    // stands earlier in the filter.
    for (const std::string& own : ownExtensions)
        if (const auto index = indexOf(own)) return *index;
    return indexOf(lastChosenExtension).value_or(0);
}

bool IsPcWriter(TSaveWriter writer)
{
    return writer == TSaveWriter::Jpeg || writer == TSaveWriter::Gif || writer == TSaveWriter::Bmp ||
           writer == TSaveWriter::Png;
}

TSaveWriter SaveWriterFor(const std::string& extension, const std::vector<TSaveableFormat>& formats)
{
    const std::string lower = ToLowerAscii(extension);
    for (const TBuiltInRow& row : kBuiltInRows)
        if (lower == row.extension) return row.writer;
    for (const TSaveableFormat& format : formats)
        if (format.fileExt == lower) return format.hires ? TSaveWriter::SettingsHires : TSaveWriter::SettingsFormat;
    return TSaveWriter::None;
}

bool NeedsFitting(TSaveWriter writer, int width, int height)
{
    switch (writer) {
    case TSaveWriter::GoDot:
    case TSaveWriter::SettingsFormat:
    case TSaveWriter::SettingsHires: return width > kC64Width || height > kC64Height;
    case TSaveWriter::Mci: return width != kC64Width || height != kC64Height;
    case TSaveWriter::Ifli:
    case TSaveWriter::Fli: return width != kFliVisibleWidth || height != kC64Height;
    default: return false;
    }
}

TRect FittingArea(TSaveWriter writer)
{
    return writer == TSaveWriter::Ifli || writer == TSaveWriter::Fli ? kFliScreenArea : kFullScreenArea;
}

std::optional<TPcMinimumSize> FittedDecodingSize(TSaveWriter writer, TFitting fitting)
{
    if (writer == TSaveWriter::None || IsPcWriter(writer) || fitting == TFitting::SelectArea) return std::nullopt;
    const TRect area = FittingArea(writer);
    return TPcMinimumSize{area.Width(), area.Height()};
}

TBitmap32 FittedPicture(const TBitmap32& source, const TRect& sourceRect, const TRect& area)
{
    TBitmap32 fitted(kC64Width, kC64Height);
    fitted.Clear(kOpaqueBlack);
    StretchCopy(fitted, area, source, sourceRect);
    return fitted;
}

void RunWriterConversion(TSaveWriter writer, TImageDocument& document, const TConvertOptions& options)
{
    if (options.method == TConvertMethod::Perceptual) {
        RunPerceptualConversion(writer, document, options);
        return;
    }
    switch (writer) {
    case TSaveWriter::GoDot: document.Btn16ColClick(); break;
    case TSaveWriter::Ifli: document.Btn136ColClick(options); break;
    case TSaveWriter::Mci: document.ColMCIBtnClick(); break;
    case TSaveWriter::Fli: document.BtnFliColClick(); break;
    case TSaveWriter::SettingsFormat: document.BtnMcColClick(options); break;
    case TSaveWriter::SettingsHires: document.Btn2ColClick(options); break;
    default: break;
    }
}

std::vector<std::uint8_t> EncodeForWriter(TSaveWriter writer, const TImageDocument& document,
                                          const TConvertOptions& options, const std::string& extension)
{
    std::vector<std::uint8_t> bytes;
    if (IsPcWriter(writer)) {
        // A failed encoding becomes an empty vector, so it ends in the same exception as a writer
        // that yields no bytes.
        bytes = EncodePcPicture(document.Picture(), PcExtension(writer)).value_or(std::vector<std::uint8_t>{});
    } else if (const auto pic = C64Writer(writer, document, options, extension)) {
        pic->SaveToStream(bytes);
    }
    // An empty file would pass for a saved picture and replace a good one.
    if (bytes.empty()) throw EVelkarError("Nothing to write for " + extension);
    return bytes;
}

void RefuseExistingFile(const std::filesystem::path& fileName, bool replaceExisting)
{
    std::error_code error;
    // With the error code, exists answers false instead of throwing when the path cannot be
    // examined; the write that follows then has to report the trouble.
    if (!replaceExisting && std::filesystem::exists(fileName, error))
        throw EFileError("File exists: " + fileName.string());
}

void WriteSavedFile(const std::filesystem::path& fileName, const std::vector<std::uint8_t>& bytes,
                    bool replaceExisting)
{
    // SavePicture has already checked once, but fitting and converting lie in between and the file
    // may have appeared meanwhile.
    RefuseExistingFile(fileName, replaceExisting);
    WriteFileAtomically(fileName, bytes);
}

// The FLI and interlace writers make every cell fit what the format can show, and pixels may
// change on the way: the picture then shows what the file holds. After Render 16 that is the
// mixed colours of the two frames.
void ShowWrittenPicture(TSaveWriter writer, const std::vector<std::uint8_t>& bytes, const std::string& extension,
                        TImageDocument& document)
{
    if (writer == TSaveWriter::SettingsHires) {
        // A picture of colours the layout's fixed pair cannot show took the nearer of the two.
        TIniPic written;
        written.LoadNamedStream("written" + extension, bytes);
        document.ShowIndexMap(PartShowingPicture(written.IndexMap(), document.IndexMap()), false);
        return;
    }
    if (writer == TSaveWriter::Fli) {
        TFliPic written;
        written.LoadFromStream(bytes);
        document.ShowIndexMap(written.IndexMap(), false);
        return;
    }
    if (writer != TSaveWriter::Ifli && writer != TSaveWriter::Mci) return;
    const bool ifli = writer == TSaveWriter::Ifli;
    const TByteMap screen = ifli ? StoredInterlaceMap<TIfliPic>(bytes, "written.fp2")
                                 : StoredInterlaceMap<TMciPic>(bytes, "written.mci");
    // The interlaced FLI writer puts a picture of the FLI screen area's width right of the FLI-bug
    // columns.
    const int left = ifli && document.IndexMap().Width() == kFliVisibleWidth ? kFliBugColumns : 0;
    document.ShowIndexMap(PartShowingPicture(screen, document.IndexMap(), left), true);
    document.SetPaletteMapped(false);
    document.SetColourCount(kMixedColourCount);
    document.SetPictureMode(ifli ? TPictureMode::InterlacedFli : TPictureMode::MulticolourInterlace);
}

std::vector<std::uint8_t> ConvertForSave(TImageDocument& document, TSaveWriter writer, const TSaveRequest& request)
{
    const bool fitted = InWorkStage(0.0, 0.1, [&] { return FitForSave(document, writer, request); });
    const std::string extension = request.fileName.extension().string();
    InWorkStage(0.1, 1.0, [&] { EnsureWriterMode(writer, fitted, document, request.options, extension); });
    return EncodeForWriter(writer, document, request.options, extension);
}

TSaveResult SavePicture(TImageDocument& document, const TSaveRequest& request)
{
    const std::string extension = request.fileName.extension().string();
    const TSaveWriter writer = SaveWriterFor(extension, SaveableSettingsFormats());
    if (writer == TSaveWriter::None) return TSaveResult::NoFormat;
    RefuseExistingFile(request.fileName, request.replaceExisting);
    const std::vector<std::uint8_t> bytes = ConvertForSave(document, writer, request);
    WriteSavedFile(request.fileName, bytes, request.replaceExisting);
    ShowWrittenPicture(writer, bytes, extension, document);
    return TSaveResult::Written;
}

}  // namespace velkar
