/*
 * Converts a picture to multicolour FLI in two passes over map. The first matches each pixel of
 * the whole cells to a colour index; the second walks the cells, picks a colour-RAM colour for
 * each and reduces lines against it in place. A cell's choice must come before its reduction,
 * because both read the same map values. The finished map is drawn into picture last.
 */
#include "convert/FliConvert.h"

#include "convert/CellCounting.h"
#include "convert/CellPicture.h"
#include "core/WorkProgress.h"

namespace velkar {

namespace {

// The four double pixels of one line of a cell, left to right: the even columns.
std::array<std::uint8_t, 4> DoublePixelsOf(const TByteMap& map, int cellX, int y)
{
    const std::uint8_t* at = map.ScanLine(y) + cellX * kCellSize;
    return {at[0], at[2], at[4], at[6]};
}

void WriteDoublePixels(TByteMap& map, int cellX, int y, const std::array<std::uint8_t, 4>& line)
{
    std::uint8_t* at = map.ScanLine(y) + cellX * kCellSize;
    for (int j = 0; j < 4; ++j) at[2 * j] = at[2 * j + 1] = line[j];
}

// The colour RAM goes to the colour that the lines short of colours hold most often; a cell where
// every line fits gets 15.
std::uint8_t ChooseColourRam(const TByteMap& map, int cellX, int cellY)
{
    TColourCounts counts{};
    for (int k = 0; k < kCellSize; ++k) {
        const auto line = DoublePixelsOf(map, cellX, cellY * kCellSize + k);
        if (NeedsOwnColours(line, kFliBackground)) CountLine(counts, line);
    }
    return HighestWithLargest(counts);
}

void ReduceCell(const TColourMatcher& matcher, TByteMap& map, int cellX, int cellY, std::uint8_t colourRam)
{
    for (int k = 0; k < kCellSize; ++k) {
        const int y = cellY * kCellSize + k;
        auto line = DoublePixelsOf(map, cellX, y);
        int own = 0;
        for (const std::uint8_t value : line) own += value != kFliBackground && value != colourRam ? 1 : 0;
        if (own <= 2) continue;
        matcher.NearFLI(line, kFliBackground, colourRam);
        WriteDoublePixels(map, cellX, y, line);
    }
}

}  // namespace

std::vector<std::uint8_t> FLIConvert(const TColourMatcher& matcher, TBitmap32& picture, TByteMap& map,
                                     const TColourList& colours)
{
    const TBitmap32 cells = CutToWholeCells(picture);
    map.SetSize(cells.Width(), cells.Height());
    TC64MatchCache cache(matcher);
    {
        // The braces destroy this stage before the second one is constructed.
        const TWorkStage matching(0.0, 0.5);
        for (int y = 0; y < cells.Height(); ++y) {
            ReportRows(y, cells.Height());
            for (int x = 0; x < cells.Width(); ++x) map.ScanLine(y)[x] = cache.Match(cells.ScanLine(y)[x]);
        }
    }
    const TWorkStage reducing(0.5, 1.0);

    const int cellColumns = map.Width() / kCellSize;
    const int cellRows = map.Height() / kCellSize;
    std::vector<std::uint8_t> colourRam(static_cast<std::size_t>(cellColumns) * cellRows);
    for (int cy = 0; cy < cellRows; ++cy) {
        ReportRows(cy, cellRows);
        for (int cx = 0; cx < cellColumns; ++cx) {
            // A reference, so the choice lands directly in the returned list.
            std::uint8_t& cram = colourRam[static_cast<std::size_t>(cy) * cellColumns + cx];
            cram = ChooseColourRam(map, cx, cy);
            ReduceCell(matcher, map, cx, cy, cram);
        }
    }
    map.WriteTo(picture, colours);
    return colourRam;
}

}  // namespace velkar
