#pragma once

#include "convert/CellPicture.h"
#include "core/TByteMap.h"

#include <array>
#include <cstdint>

namespace velkar {

// Colour counters of one cell or line. A counter set to kRemoved takes part in no later choice.
using TColourCounts = std::array<int, 16>;
constexpr int kRemoved = -1;

// The highest colour whose count is the largest: all counts 0 give 15.
inline std::uint8_t HighestWithLargest(const TColourCounts& counts)
{
    std::uint8_t choice = 0;
    for (std::uint8_t c = 0; c < counts.size(); ++c)
        if (counts[c] >= counts[choice]) choice = c;
    return choice;
}

// The lowest colour whose count is the largest.
inline std::uint8_t LowestWithLargest(const TColourCounts& counts)
{
    std::uint8_t choice = 0;
    for (std::uint8_t c = 1; c < counts.size(); ++c)
        if (counts[c] > counts[choice]) choice = c;
    return choice;
}

// How often each colour (value modulo 16) occurs among the 64 pixels of a cell.
inline TColourCounts CountCellColours(const TByteMap& map, int cellX, int cellY)
{
    TColourCounts counts{};
    for (int row = 0; row < kCellSize; ++row) {
        const std::uint8_t* line = map.ScanLine(cellY * kCellSize + row) + cellX * kCellSize;
        for (int x = 0; x < kCellSize; ++x) ++counts[line[x] & 15];
    }
    return counts;
}

inline int DistinctColours(const TColourCounts& counts)
{
    int distinct = 0;
    for (const int count : counts) distinct += count > 0 ? 1 : 0;
    return distinct;
}

// True when at least three of the four colours differ from each other and from reference: such a
// line of four double pixels needs more colours of its own than a C64 cell line offers.
inline bool NeedsOwnColours(const std::array<std::uint8_t, 4>& q, std::uint8_t reference)
{
    const auto threeOwn = [&q, reference](int a, int b, int c) {
        return q[a] != q[b] && q[a] != q[c] && q[b] != q[c] && q[a] != reference && q[b] != reference &&
               q[c] != reference;
    };
    return threeOwn(0, 1, 2) || threeOwn(1, 2, 3) || threeOwn(0, 1, 3) || threeOwn(0, 2, 3);
}

inline void CountLine(TColourCounts& counts, const std::array<std::uint8_t, 4>& q)
{
    for (const std::uint8_t value : q) ++counts[value & 15];
}

}  // namespace velkar
