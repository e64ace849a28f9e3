/*
 * Fits a picture into a 320 x 200 bitmap and runs the perceptual conversion on a document.
 * FitPicture chooses a source and a target rectangle by the fit option, with KeptRect or
 * CroppedRect doing the shape arithmetic, and DrawScaled then brings the pixels over.
 * RunPerceptualConversion turns a writer into a command for RunPerceptualCommand, which converts
 * the document's picture and gives the map back through TakeConvertedMap with its colour count,
 * picture mode and background. The two halves share no state beyond the options they are passed.
 */
#include "convert/PerceptualSave.h"

#include "convert/PerceptualConvert.h"
#include "convert/PerceptualInterlace.h"
#include "core/EVelkarError.h"
#include "imaging/Resample.h"

#include <algorithm>

namespace velkar {
namespace {

constexpr int kMulticolourColours = 4;
constexpr int kPaletteColourCount = 16;
// The pairs of 16 colours without regard to order, equal pairs included: 16 x 17 / 2 = 136.
constexpr int kMixedColourCount = 136;

// An odd remainder leaves the extra pixel at the right or bottom: a width of 267 in 320 gives a
// left margin of 53 / 2 = 26 and a right one of 27.
TRect CentredRect(int width, int height, const TRect& within)
{
    const int left = within.left + (within.Width() - width) / 2;
    const int top = within.top + (within.Height() - height) / 2;
    return {left, top, left + width, top + height};
}

void DrawScaled(TBitmap32& target, const TRect& targetRect, const TBitmap32& source, const TRect& sourceRect,
                TConvertMethod method)
{
    if (targetRect.IsEmpty() || sourceRect.IsEmpty()) return;
    if (method == TConvertMethod::Classic) {
        StretchCopy(target, targetRect, source, sourceRect);
        return;
    }
    // ResizeBicubic takes a whole bitmap, so the source part is copied out first. Pixels just
    // outside a crop therefore cannot mix into its edges. The rows are copied without clipping:
    // sourceRect must lie inside the source.
    TBitmap32 part(sourceRect.Width(), sourceRect.Height());
    for (int y = 0; y < part.Height(); ++y)
        std::copy_n(source.ScanLine(sourceRect.top + y) + sourceRect.left, part.Width(), part.ScanLine(y));
    const TBitmap32 scaled = ResizeBicubic(part, targetRect.Width(), targetRect.Height());
    // This copy does not clip either, so targetRect must lie inside the target.
    for (int y = 0; y < scaled.Height(); ++y)
        std::copy_n(scaled.ScanLine(y), scaled.Width(), target.ScanLine(targetRect.top + y) + targetRect.left);
}

}  // namespace

// The side that fills the area first decides the scale. For 400 x 400 in 320 x 200, 400 x 200 is
// less than 400 x 320, so the height fills: w = 400 x 200 / 400 = 200, h = 200, placed at left 60.
TRect KeptRect(int width, int height, const TRect& area)
{
    if (width <= 0 || height <= 0) return {};
    // Compare W / H with the area's shape in integers.
    const bool wider = static_cast<long long>(width) * area.Height() >= static_cast<long long>(height) * area.Width();
    // The division can reach zero for extreme shapes: 1 x 1000 in 320 x 200 gives 200 / 1000 = 0,
    // and the lower limit keeps one column.
    const int w = wider ? area.Width() : std::max(1, static_cast<int>(static_cast<long long>(width) * area.Height() / height));
    const int h = wider ? std::max(1, static_cast<int>(static_cast<long long>(height) * area.Width() / width)) : area.Height();
    return CentredRect(w, h, area);
}

// The reverse of KeptRect: the side that is too long is cut instead of the picture being shrunk.
// 400 x 400 for an area of 320 x 200 keeps the width and takes 400 x 200 / 320 = 250 rows from row
// 75 on. The result counts from the picture's own corner.
TRect CroppedRect(int width, int height, const TRect& area)
{
    if (width <= 0 || height <= 0) return {};
    const bool wider = static_cast<long long>(width) * area.Height() >= static_cast<long long>(height) * area.Width();
    const int w = wider ? std::max(1, static_cast<int>(static_cast<long long>(height) * area.Width() / area.Height())) : width;
    const int h = wider ? height : std::max(1, static_cast<int>(static_cast<long long>(width) * area.Height() / area.Width()));
    return CentredRect(w, h, TRect{0, 0, width, height});
}

TBitmap32 FitPicture(const TBitmap32& source, const TRect& sourceRect, const TRect& area, const TConvertOptions& options)
{
    TBitmap32 fitted(kC64Width, kC64Height);
    // The perceptual method leaves the borders transparent: they take the background it chooses.
    const bool transparentBorders = options.fit == TPictureFit::Keep && options.method == TConvertMethod::Perceptual;
    fitted.Clear(transparentBorders ? TColour32{0} : kOpaqueBlack);
    TRect from = sourceRect, to = area;
    if (options.fit == TPictureFit::Keep) {
        to = KeptRect(sourceRect.Width(), sourceRect.Height(), area);
    } else if (options.fit == TPictureFit::Crop) {
        const TRect crop = CroppedRect(sourceRect.Width(), sourceRect.Height(), area);
        // The crop is relative to sourceRect, so its corner is added to get coordinates in the
        // source.
        from = {sourceRect.left + crop.left, sourceRect.top + crop.top, sourceRect.left + crop.right,
                sourceRect.top + crop.bottom};
    }
    DrawScaled(fitted, to, source, from, options.method);
    return fitted;
}

void RunPerceptualCommand(TPerceptualCommand command, TImageDocument& document, const TConvertOptions& options)
{
    const TDitherChoice dither{options.ditherMethod, options.ditherStrength};
    const TBitmap32& picture = document.Picture();
    const TPaletteTable& palette = document.RankPalette();
    switch (command) {
    case TPerceptualCommand::Multicolour: {
        const TPerceptualResult result = PerceptualConvert(picture, palette, TPerceptualMode::Multicolour, dither);
        document.TakeConvertedMap(result.map, kMulticolourColours, TPictureMode::Multicolour, result.background);
        return;
    }
    // Hires keeps two colours in every cell, of all sixteen: a 16-colour picture, which the
    // multicolour conversion reduces anew and GoDot saves as it is.
    case TPerceptualCommand::Hires:
    case TPerceptualCommand::GoDot:
    case TPerceptualCommand::Grey: {
        const TPerceptualMode mode = command == TPerceptualCommand::Hires ? TPerceptualMode::Hires
                                     : command == TPerceptualCommand::Grey ? TPerceptualMode::Grey
                                                                           : TPerceptualMode::GoDot;
        const TPerceptualResult result = PerceptualConvert(picture, palette, mode, dither);
        document.TakeConvertedMap(result.map, kPaletteColourCount, TPictureMode::GoDot, 0);
        return;
    }
    case TPerceptualCommand::Fli: {
        const TPerceptualResult result = PerceptualConvert(picture, palette, TPerceptualMode::Fli, dither);
        document.TakeConvertedMap(result.map, kPaletteColourCount, TPictureMode::Fli, result.background);
        return;
    }
    case TPerceptualCommand::Ifli:
    case TPerceptualCommand::Mci: {
        const bool ifli = command == TPerceptualCommand::Ifli;
        const TPerceptualInterlaceResult result =
            PerceptualInterlaceConvert(picture, document.MixRGB(), ifli ? TInterlaceMode::InterlacedFli : TInterlaceMode::Mci,
                                       {dither, options.flicker});
        // The map holds 16 x first rank + second rank, so its values can exceed the colour count
        // of 136. Interlaced FLI has a background per line and passes 0 here; MCI has one for the
        // picture, a rank that LumaToC64 translates.
        document.TakeConvertedMap(result.map, kMixedColourCount,
                                  ifli ? TPictureMode::InterlacedFli : TPictureMode::MulticolourInterlace,
                                  ifli ? 0 : LumaToC64[result.mci.background]);
        return;
    }
    }
}

void RunPerceptualConversion(TSaveWriter writer, TImageDocument& document, const TConvertOptions& options)
{
    switch (writer) {
    case TSaveWriter::GoDot: RunPerceptualCommand(TPerceptualCommand::GoDot, document, options); return;
    case TSaveWriter::SettingsFormat: RunPerceptualCommand(TPerceptualCommand::Multicolour, document, options); return;
    case TSaveWriter::SettingsHires: RunPerceptualCommand(TPerceptualCommand::Hires, document, options); return;
    case TSaveWriter::Fli: RunPerceptualCommand(TPerceptualCommand::Fli, document, options); return;
    case TSaveWriter::Ifli: RunPerceptualCommand(TPerceptualCommand::Ifli, document, options); return;
    case TSaveWriter::Mci: RunPerceptualCommand(TPerceptualCommand::Mci, document, options); return;
    default: return;  // the PC formats take the picture as it is
    }
}

}  // namespace velkar
