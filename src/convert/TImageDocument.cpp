#include "convert/TImageDocument.h"

#include "convert/CellCounting.h"
#include "convert/CellPicture.h"
#include "convert/DrawingTools.h"
#include "convert/FliConvert.h"
#include "convert/InterlaceConvert.h"
#include "convert/MulticolourConvert.h"
#include "imaging/PaletteDither.h"
#include "core/ColourDistance.h"
#include "core/EVelkarError.h"
#include "core/SettingsLocation.h"
#include "core/TIniFile.h"
#include "core/WorkProgress.h"
#include "imaging/Geometry.h"

#include <algorithm>
#include <array>
#include <utility>

namespace velkar {

namespace {

// The colour counts a document's state can claim.
constexpr int kTwoColours = 2;
constexpr int kTwoOrMulticolour = 4;
constexpr int kPaletteColours = 16;
constexpr int kMixedColours = 136;
constexpr int kTrueColour = 256;
// Below this count the index map holds the picture's C64 colours and is mirrored with it.
constexpr int kMirroredMapLimit = 255;

// Luminance ranks of the colours of the two-colour conversion.
constexpr std::uint8_t kBlackRank = 0;
constexpr std::uint8_t kBlueRank = 1;
constexpr std::uint8_t kRedRank = 4;
constexpr std::uint8_t kWhiteRank = 15;

TPaletteTable BlackPalette()
{
    TPaletteTable palette;
    palette.fill(kOpaqueBlack);
    return palette;
}

// The palette in rank order followed by black: the 256-entry palette of "Render 16".
TColourList RankPaletteAndBlack(const TPaletteTable& rankPalette)
{
    TColourList palette;
    palette.fill(kOpaqueBlack);
    std::copy(rankPalette.begin(), rankPalette.end(), palette.begin());
    return palette;
}

}  // namespace

TImageDocument::TImageDocument() : m_matcher(BlackPalette(), BuildMixTable())
{
    m_mixColors32 = m_matcher.MixRGB();
    const TIniFile ini(SettingsFilePath());
    if (ini.ReadInteger("Palettes", "Num", 0) > 0) {
        m_paletteNumber = ReadDefaultPaletteNumber(ini);
        m_paletteStrings = ReadPaletteStrings(ini, m_paletteNumber);
        m_paletteNames = ReadPaletteNames(ini);
    }
    try {
        ApplyPalette(BuildPaletteTable(m_paletteStrings));
    } catch (const EConvertError& error) {
        // Without a palette the window still opens, black, and reports why.
        m_paletteError = error.what();
        ApplyPalette(BlackPalette());
    }
}

void TImageDocument::ApplyPalette(const TPaletteTable& rankPalette)
{
    m_matcher = TColourMatcher(rankPalette, m_matcher.MixRGB());
    m_c64Colors32 = C64ColourList(rankPalette);
}

void TImageDocument::SetPicture(TBitmap32 picture)
{
    m_openStroke.reset();
    m_picture = std::move(picture);
    Notify(TDocumentChange::Picture);
}

void TImageDocument::ShowIndexMap(const TByteMap& map, bool mixedColours)
{
    m_openStroke.reset();
    m_indexMap = map;
    DrawMap(mixedColours ? m_mixColors32 : m_c64Colors32);
    Notify(TDocumentChange::Picture);
}

void TImageDocument::SetSourceSize(int width, int height)
{
    m_sourceWidth = width;
    m_sourceHeight = height;
}

void TImageDocument::PaletteBoxChange(int itemIndex)
{
    const auto number = static_cast<std::uint8_t>(itemIndex + 1);
    const TIniFile ini(SettingsFilePath());
    TPaletteStrings strings = ReadPaletteStrings(ini, number);
    const TPaletteTable rankPalette = BuildPaletteTable(strings);
    m_paletteNumber = number;
    TakePalette(std::move(strings), rankPalette);
}

void TImageDocument::UsePaletteStrings(TPaletteStrings strings)
{
    const TPaletteTable rankPalette = BuildPaletteTable(strings);
    TakePalette(std::move(strings), rankPalette);
}

void TImageDocument::TakePalette(TPaletteStrings strings, const TPaletteTable& rankPalette)
{
    // The picture is drawn again from its map: a stroke not yet converted into it would vanish.
    EndStroke();
    m_paletteStrings = std::move(strings);
    ApplyPalette(rankPalette);
    Notify(TDocumentChange::Palette);
    // The mixed-colour table does not follow the palette, so a 136-colour picture keeps its
    // colours even where its state claims palette colours (as undoing into an interlace mode does).
    // A GoDot picture converted from one keeps that count but holds palette colours in its map.
    const bool mapOfPaletteColours = m_colourCount != kMixedColours || m_pictureMode == TPictureMode::GoDot;
    if (m_paletteMapped && mapOfPaletteColours) {
        DrawMap(m_c64Colors32);
        Notify(TDocumentChange::Picture);
    }
}

void TImageDocument::DitherAndMatch(std::span<const TColour32> palette)
{
    // The shares of the progress bar follow the time each step takes on a photo.
    m_picture = InWorkStage(0.0, 0.6, [&] { return DitherToPalette(m_picture, palette); });
    TBitmap32 working = m_picture;
    InWorkStage(0.6, 1.0, [&] { C16Convert(m_matcher, working, false, m_indexMap); });
    m_paletteMapped = true;
    DrawMap(m_c64Colors32);
}

void TImageDocument::ConvertTo16Colours()
{
    DitherAndMatch(m_matcher.RankPalette());
    m_pictureMode = TPictureMode::GoDot;
}

void TImageDocument::ConvertToMulticolour(const TConvertOptions& options)
{
    if (m_colourCount > kPaletteColours) {
        const TWorkStage matching(0.0, 0.9);
        if (options.multicolourDither == TMulticolourDither::To256Colours) {
            if (options.ditherOnDoublePixels)
                m_picture = DoublePixelled(m_picture, MulticolourHalfWidth(m_picture.Width()));
            ConvertTo16Colours();
        } else {
            TBitmap32 working = m_picture;
            C16Convert(m_matcher, working, true, m_indexMap);
            m_paletteMapped = true;
            m_colourCount = kPaletteColours;
            DrawMap(m_c64Colors32);
        }
    }
    // A multicolour picture already keeps the rules; a two-colour one (single pixels) is forced
    // into them from its map.
    if (m_colourCount == kTwoOrMulticolour) return;
    m_backgroundColour = InWorkStage(0.9, 1.0, [&] { return MultiConvert(m_matcher, m_indexMap); });
    DrawMap(m_c64Colors32);
    m_colourCount = kTwoOrMulticolour;
    m_pictureMode = TPictureMode::Multicolour;
}

TBitmap32 TImageDocument::DitheredToMixedColours()
{
    TBitmap32 cells = CutToWholeCells(m_picture);
    m_indexMap.SetSize(cells.Width(), cells.Height());
    // Interlace pixels are double width: dither at half width, then double every pixel.
    const TBitmap32 scaled = InWorkStage(0.0, 0.05, [&] { return ScaleToWidth(cells, cells.Width() / 2); });
    const TBitmap32 half = InWorkStage(0.05, 1.0, [&] { return DitherToPalette(scaled, m_matcher.MixRGB()); });
    WriteDoubled(half, cells);
    return cells;
}

void TImageDocument::ConvertToTwoColours(const TConvertOptions& options)
{
    const TPaletteTable& ranks = m_matcher.RankPalette();
    TColour32 second = ranks[kBlackRank];
    if (options.twoColours == TTwoColourChoice::BlueWhite) second = ranks[kBlueRank];
    if (options.twoColours == TTwoColourChoice::RedWhite) second = ranks[kRedRank];
    DitherAndMatch(std::array<TColour32, 2>{ranks[kWhiteRank], second});
    m_pictureMode = TPictureMode::Multicolour;
}

void TImageDocument::Btn2ColClick(const TConvertOptions& options)
{
    RecordUndoStep();
    ConvertToTwoColours(options);
    // Two colours in all, single pixels: no longer what a count of four or sixteen would claim
    // (drawing would take it for multicolour, or the colours of a photo), so it says two.
    m_colourCount = kTwoColours;
    NotifyEdited();
}

void TImageDocument::Btn16ColClick()
{
    RecordUndoStep();
    ConvertTo16Colours();
    // The count stays as it was, but two colours no longer hold.
    if (m_colourCount == kTwoColours) m_colourCount = kPaletteColours;
    NotifyEdited();
}

void TImageDocument::BtnMcColClick(const TConvertOptions& options)
{
    RecordUndoStep();
    ConvertToMulticolour(options);
    NotifyEdited();
}

void TImageDocument::BtnGreyClick(const TConvertOptions& options)
{
    RecordUndoStep();
    MakeGrey(m_picture);
    if (m_paletteMapped) {
        // (A GoDot picture keeps the count it had before its conversion: its map too would keep
        // the old colours.)
        if (m_colourCount == kPaletteColours || m_pictureMode == TPictureMode::GoDot) ConvertTo16Colours();
        if (m_colourCount == kTwoColours && KeepsHiresCells()) ConvertHiresAfterDrawing(kNoColourKept);
        if (m_colourCount == kTwoOrMulticolour) {
            // A multicolour picture is converted again from its grey version; its map would
            // otherwise keep the old colours under a grey picture.
            m_colourCount = kTrueColour;
            ConvertToMulticolour(options);
        }
    } else if (m_colourCount == kMixedColours) {
        // The same for the mixed colours of an interlaced picture: its map would keep its colours
        // under a grey picture, and a save would write them.
        if (m_pictureMode == TPictureMode::MulticolourInterlace) ConvertToMci();
        if (m_pictureMode == TPictureMode::InterlacedFli) ConvertToInterlace(options);
    }
    NotifyEdited();
}

void TImageDocument::BtnFliColClick()
{
    RecordUndoStep();
    ConvertToFli();
    NotifyEdited();
}

void TImageDocument::ConvertToFli()
{
    TBitmap32 working = m_picture;
    if (m_colourCount > kPaletteColours || m_colourCount == 0) {
        TBitmap32 cells = CutToWholeCells(m_picture);
        m_indexMap.SetSize(cells.Width(), cells.Height());
        const TBitmap32 scaled = InWorkStage(0.0, 0.05, [&] { return ScaleToWidth(cells, cells.Width() / 2); });
        const TBitmap32 half = InWorkStage(0.05, 0.3, [&] { return DitherToPalette(scaled, m_matcher.RankPalette()); });
        WriteDoubled(half, cells);
        working = std::move(cells);
        InWorkStage(0.3, 0.6, [&] { C16Convert(m_matcher, working, false, m_indexMap); });
        m_paletteMapped = true;
        m_colourCount = kPaletteColours;
        DrawMap(m_c64Colors32);
    }
    // A multicolour or two-colour picture is not turned into FLI.
    if (m_colourCount > kTwoOrMulticolour) {
        InWorkStage(0.6, 1.0, [&] { FLIConvert(m_matcher, working, m_indexMap, m_c64Colors32); });
        DrawMap(m_c64Colors32);
        m_pictureMode = TPictureMode::Fli;
    }
}

void TImageDocument::ConvertToInterlace(const TConvertOptions& options)
{
    if (options.ifliRender == TIfliRender::Render136) {
        TBitmap32 working = InWorkStage(0.0, 0.3, [&] { return DitheredToMixedColours(); });
        InWorkStage(0.3, 1.0, [&] { C136Convert(m_matcher, working, false, m_indexMap, m_mixColors32); });
        m_paletteMapped = false;
        m_colourCount = kMixedColours;
        DrawMap(m_mixColors32);
        m_pictureMode = TPictureMode::InterlacedFli;
    } else {
        // The map holds plain C64 colours, but the two column sets mix like an interlaced picture.
        m_picture = InWorkStage(0.0, 0.5, [&] {
            return DitherToPalette(m_picture, RankPaletteAndBlack(m_matcher.RankPalette()));
        });
        TBitmap32 working = m_picture;
        InWorkStage(0.5, 1.0, [&] { CIFLI16Convert(m_matcher, working, m_indexMap); });
        m_paletteMapped = false;
        m_colourCount = kMixedColours;
        DrawMap(m_c64Colors32);
    }
}

void TImageDocument::Btn136ColClick(const TConvertOptions& options)
{
    RecordUndoStep();
    ConvertToInterlace(options);
    NotifyEdited();
}

void TImageDocument::TakeConvertedMap(const TByteMap& map, int colourCount, TPictureMode mode, std::uint8_t background)
{
    RecordUndoStep();
    m_indexMap = map;
    const bool mixed = colourCount == kMixedColours;
    m_paletteMapped = !mixed;
    m_colourCount = colourCount;
    m_pictureMode = mode;
    m_backgroundColour = background;
    DrawMap(mixed ? m_mixColors32 : m_c64Colors32);
    NotifyEdited();
}

void TImageDocument::ColMCIBtnClick()
{
    RecordUndoStep();
    ConvertToMci();
    NotifyEdited();
}

void TImageDocument::ConvertToMci()
{
    TBitmap32 working = InWorkStage(0.0, 0.4, [&] { return DitheredToMixedColours(); });
    InWorkStage(0.4, 1.0, [&] { CMCIConvert(m_matcher, working, false, m_indexMap, m_mixColors32); });
    m_paletteMapped = false;
    m_colourCount = kMixedColours;
    DrawMap(m_mixColors32);
    m_pictureMode = TPictureMode::MulticolourInterlace;
}

void TImageDocument::ConvertAgain(const TConvertOptions& options)
{
    switch (m_colourCount) {
    case kTwoColours: ConvertToTwoColours(options); break;
    case kTwoOrMulticolour:
        // Stretched or turned, the picture no longer keeps the cell rules its count claims, so it
        // is converted from scratch; the multicolour command would take it as done.
        m_colourCount = kTrueColour;
        ConvertToMulticolour(options);
        break;
    case kPaletteColours: ConvertTo16Colours(); break;
    case kMixedColours: ConvertToInterlace(options); break;
    default: break;  // true colour stays as it is
    }
}

void TImageDocument::ResizeTo(const TResizeRequest& request, const TConvertOptions& options)
{
    const TBitmap32 original = std::move(m_picture);
    m_picture = TBitmap32(original.Width(), original.Height());
    TSize size;
    try {
        size = ResizeTargetSize(request);
    } catch (const EConvertError&) {
        NotifyEdited();
        throw;
    }
    m_picture = ResizePicture(original, size.width, size.height);
    InWorkStage(0.05, 1.0, [&] { ConvertAgain(options); });
    NotifyEdited();
}

namespace {

TByteMap MirrorPairsLeftRight(const TByteMap& map)
{
    const int width = map.Width();
    TByteMap mirrored(width, map.Height());
    for (int y = 0; y < map.Height(); ++y)
        for (int x = 0; x < width; ++x) mirrored.SetValue(x, y, map.Value(width - 2 - (x & ~1) + (x & 1), y));
    return mirrored;
}

}  // namespace

void TImageDocument::MirrorBtnClick(TMirrorDirection direction)
{
    RecordUndoStep();
    const bool leftRight = direction == TMirrorDirection::Vertical;
    m_picture = leftRight ? MirrorLeftRight(m_picture) : MirrorTopBottom(m_picture);
    if (m_colourCount >= kMirroredMapLimit) {
        NotifyEdited();
        return;
    }
    const bool pairs = m_paletteMapped && m_indexMap.Width() % 2 == 0 &&
                       (m_pictureMode == TPictureMode::Fli || m_colourCount == kTwoOrMulticolour);
    if (leftRight && pairs) {
        // The C64 shows these pixels in pairs: mirrored, a pair stays a pair, and the picture
        // shows the map (a pair whose halves differ in the map would otherwise swap them).
        m_indexMap = MirrorPairsLeftRight(m_indexMap);
        DrawMap(m_c64Colors32);
    } else {
        m_indexMap = leftRight ? MirrorLeftRight(m_indexMap) : MirrorTopBottom(m_indexMap);
    }
    NotifyEdited();
}

void TImageDocument::RotateBy(int angleDegrees, TRotateMode mode, const TConvertOptions& options)
{
    RecordUndoStep();
    m_picture = InWorkStage(0.0, 0.1, [&] { return RotatePicture(m_picture, angleDegrees, mode); });
    InWorkStage(0.1, 1.0, [&] { ConvertAgain(options); });
    NotifyEdited();
}

void TImageDocument::TakeTrueColourResult(TBitmap32 result)
{
    m_picture = std::move(result);
    m_colourCount = kTrueColour;
    m_paletteMapped = false;
    m_pictureMode = TPictureMode::TrueColour;
    NotifyEdited();
}

namespace {

bool CountsMixedColours(int colourCount)
{
    return colourCount >= kMixedColours;
}

std::uint8_t MixOfItself(std::uint8_t c64Colour)
{
    const std::uint8_t rank = C64ToLuma[c64Colour & 15];
    return static_cast<std::uint8_t>(16 * rank + rank);
}

}  // namespace

std::uint8_t TImageDocument::DrawColour() const
{
    const bool mixedNow = CountsMixedColours(m_colourCount);
    if (mixedNow == m_drawColourMixed) return m_drawColour;
    if (mixedNow) return MixOfItself(m_drawColour);
    const int firstRank = m_drawColour >> 4;
    if (firstRank == (m_drawColour & 15)) return LumaToC64[firstRank];
    return m_matcher.TFColorToC64(m_mixColors32[m_drawColour]);
}

void TImageDocument::SetDrawColour(std::uint8_t colour)
{
    m_drawColour = colour;
    m_drawColourMixed = CountsMixedColours(m_colourCount);
}

TColour32 TImageDocument::DrawingColour() const
{
    return velkar::DrawingColour(m_colourCount, DrawColour(), m_c64Colors32, m_mixColors32);
}

void TImageDocument::Draw(const std::function<void(TBitmap32&)>& draw, const TConvertOptions& options)
{
    if (m_picture.Empty()) return;  // nothing to draw on: no step either
    RecordUndoStep();
    draw(m_picture);
    ConvertAfterDrawing(options);
    NotifyEdited();
}

void TImageDocument::BeginStroke(const std::function<void(TBitmap32&)>& draw, const TConvertOptions& options)
{
    Draw(draw, options);
    if (!m_picture.Empty()) m_openStroke = TOpenStroke{options, false};
}

bool TImageDocument::ContinueStroke(const std::function<void(TBitmap32&)>& draw)
{
    if (!m_openStroke) return false;
    draw(m_picture);
    m_openStroke->drawn = true;
    NotifyEdited();
    return true;
}

void TImageDocument::EndStroke()
{
    if (!m_openStroke) return;
    const TOpenStroke stroke = *m_openStroke;
    m_openStroke.reset();
    if (!stroke.drawn) return;
    ConvertAfterDrawing(stroke.options);
    NotifyEdited();
}

namespace {

bool SameCell(const TBitmap32& a, const TBitmap32& b, int cellX, int cellY)
{
    for (int y = cellY * kCellSize; y < (cellY + 1) * kCellSize; ++y)
        for (int x = cellX * kCellSize; x < (cellX + 1) * kCellSize; ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    return true;
}

// Two colours in the cell: the kept one (when the cell has it) or the most frequent, and the most
// frequent other; the other pixels take the nearer of them.
void ReduceToTwoColours(const TColourList& colours, TByteMap& map, int cellX, int cellY, int keep)
{
    TColourCounts counts = CountCellColours(map, cellX, cellY);
    if (DistinctColours(counts) <= 2) return;
    const bool kept = keep >= 0 && keep < 16 && counts[static_cast<std::size_t>(keep)] > 0;
    const std::uint8_t first = kept ? static_cast<std::uint8_t>(keep) : LowestWithLargest(counts);
    counts[first] = 0;
    const std::uint8_t second = LowestWithLargest(counts);
    for (int y = cellY * kCellSize; y < (cellY + 1) * kCellSize; ++y)
        for (int x = cellX * kCellSize; x < (cellX + 1) * kCellSize; ++x) {
            const std::uint8_t value = map.Value(x, y);
            if (value == first || value == second) continue;
            const bool nearerFirst = ColourDistance(colours[value], colours[first]) <= ColourDistance(colours[value], colours[second]);
            map.SetValue(x, y, nearerFirst ? first : second);
        }
}

}  // namespace

// A stroke brings colours the mode may not allow where it lies, so the picture is converted again
// in its mode, from true colour; where the mode allows, only in the cells the stroke reached.
void TImageDocument::ConvertAfterDrawing(const TConvertOptions& options)
{
    const std::optional<std::uint8_t> background = KeptMulticolourBackground();
    const std::uint8_t drawnColour = DrawColour();
    if (KeepsHiresCells()) {
        // The stroke's colour as the C64 colour its pixels are matched to.
        ConvertHiresAfterDrawing(m_matcher.TFColorToC64(DrawingColour()));
        return;
    }
    // Drawing only changed the picture: the index map still holds the picture as it was. Where the
    // mode's cells do not depend on each other, the cells the drawing missed keep that (converted
    // again, they could come out otherwise: another colour RAM colour in FLI, a dither step).
    const TDrawnCells cells = DrawnCells();
    bool cellsOnTheirOwn = true;
    m_colourCount = kTrueColour;
    switch (m_pictureMode) {
    case TPictureMode::Multicolour:
        // Around the kept background every cell keeps the rules by itself; a background voted
        // afresh would change cells all over.
        cellsOnTheirOwn = background.has_value();
        if (background)
            ConvertToMulticolourAround(*background, drawnColour);
        else
            ConvertToMulticolour(options);
        break;
    // FLI cells: a colour RAM colour and two colours per line each, black behind all.
    case TPictureMode::Fli: ConvertToFli(); break;
    case TPictureMode::GoDot:
        ConvertTo16Colours();
        m_colourCount = kPaletteColours;
        break;
    // The interlace modes share their background(s) across cells.
    case TPictureMode::MulticolourInterlace:
        ConvertToMci();
        cellsOnTheirOwn = false;
        break;
    case TPictureMode::InterlacedFli:
        ConvertToInterlace(options);
        cellsOnTheirOwn = false;
        break;
    case TPictureMode::TrueColour: cellsOnTheirOwn = false; break;
    }
    if (cellsOnTheirOwn) KeepUndrawnCells(cells);
}

TImageDocument::TDrawnCells TImageDocument::DrawnCells() const
{
    TDrawnCells cells{m_indexMap, {}, m_picture};
    m_indexMap.WriteTo(cells.keptShown, m_c64Colors32);
    return cells;
}

// Every whole cell in which the drawn picture still shows the kept map takes the kept map back.
void TImageDocument::KeepUndrawnCells(const TDrawnCells& cells)
{
    const TByteMap& kept = cells.kept;
    const auto sameSize = [&](const auto& other) {
        return other.Width() == kept.Width() && other.Height() == kept.Height();
    };
    if (!sameSize(cells.keptShown) || !sameSize(cells.drawn) || !sameSize(m_indexMap)) return;
    for (int cy = 0; cy < kept.Height() / kCellSize; ++cy)
        for (int cx = 0; cx < kept.Width() / kCellSize; ++cx) {
            if (!SameCell(cells.keptShown, cells.drawn, cx, cy)) continue;
            for (int y = cy * kCellSize; y < (cy + 1) * kCellSize; ++y)
                for (int x = cx * kCellSize; x < (cx + 1) * kCellSize; ++x) m_indexMap.SetValue(x, y, kept.Value(x, y));
        }
    DrawMap(m_c64Colors32);
}


// A hires picture (two colours in every cell, single pixels: a hires file, or "Two colors") shares
// mode 0 with multicolour; converted as multicolour, every cell of it would change.
bool TImageDocument::KeepsHiresCells() const
{
    if (m_pictureMode != TPictureMode::Multicolour || !m_paletteMapped || m_colourCount == kTwoOrMulticolour)
        return false;
    if (m_indexMap.Width() != m_picture.Width() || m_indexMap.Height() != m_picture.Height()) return false;
    for (int cy = 0; cy < m_indexMap.Height() / kCellSize; ++cy)
        for (int cx = 0; cx < m_indexMap.Width() / kCellSize; ++cx)
            if (DistinctColours(CountCellColours(m_indexMap, cx, cy)) > 2) return false;
    return true;
}

// The cells the drawing reached keep the drawing colour and their most frequent other colour; their
// other pixels take the nearer of the two. The cells it missed stay as they were.
void TImageDocument::ConvertHiresAfterDrawing(int drawnColour)
{
    const TDrawnCells cells = DrawnCells();
    TBitmap32 working = m_picture;
    C16Convert(m_matcher, working, false, m_indexMap);
    for (int cy = 0; cy < m_indexMap.Height() / kCellSize; ++cy)
        for (int cx = 0; cx < m_indexMap.Width() / kCellSize; ++cx)
            ReduceToTwoColours(m_c64Colors32, m_indexMap, cx, cy, drawnColour);
    DrawMap(m_c64Colors32);
    KeepUndrawnCells(cells);
}

// Drawing only changes the picture; until it is converted the index map still holds the picture
// as it was, and so its background.
std::optional<std::uint8_t> TImageDocument::KeptMulticolourBackground() const
{
    if (m_colourCount != kTwoOrMulticolour || !m_paletteMapped) return std::nullopt;
    if (m_indexMap.Width() != m_picture.Width() || m_indexMap.Height() != m_picture.Height()) return std::nullopt;
    return SharedBackground(m_indexMap, m_backgroundColour);
}

// A multicolour picture drawn on keeps its background: every cell the drawing left alone still
// keeps the rules with it and stays exactly as it was; only the cells that now break them are
// reduced, keeping the drawing colour. (A background voted afresh would change cells all over the
// picture.)
void TImageDocument::ConvertToMulticolourAround(std::uint8_t background, std::uint8_t drawnColour)
{
    TBitmap32 working = m_picture;
    C16Convert(m_matcher, working, true, m_indexMap);
    MultiConvert(m_matcher, m_indexMap, background, drawnColour);
    m_backgroundColour = background;
    m_paletteMapped = true;
    m_colourCount = kTwoOrMulticolour;
    DrawMap(m_c64Colors32);
}

TImageDocument TImageDocument::WorkingCopy()
{
    // Set aside while the copy is made, so that it gets none of them.
    TUndoStore undo = std::exchange(m_undo, TUndoStore{});
    auto listeners = std::exchange(m_listeners, {});
    const auto restore = [&] {
        m_undo = std::move(undo);
        m_listeners = std::move(listeners);
    };
    try {
        TImageDocument copy(*this);
        restore();
        return copy;
    } catch (...) {
        restore();
        throw;
    }
}

void TImageDocument::TakeWork(TImageDocument&& worked)
{
    const bool wasEnabled = UndoEnabled();
    TUndoStore undo = std::move(m_undo);
    undo.Append(std::move(worked.m_undo));
    auto listeners = std::move(m_listeners);
    const int nextSubscription = m_nextSubscription;
    *this = std::move(worked);
    m_undo = std::move(undo);
    m_listeners = std::move(listeners);
    m_nextSubscription = nextSubscription;
    if (UndoEnabled() != wasEnabled) Notify(TDocumentChange::Undo);
    Notify(TDocumentChange::Picture);
}

void TImageDocument::SaveUndo(TPictureMode mode, const TBitmap32& picture, const TByteMap& map)
{
    const bool undoWas = UndoEnabled(), redoWas = RedoEnabled();
    m_undo.Save(mode, picture, map);
    NotifyUndoStateFrom(undoWas, redoWas);
}

void TImageDocument::RecordUndoStep()
{
    EndStroke();
    const bool undoWas = UndoEnabled(), redoWas = RedoEnabled();
    m_undo.Save(m_pictureMode, m_picture, m_indexMap, KnownColours());
    NotifyUndoStateFrom(undoWas, redoWas);
}

TPictureColours TImageDocument::KnownColours() const
{
    return TPictureColours{m_colourCount, m_paletteMapped, m_backgroundColour};
}

std::optional<TUndoStep> TImageDocument::MakeUndo()
{
    const bool undoWas = UndoEnabled(), redoWas = RedoEnabled();
    std::optional<TUndoStep> step = m_undo.Take();
    NotifyUndoStateFrom(undoWas, redoWas);
    return step;
}

void TImageDocument::UndoBtnClick()
{
    const bool undoWas = UndoEnabled(), redoWas = RedoEnabled();
    std::optional<TUndoStep> step = m_undo.Take();
    if (!step) return;
    // An open stroke is converted first, so that redo gives back a picture that keeps its rules.
    EndStroke();
    m_undo.SaveRedo(m_pictureMode, m_picture, m_indexMap, KnownColours());
    NotifyUndoStateFrom(undoWas, redoWas);
    TakeStep(std::move(*step));
}

void TImageDocument::RedoBtnClick()
{
    const bool undoWas = UndoEnabled(), redoWas = RedoEnabled();
    std::optional<TUndoStep> step = m_undo.TakeRedo();
    if (!step) return;
    EndStroke();
    m_undo.SaveBeforeRedo(m_pictureMode, m_picture, m_indexMap, KnownColours());
    NotifyUndoStateFrom(undoWas, redoWas);
    TakeStep(std::move(*step));
}

void TImageDocument::SetUndoSteps(int steps)
{
    const bool undoWas = UndoEnabled(), redoWas = RedoEnabled();
    m_undo.SetCapacity(steps);
    NotifyUndoStateFrom(undoWas, redoWas);
}

void TImageDocument::NotifyUndoStateFrom(bool undoWas, bool redoWas)
{
    if (UndoEnabled() != undoWas || RedoEnabled() != redoWas) Notify(TDocumentChange::Undo);
}

void TImageDocument::TakeStep(TUndoStep step)
{
    m_picture = std::move(step.picture);
    m_indexMap = std::move(step.map);
    m_pictureMode = step.mode;
    if (step.colours) {
        m_colourCount = step.colours->colourCount;
        m_paletteMapped = step.colours->paletteMapped;
        m_backgroundColour = step.colours->background;
        RedrawInPaletteChosenSince();
        NotifyEdited();
        return;
    }
    // The state the step's mode implies, for a step recorded without it.
    m_colourCount = kPaletteColours;
    m_paletteMapped = true;
    switch (m_pictureMode) {
    case TPictureMode::TrueColour:
        m_paletteMapped = false;
        m_colourCount = kTrueColour;
        break;
    case TPictureMode::MulticolourInterlace:
    case TPictureMode::InterlacedFli:
        m_colourCount = kMixedColours;
        break;
    case TPictureMode::Multicolour:
        m_colourCount = kTwoOrMulticolour;
        break;
    default:
        break;
    }
    RedrawInPaletteChosenSince();
    NotifyEdited();
}

std::optional<TPixelKind> TImageDocument::PixelKind() const
{
    return PixelKindOf(m_colourCount, m_pictureMode, m_paletteMapped, m_indexMap);
}

TCellAttributes TImageDocument::PixelAttributes(TPixelKind kind) const
{
    std::optional<std::uint8_t> background;
    if (kind == TPixelKind::Multicolour) background = m_backgroundColour;
    if (kind == TPixelKind::Fli || kind == TPixelKind::InterlacedFli) background = kFliBackground;
    return DeriveAttributes(m_indexMap, PixelRulesOf(kind), background);
}

std::optional<TPixelCanvas> TImageDocument::PixelCanvas(TClashPolicy policy)
{
    const std::optional<TPixelKind> kind = PixelKind();
    if (!kind) return std::nullopt;
    const TColourList& colours = PixelRulesOf(*kind).interlaced ? m_mixColors32 : m_c64Colors32;
    return TPixelCanvas(m_indexMap, *kind, PixelAttributes(*kind), colours, policy);
}

TPaintResult TImageDocument::PaintPixels(TPixelCanvas& canvas, const std::function<void(TPixelCanvas&)>& paint)
{
    paint(canvas);
    TPaintResult result = canvas.TakeResult();
    if (result.changedCells.empty()) return result;
    const bool interlaced = canvas.Rules().interlaced;
    DrawCells(m_indexMap, result.changedCells, canvas.Attributes().cellColumns, interlaced ? m_mixColors32 : m_c64Colors32,
              m_picture);
    if (canvas.Kind() == TPixelKind::Multicolour) m_backgroundColour = canvas.Attributes().rowBackground.at(0);
    NotifyEdited();
    return result;
}

// A step keeps the picture in the palette of its time; a palette chosen since applies to it too,
// or it would show other colours than its map holds.
void TImageDocument::RedrawInPaletteChosenSince()
{
    // (A true-colour mode is drawn on without its map following: its picture is the truth.)
    const bool sameSize = m_indexMap.Width() == m_picture.Width() && m_indexMap.Height() == m_picture.Height();
    const bool drawnFromMap = m_paletteMapped && m_colourCount != kMixedColours && m_pictureMode != TPictureMode::TrueColour;
    if (drawnFromMap && sameSize) DrawMap(m_c64Colors32);
}

int TImageDocument::Subscribe(TListener listener)
{
    m_listeners.emplace_back(m_nextSubscription, std::move(listener));
    return m_nextSubscription++;
}

void TImageDocument::Unsubscribe(int subscription)
{
    std::erase_if(m_listeners, [subscription](const auto& entry) { return entry.first == subscription; });
}

void TImageDocument::NotifyEdited()
{
    m_modified = true;
    Notify(TDocumentChange::Picture);
}

void TImageDocument::Notify(TDocumentChange change)
{
    // A copy, so that a listener may subscribe or unsubscribe while it is told.
    const auto listeners = m_listeners;
    for (const auto& [subscription, listener] : listeners) listener(change);
}

}  // namespace velkar
