#include "formats/interlace/InterlaceExactLayout.h"

#include "formats/C64Bitmap.h"
#include "formats/interlace/InterlaceHelpers.h"

#include <algorithm>
#include <bit>

namespace velkar {
namespace {

constexpr TRankMask Bit(std::uint8_t rank) { return static_cast<TRankMask>(1u << (rank & 15)); }

struct TFrameMasks {
    TRankMask first = 0;
    TRankMask second = 0;
};

void AddPixels(TFrameMasks& masks, const std::array<std::uint8_t, 4>& pairs)
{
    masks.first |= FirstFrameRanks(pairs);
    masks.second |= SecondFrameRanks(pairs);
}

bool Shows(const TFrameMasks& masks, std::uint8_t background, std::uint8_t colourRam)
{
    const auto others = static_cast<TRankMask>(~(Bit(background) | Bit(colourRam)));
    return std::popcount(static_cast<TRankMask>(masks.first & others)) <= 2 &&
           std::popcount(static_cast<TRankMask>(masks.second & others)) <= 2;
}

// The colour RAMs with which the pixels show, one bit each.
TRankMask FittingColourRams(const TFrameMasks& masks, std::uint8_t background)
{
    TRankMask fitting = 0;
    for (std::uint8_t c = 0; c < 16; ++c)
        if (Shows(masks, background, c)) fitting |= Bit(c);
    return fitting;
}

std::uint8_t LowestRank(TRankMask mask) { return static_cast<std::uint8_t>(std::countr_zero(mask)); }

// The preferred rank first, then the others from the highest down.
std::array<std::uint8_t, 16> TrialOrder(std::uint8_t preferred)
{
    std::array<std::uint8_t, 16> order{};
    order[0] = preferred & 15;
    std::size_t next = 1;
    for (int rank = 15; rank >= 0; --rank)
        if (rank != order[0]) order[next++] = static_cast<std::uint8_t>(rank);
    return order;
}

// The search of one cell row's eight line backgrounds and forty colour RAMs, as a puzzle of
// choices that must fit together. Every choice that cannot be part of a solution is struck out
// (a background that leaves some cell of its line no colour RAM, a colour RAM that some line of
// its cell cannot show with any background left) until nothing changes; then the line with the
// fewest backgrounds left tries each in turn (the preferred first), striking out again. Gives up
// after a bounded number of trials (a picture made to defeat it is written by count as before).
class TCellRowSearch {
public:
    TCellRowSearch(const TByteMap& map, int row, const std::array<std::uint8_t, 200>& preferred)
    {
        for (int line = 0; line < 8; ++line) {
            m_preferred[static_cast<std::size_t>(line)] = preferred[static_cast<std::size_t>(8 * row + line)];
            for (int column = 0; column < kCellColumns; ++column) {
                TFrameMasks masks;
                AddPixels(masks, CellLinePairs(map, column, 8 * row + line));
                for (std::uint8_t g = 0; g < 16; ++g)
                    m_fitting[static_cast<std::size_t>(line)][static_cast<std::size_t>(column)][g] = FittingColourRams(masks, g);
            }
        }
    }

    // The backgrounds of the row's lines and a colour RAM for each cell.
    bool Search(std::array<std::uint8_t, 8>& backgrounds, std::array<std::uint8_t, kCellColumns>& colourRams)
    {
        TChoices choices;
        choices.backgrounds.fill(0xFFFF);
        choices.colourRams.fill(0xFFFF);
        if (!Solve(choices)) return false;
        for (std::size_t line = 0; line < 8; ++line) backgrounds[line] = LowestRank(m_solution.backgrounds[line]);
        for (std::size_t column = 0; column < kCellColumns; ++column) colourRams[column] = LowestRank(m_solution.colourRams[column]);
        return true;
    }

private:
    static constexpr int kTrialLimit = 4096;

    // The values still possible, one bit each.
    struct TChoices {
        std::array<TRankMask, 8> backgrounds{};
        std::array<TRankMask, kCellColumns> colourRams{};
    };

    bool BackgroundFits(const TChoices& choices, std::size_t line, std::uint8_t g) const
    {
        for (std::size_t column = 0; column < kCellColumns; ++column)
            if ((m_fitting[line][column][g] & choices.colourRams[column]) == 0) return false;
        return true;
    }

    // The colour RAMs with which every line of the cell shows with some background left.
    TRankMask ColourRamsThatFit(const TChoices& choices, std::size_t column) const
    {
        TRankMask fitting = 0xFFFF;
        for (std::size_t line = 0; line < 8; ++line) {
            TRankMask shown = 0;
            for (std::uint8_t g = 0; g < 16; ++g)
                if ((choices.backgrounds[line] & Bit(g)) != 0) shown |= m_fitting[line][column][g];
            fitting &= shown;
        }
        return fitting;
    }

    // False when some line or cell is left no choice.
    bool StrikeOut(TChoices& choices) const
    {
        for (bool changed = true; changed;) {
            changed = false;
            for (std::size_t line = 0; line < 8; ++line)
                for (std::uint8_t g = 0; g < 16; ++g)
                    if ((choices.backgrounds[line] & Bit(g)) != 0 && !BackgroundFits(choices, line, g)) {
                        choices.backgrounds[line] = static_cast<TRankMask>(choices.backgrounds[line] & ~Bit(g));
                        changed = true;
                    }
            for (std::size_t column = 0; column < kCellColumns; ++column) {
                const auto left = static_cast<TRankMask>(choices.colourRams[column] & ColourRamsThatFit(choices, column));
                changed = changed || left != choices.colourRams[column];
                choices.colourRams[column] = left;
            }
            for (const TRankMask mask : choices.backgrounds)
                if (mask == 0) return false;
            for (const TRankMask mask : choices.colourRams)
                if (mask == 0) return false;
        }
        return true;
    }

    bool Solve(TChoices choices)
    {
        if (++m_trials > kTrialLimit || !StrikeOut(choices)) return false;
        // Once every line has one background left, every colour RAM left fits all its lines.
        std::size_t open = 8;
        for (std::size_t line = 0; line < 8; ++line)
            if (std::popcount(choices.backgrounds[line]) > 1 &&
                (open == 8 || std::popcount(choices.backgrounds[line]) < std::popcount(choices.backgrounds[open])))
                open = line;
        if (open == 8) {
            m_solution = choices;
            return true;
        }
        for (const std::uint8_t g : TrialOrder(m_preferred[open])) {
            if ((choices.backgrounds[open] & Bit(g)) == 0) continue;
            TChoices trial = choices;
            trial.backgrounds[open] = Bit(g);
            if (Solve(trial)) return true;
            if (m_trials > kTrialLimit) return false;
        }
        return false;
    }

    std::array<std::uint8_t, 8> m_preferred{};
    int m_trials = 0;
    std::array<std::array<std::array<TRankMask, 16>, kCellColumns>, 8> m_fitting{};
    TChoices m_solution;
};

}  // namespace

TRankMask FirstFrameRanks(const std::array<std::uint8_t, 4>& pixels)
{
    TRankMask mask = 0;
    for (const std::uint8_t pixel : pixels) mask |= Bit(FirstRank(pixel));
    return mask;
}

TRankMask SecondFrameRanks(const std::array<std::uint8_t, 4>& pixels)
{
    TRankMask mask = 0;
    for (const std::uint8_t pixel : pixels) mask |= Bit(SecondRank(pixel));
    return mask;
}

std::optional<std::array<std::uint8_t, 2>> OwnRanks(TRankMask shown, std::uint8_t background, std::uint8_t colourRam)
{
    auto own = static_cast<TRankMask>(shown & ~(Bit(background) | Bit(colourRam)));
    if (std::popcount(own) > 2) return std::nullopt;
    std::array<std::uint8_t, 2> ranks{background, background};
    for (std::uint8_t& rank : ranks) {
        if (own == 0) break;
        rank = LowestRank(own);
        own = static_cast<TRankMask>(own & (own - 1));
    }
    return ranks;
}

std::optional<TIfliColourLayout> ExactIfliLayout(const TByteMap& map, const std::array<std::uint8_t, 200>& preferred)
{
    TIfliColourLayout layout;
    layout.colourRam.resize(kCellCount);
    for (int row = 0; row < kCellRows; ++row) {
        TCellRowSearch search(map, row, preferred);
        std::array<std::uint8_t, 8> backgrounds{};
        std::array<std::uint8_t, kCellColumns> colourRams{};
        if (!search.Search(backgrounds, colourRams)) return std::nullopt;
        std::copy(backgrounds.begin(), backgrounds.end(), layout.backgrounds.begin() + 8 * row);
        std::copy(colourRams.begin(), colourRams.end(), layout.colourRam.begin() + kCellColumns * row);
    }
    return layout;
}

std::optional<TMciColourLayout> ExactMciLayout(const TByteMap& map, std::uint8_t preferred)
{
    std::vector<TFrameMasks> cells(kCellCount);
    for (int row = 0; row < kCellRows; ++row)
        for (int column = 0; column < kCellColumns; ++column)
            for (int line = 0; line < 8; ++line)
                AddPixels(cells[static_cast<std::size_t>(kCellColumns * row + column)], CellLinePairs(map, column, 8 * row + line));
    for (const std::uint8_t g : TrialOrder(preferred)) {
        TMciColourLayout layout{g, std::vector<std::uint8_t>(kCellCount)};
        bool fits = true;
        for (std::size_t cell = 0; cell < cells.size() && fits; ++cell) {
            const TRankMask fitting = FittingColourRams(cells[cell], g);
            fits = fitting != 0;
            if (fits) layout.colourRam[cell] = LowestRank(fitting);
        }
        if (fits) return layout;
    }
    return std::nullopt;
}

}  // namespace velkar
