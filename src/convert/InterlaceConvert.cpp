#include "convert/InterlaceConvert.h"

#include "convert/CellCounting.h"
#include "convert/CellPicture.h"
#include "core/WorkProgress.h"

namespace velkar {

namespace {

// A cell whose pixels (both frames together) hold more than four ranks is short of colours.
constexpr int kRanksACellShows = 4;

constexpr std::uint8_t FirstFrame(std::uint8_t mixed) { return mixed >> 4; }
constexpr std::uint8_t SecondFrame(std::uint8_t mixed) { return mixed & 15; }

// The picture cut to whole cells, its mixed-colour indices in map.
void MapMixedColours(const TColourMatcher& matcher, const TBitmap32& picture, bool halve, TByteMap& map)
{
    TBitmap32 cells = CutToWholeCells(picture);
    map.SetSize(cells.Width(), cells.Height());
    if (halve) cells = DoublePixelled(cells, cells.Width() / 2);
    for (int y = 0; y < cells.Height(); ++y) {
        ReportRows(y, cells.Height());
        for (int x = 0; x < cells.Width(); ++x) map.ScanLine(y)[x] = matcher.TFColorToIFLI(cells.ScanLine(y)[x]);
    }
}

// Adds both ranks of every value of the span to counts.
void CountRanks(TColourCounts& counts, const std::uint8_t* values, int count)
{
    for (int i = 0; i < count; ++i) {
        ++counts[FirstFrame(values[i])];
        ++counts[SecondFrame(values[i])];
    }
}

// Both ranks of the cell's 64 pixels.
TColourCounts CountCellRanks(const TByteMap& map, int cellX, int cellY)
{
    TColourCounts counts{};
    for (int row = 0; row < kCellSize; ++row)
        CountRanks(counts, map.ScanLine(cellY * kCellSize + row) + cellX * kCellSize, kCellSize);
    return counts;
}

std::array<std::uint8_t, 4> Columns(const std::uint8_t* cellLine, int first)
{
    return {cellLine[first], cellLine[first + 2], cellLine[first + 4], cellLine[first + 6]};
}

template <typename Rank> std::array<std::uint8_t, 4> RanksOf(const std::array<std::uint8_t, 4>& values, Rank rank)
{
    return {rank(values[0]), rank(values[1]), rank(values[2]), rank(values[3])};
}

// The ranks of a row's cells that are short of colours; the most frequent is the row's background.
std::uint8_t IfliLineBackground(const TByteMap& map, int y)
{
    TColourCounts counts{};
    const std::uint8_t* row = map.ScanLine(y);
    for (int cx = 0; cx < map.Width() / kCellSize; ++cx) {
        TColourCounts segment{};
        CountRanks(segment, row + cx * kCellSize, kCellSize);
        if (DistinctColours(segment) > kRanksACellShows) CountRanks(counts, row + cx * kCellSize, kCellSize);
    }
    return HighestWithLargest(counts);
}

std::uint8_t IfliColourRam(const TByteMap& map, int cellX, int cellY, const std::vector<std::uint8_t>& lineBackground)
{
    TColourCounts counts{};
    for (int k = 0; k < kCellSize; ++k) {
        const int y = cellY * kCellSize + k;
        const auto even = Columns(map.ScanLine(y) + cellX * kCellSize, 0);
        for (const auto& ranks : {RanksOf(even, FirstFrame), RanksOf(even, SecondFrame)})
            if (NeedsOwnColours(ranks, lineBackground[y])) CountLine(counts, ranks);
    }
    return HighestWithLargest(counts);
}

// The colour RAM of a "Render 16" cell: counted from the lines of either frame that are short of
// colours, but only in cells whose dominant colour is above 3; the others keep black.
std::uint8_t Render16ColourRam(const TByteMap& map, int cellX, int cellY,
                               const std::vector<std::uint8_t>& lineBackground)
{
    if (HighestWithLargest(CountCellColours(map, cellX, cellY)) <= 3) return 0;
    TColourCounts counts{};
    for (int k = 0; k < kCellSize; ++k) {
        const int y = cellY * kCellSize + k;
        const std::uint8_t* line = map.ScanLine(y) + cellX * kCellSize;
        for (const auto& frame : {Columns(line, 0), Columns(line, 1)})
            if (NeedsOwnColours(frame, lineBackground[y])) CountLine(counts, frame);
    }
    return HighestWithLargest(counts);
}

// The colour most of the cell's pixels hold besides their line's background and the colour RAM
// (15 when there are none).
std::uint8_t Render16Leftover(const TByteMap& map, int cellX, int cellY,
                              const std::vector<std::uint8_t>& lineBackground, std::uint8_t colourRam)
{
    TColourCounts counts{};
    for (int k = 0; k < kCellSize; ++k) {
        const int y = cellY * kCellSize + k;
        const std::uint8_t* line = map.ScanLine(y) + cellX * kCellSize;
        for (int x = 0; x < kCellSize; ++x)
            if (line[x] != lineBackground[y] && line[x] != colourRam) ++counts[line[x] & 15];
    }
    return HighestWithLargest(counts);
}

// One frame of one cell line: its two most frequent colours, the line's background and the colour
// RAM are offered; the background's distance counts five times, the colour RAM's 1.2 times.
void ReduceRender16Frame(const TColourMatcher& matcher, std::uint8_t* cellLine, int first, std::uint8_t background,
                         std::uint8_t colourRam)
{
    TColourCounts counts{};
    CountLine(counts, Columns(cellLine, first));
    const std::uint8_t p1 = HighestWithLargest(counts);
    counts[p1] = kRemoved;
    const std::uint8_t p2 = HighestWithLargest(counts);
    const std::array<std::uint8_t, 4> candidates{p1, p2, background, colourRam};
    for (int x = first; x < kCellSize; x += 2) cellLine[x] = matcher.ColNumToC64(cellLine[x], candidates, true);
}

// The multicolour-interlace background: the most frequent rank of the cells short of colours in
// the bottom cell row. (The count starts afresh with every cell row, so the rows above never
// decide.) With no such cell it is 15.
std::uint8_t MciBackground(const TByteMap& map)
{
    TColourCounts counts{};
    const int cellRows = map.Height() / kCellSize;
    if (cellRows == 0) return HighestWithLargest(counts);
    for (int cx = 0; cx < map.Width() / kCellSize; ++cx) {
        const TColourCounts cell = CountCellRanks(map, cx, cellRows - 1);
        if (DistinctColours(cell) <= kRanksACellShows) continue;
        for (std::size_t rank = 0; rank < counts.size(); ++rank) counts[rank] += cell[rank];
    }
    return HighestWithLargest(counts);
}

// Four picks of the cell's most frequent ranks besides the background (the lowest of equal
// counts), then the colour RAM from what is left (the highest of equal counts).
void MciCellRanks(const TByteMap& map, int cellX, int cellY, std::uint8_t background,
                  std::array<std::uint8_t, 4>& ranks, std::uint8_t& colourRam)
{
    TColourCounts counts = CountCellRanks(map, cellX, cellY);
    counts[background] = 0;
    for (std::uint8_t& rank : ranks) {
        rank = LowestWithLargest(counts);
        counts[rank] = kRemoved;
    }
    colourRam = HighestWithLargest(counts);
}

}  // namespace

TIfliColours C136Convert(const TColourMatcher& matcher, TBitmap32& picture, bool halve, TByteMap& map,
                         const TColourList& mixColours)
{
    // Matching takes a tenth of the time; the cells the rest.
    {
        const TWorkStage matching(0.0, 0.1);
        MapMixedColours(matcher, picture, halve, map);
    }
    const TWorkStage reducing(0.1, 1.0);
    const int cellColumns = map.Width() / kCellSize;
    const int cellRows = map.Height() / kCellSize;
    TIfliColours colours;
    colours.lineBackground.resize(static_cast<std::size_t>(map.Height()));
    for (int y = 0; y < map.Height(); ++y) colours.lineBackground[y] = IfliLineBackground(map, y);
    colours.colourRam.resize(static_cast<std::size_t>(cellColumns) * cellRows);
    for (int cy = 0; cy < cellRows; ++cy) {
        ReportRows(cy, cellRows);
        for (int cx = 0; cx < cellColumns; ++cx) {
            const std::uint8_t cram = colours.colourRam[static_cast<std::size_t>(cy) * cellColumns + cx] =
                IfliColourRam(map, cx, cy, colours.lineBackground);
            for (int k = 0; k < kCellSize; ++k) {
                const int y = cy * kCellSize + k;
                std::uint8_t* line = map.ScanLine(y) + cx * kCellSize;
                auto even = Columns(line, 0);
                matcher.NearIFLI(even, colours.lineBackground[y], cram);
                for (int j = 0; j < 4; ++j) line[2 * j] = line[2 * j + 1] = even[j];
            }
        }
    }
    map.WriteTo(picture, mixColours);
    return colours;
}

TIfliColours CIFLI16Convert(const TColourMatcher& matcher, TBitmap32& picture, TByteMap& map)
{
    TBitmap32 cells = CutToWholeCells(picture);
    map.SetSize(cells.Width(), cells.Height());
    TC64MatchCache cache(matcher);
    {
        const TWorkStage matching(0.0, 0.5);
        for (int y = 0; y < cells.Height(); ++y) {
            ReportRows(y, cells.Height());
            for (int x = 0; x < cells.Width(); ++x) map.ScanLine(y)[x] = cache.MatchAndReplace(cells.ScanLine(y)[x]);
        }
    }
    const TWorkStage reducing(0.5, 1.0);
    picture = std::move(cells);

    const int cellColumns = map.Width() / kCellSize;
    const int cellRows = map.Height() / kCellSize;
    TIfliColours colours;
    // A row's background is the most frequent colour of its rightmost cell: each cell column in turn
    // sets it, and the last one stays.
    colours.lineBackground.resize(static_cast<std::size_t>(map.Height()));
    if (cellColumns > 0) {
        for (int y = 0; y < map.Height(); ++y) {
            TColourCounts counts{};
            const std::uint8_t* segment = map.ScanLine(y) + (cellColumns - 1) * kCellSize;
            for (int x = 0; x < kCellSize; ++x) ++counts[segment[x] & 15];
            colours.lineBackground[y] = HighestWithLargest(counts);
        }
    }
    colours.colourRam.resize(static_cast<std::size_t>(cellColumns) * cellRows);
    for (int cy = 0; cy < cellRows; ++cy) {
        ReportRows(cy, cellRows);
        for (int cx = 0; cx < cellColumns; ++cx) {
            const std::uint8_t cram = colours.colourRam[static_cast<std::size_t>(cy) * cellColumns + cx] =
                Render16ColourRam(map, cx, cy, colours.lineBackground);
            if (Render16Leftover(map, cx, cy, colours.lineBackground, cram) <= 2) continue;
            for (int k = 0; k < kCellSize; ++k) {
                const int y = cy * kCellSize + k;
                std::uint8_t* line = map.ScanLine(y) + cx * kCellSize;
                ReduceRender16Frame(matcher, line, 0, colours.lineBackground[y], cram);
                ReduceRender16Frame(matcher, line, 1, colours.lineBackground[y], cram);
            }
        }
    }
    return colours;
}

TMciColours CMCIConvert(const TColourMatcher& matcher, TBitmap32& picture, bool halve, TByteMap& map,
                        const TColourList& mixColours)
{
    // Matching takes a tenth of the time; the cells the rest.
    {
        const TWorkStage matching(0.0, 0.1);
        MapMixedColours(matcher, picture, halve, map);
    }
    const TWorkStage reducing(0.1, 1.0);
    const int cellColumns = map.Width() / kCellSize;
    const int cellRows = map.Height() / kCellSize;
    TMciColours colours;
    colours.background = MciBackground(map);
    colours.cellRanks.resize(static_cast<std::size_t>(cellColumns) * cellRows);
    colours.colourRam.resize(colours.cellRanks.size());
    for (int cy = 0; cy < cellRows; ++cy) {
        ReportRows(cy, cellRows);
        for (int cx = 0; cx < cellColumns; ++cx) {
            const std::size_t cell = static_cast<std::size_t>(cy) * cellColumns + cx;
            MciCellRanks(map, cx, cy, colours.background, colours.cellRanks[cell], colours.colourRam[cell]);
            for (int row = 0; row < kCellSize; ++row) {
                std::uint8_t* line = map.ScanLine(cy * kCellSize + row) + cx * kCellSize;
                for (int x = 0; x < kCellSize; ++x)
                    line[x] =
                        matcher.NearMCI(line[x], colours.cellRanks[cell], colours.colourRam[cell], colours.background);
            }
        }
    }
    map.WriteTo(picture, mixColours);
    return colours;
}

}  // namespace velkar
