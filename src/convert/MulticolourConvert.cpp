#include "convert/MulticolourConvert.h"

#include "convert/CellCounting.h"
#include "convert/CellPicture.h"
#include "core/WorkProgress.h"

namespace velkar {

namespace {

constexpr int kDoublePixelsPerCellLine = kCellSize / 2;

// The background: every cell that holds more than three colours votes for its most frequent
// colours (all of them when several share the top count); most votes win, the highest colour of
// equal totals.
std::uint8_t VoteBackground(const TByteMap& map)
{
    TColourCounts votes{};
    for (int cy = 0; cy < map.Height() / kCellSize; ++cy) {
        for (int cx = 0; cx < map.Width() / kCellSize; ++cx) {
            const TColourCounts counts = CountCellColours(map, cx, cy);
            if (DistinctColours(counts) <= 3) continue;
            const int top = counts[HighestWithLargest(counts)];
            for (std::uint8_t c = 0; c < 16; ++c)
                if (counts[c] == top) ++votes[c];
        }
    }
    return HighestWithLargest(votes);
}

// A pick takes the largest count; every colour with that count leaves the counts and the highest
// of them is the pick, so two colours sharing the top count leave only one of them in the cell.
std::uint8_t PickMostFrequent(TColourCounts& counts)
{
    const std::uint8_t pick = HighestWithLargest(counts);
    const int top = counts[pick];
    for (int& count : counts)
        if (count == top) count = kRemoved;
    return pick;
}

// keep: a colour the cell holds on to when it has one (kNoColourKept: none), as a colour just drawn.
void ReduceCell(const TColourMatcher& matcher, TByteMap& map, int cellX, int cellY, std::uint8_t background,
                int keep = kNoColourKept)
{
    TColourCounts counts = CountCellColours(map, cellX, cellY);
    const int distinct = DistinctColours(counts);
    if (distinct < 4 || (distinct == 4 && counts[background] > 0)) return;
    const bool keeps = keep >= 0 && keep < 16 && keep != background && counts[keep] > 0;
    if (keeps) counts[keep] = kRemoved;
    const std::uint8_t f1 = keeps ? static_cast<std::uint8_t>(keep) : PickMostFrequent(counts);
    const std::uint8_t f2 = PickMostFrequent(counts);
    const std::uint8_t f3 = PickMostFrequent(counts);
    const std::array<std::uint8_t, 4> candidates{f1, f2, f3, background};
    for (int row = 0; row < kCellSize; ++row) {
        std::uint8_t* line = map.ScanLine(cellY * kCellSize + row) + cellX * kCellSize;
        for (int j = 0; j < kDoublePixelsPerCellLine; ++j)
            line[2 * j] = line[2 * j + 1] = matcher.ColNumToC64(line[2 * j], candidates, false);
    }
}

void MakeDoublePixels(TByteMap& map)
{
    for (int y = 0; y < map.Height(); ++y) {
        std::uint8_t* line = map.ScanLine(y);
        for (int x = 0; x + 1 < map.Width(); x += 2) line[x + 1] = line[x];
    }
}

}  // namespace

void C16Convert(const TColourMatcher& matcher, TBitmap32& picture, bool halve, TByteMap& map)
{
    TBitmap32 cells = CutToWholeCells(picture);
    map.SetSize(cells.Width(), cells.Height());
    if (halve) cells = DoublePixelled(cells, MulticolourHalfWidth(cells.Width()));
    TC64MatchCache cache(matcher);
    for (int y = 0; y < cells.Height(); ++y) {
        ReportRows(y, cells.Height());
        TColour32* pixels = cells.ScanLine(y);
        std::uint8_t* values = map.ScanLine(y);
        for (int x = 0; x < cells.Width(); ++x) values[x] = cache.MatchAndReplace(pixels[x]);
    }
    picture = std::move(cells);
}

std::uint8_t MultiConvert(const TColourMatcher& matcher, TByteMap& map)
{
    CutToWholeCells(map);
    const std::uint8_t background = VoteBackground(map);
    MultiConvert(matcher, map, background);
    return background;
}

void MultiConvert(const TColourMatcher& matcher, TByteMap& map, std::uint8_t background, int keep)
{
    CutToWholeCells(map);
    const int cellRows = map.Height() / kCellSize;
    for (int cy = 0; cy < cellRows; ++cy) {
        ReportRows(cy, cellRows);
        for (int cx = 0; cx < map.Width() / kCellSize; ++cx) ReduceCell(matcher, map, cx, cy, background, keep);
    }
    MakeDoublePixels(map);
}

std::optional<std::uint8_t> SharedBackground(const TByteMap& map, std::uint8_t fallback)
{
    // Bit c: colour c is in every four-colour cell seen so far.
    constexpr std::uint32_t kAllColours = 0xFFFF;
    std::uint32_t shared = kAllColours;
    for (int cy = 0; cy < map.Height() / kCellSize; ++cy) {
        for (int cx = 0; cx < map.Width() / kCellSize; ++cx) {
            const TColourCounts counts = CountCellColours(map, cx, cy);
            const int distinct = DistinctColours(counts);
            if (distinct > 4) return std::nullopt;
            if (distinct < 4) continue;
            std::uint32_t present = 0;
            for (std::uint8_t c = 0; c < counts.size(); ++c)
                if (counts[c] > 0) present |= 1u << c;
            shared &= present;
        }
    }
    if (shared == 0) return std::nullopt;
    if (fallback < 16 && (shared & (1u << fallback)) != 0) return fallback;
    for (std::uint8_t c = 0; c < 16; ++c)
        if ((shared & (1u << c)) != 0) return c;
    return std::nullopt;
}

}  // namespace velkar
