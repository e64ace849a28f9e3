/*
 * Finds, checks and edits pictures whose cells may show a limited set of colours. A picture's kind
 * gives its TPixelRules, TLineMasks gathers the ranks that each line of a cell shows, and
 * DeriveAttributes searches these for backgrounds and colour RAM under which the picture keeps the
 * rules. TPixelCanvas takes the map with such attributes, and the drawing tools change it through
 * Paint, which tests the unit it touched and then puts the pixel back or merges colours until the
 * unit fits. Painting leaves the attributes as they are. Changed and clashed cells gather in the
 * canvas until TakeResult hands them over.
 */
#include "convert/PixelPainting.h"

#include "convert/CellPicture.h"
#include "core/ColourDistance.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace velkar {

namespace {

constexpr int kMixedColours = 136;
constexpr int kTwoColours = 2;
constexpr int kTwoOrMulticolour = 4;
constexpr int kFrameRanks = 16;

using TRankMask = std::uint16_t;

// Values from 16 up give an empty mask instead of an oversized shift, so an attribute that holds
// no rank takes nothing off a mask in Fits.
constexpr TRankMask Bit(std::uint8_t rank) { return rank < kFrameRanks ? static_cast<TRankMask>(1u << rank) : 0; }

// An interlaced value packs the first frame's rank in the high four bits: 0x5C shows rank 5 in
// frame 0 and rank 12 in frame 1.
std::uint8_t RankOf(std::uint8_t value, int frame, bool interlaced)
{
    if (!interlaced) return value & 15;
    return frame == 0 ? value >> 4 : value & 15;
}

// The counterpart of RankOf: the other frame's rank is kept. Rank 3 put into frame 1 of 0x5C gives
// 0x53. The rank must be below 16, or it would spill into the other half.
std::uint8_t WithRank(std::uint8_t value, int frame, std::uint8_t rank, bool interlaced)
{
    if (!interlaced) return rank;
    return frame == 0 ? static_cast<std::uint8_t>(rank << 4 | (value & 15)) : static_cast<std::uint8_t>((value & 0xF0) | rank);
}

int Frames(const TPixelRules& rules) { return rules.interlaced ? 2 : 1; }

// The background and colour RAM cost nothing, as the cell has them anyway. Ranks 0, 3, 7 and 9
// with background 0 and colour RAM 3 leave 7 and 9, which fits two own colours but not one.
bool Fits(TRankMask mask, std::uint8_t background, std::uint8_t colourRam, int ownColours)
{
    return std::popcount(static_cast<unsigned>(mask & ~Bit(background) & ~Bit(colourRam))) <= ownColours;
}

// Rounds up, so a picture that ends inside a cell still gets a cell for its last columns or rows.
int CellCount(int pixels) { return (pixels + kCellSize - 1) / kCellSize; }

bool DoublePixelled(const TByteMap& map)
{
    // Pairs start at even columns. The last column of an odd width has no partner and is not
    // tested.
    for (int y = 0; y < map.Height(); ++y) {
        const std::uint8_t* row = map.ScanLine(y);
        for (int x = 0; x + 1 < map.Width(); x += 2)
            if (row[x] != row[x + 1]) return false;
    }
    return true;
}

// At most two colours in every unit of the given height (a cell, or a line of it).
bool TwoColoursPer(const TByteMap& map, int unitHeight)
{
    for (int top = 0; top < map.Height(); top += unitHeight)
        for (int cx = 0; cx < CellCount(map.Width()); ++cx) {
            TRankMask mask = 0;
            for (int y = top; y < std::min(map.Height(), top + unitHeight); ++y)
                for (int x = cx * kCellSize; x < std::min(map.Width(), (cx + 1) * kCellSize); ++x)
                    mask |= Bit(map.Value(x, y) & 15);
            if (std::popcount(static_cast<unsigned>(mask)) > 2) return false;
        }
    return true;
}

bool TwoColoursPerCell(const TByteMap& map) { return TwoColoursPer(map, kCellSize); }
bool TwoColoursPerCellLine(const TByteMap& map) { return TwoColoursPer(map, 1); }

// The ranks of every line of every cell, per frame: the raw material of every attribute choice.
class TLineMasks {
public:
    // One column per picture pixel is read, so in double-pixel kinds the odd columns have no say.
    // The map is scanned once here; the masks do not follow later changes to it.
    TLineMasks(const TByteMap& map, const TPixelRules& rules)
        : m_columns(CellCount(map.Width())), m_frames(velkar::Frames(rules)),
          m_masks(static_cast<std::size_t>(map.Height()) * m_columns * m_frames),
          m_rankCounts(static_cast<std::size_t>(m_columns) * CellCount(map.Height()))
    {
        for (int y = 0; y < map.Height(); ++y) {
            const std::uint8_t* row = map.ScanLine(y);
            for (int x = 0; x < map.Width(); x += rules.pixelWidth) {
                const int cx = x / kCellSize;
                // The counts cover the whole cell and both frames together: an interlaced pixel
                // adds two, one for each of its ranks. They serve to rank the colours, not to test
                // the rules.
                auto& counts = m_rankCounts[static_cast<std::size_t>(y / kCellSize * m_columns + cx)];
                for (int f = 0; f < m_frames; ++f) {
                    const std::uint8_t rank = RankOf(row[x], f, rules.interlaced);
                    m_masks[Index(y, cx, f)] |= Bit(rank);
                    ++counts[rank];
                }
            }
        }
    }

    TRankMask Mask(int y, int cellX, int frame) const { return m_masks[Index(y, cellX, frame)]; }
    int Frames() const { return m_frames; }
    int RankCount(int cellX, int cellY, std::uint8_t rank) const
    {
        return m_rankCounts[static_cast<std::size_t>(cellY * m_columns + cellX)][rank];
    }

private:
    std::size_t Index(int y, int cellX, int frame) const
    {
        return (static_cast<std::size_t>(y) * m_columns + cellX) * m_frames + frame;
    }

    int m_columns;
    int m_frames;
    std::vector<TRankMask> m_masks;
    std::vector<std::array<int, 16>> m_rankCounts;
};

// Walks the units (a cell, or each line of it) of one cell.
class TCellUnits {
public:
    // The rules and masks are held by reference and must outlive this object.
    TCellUnits(const TByteMap& map, const TPixelRules& rules, const TLineMasks& masks)
        : m_height(map.Height()), m_rules(rules), m_masks(masks)
    {
    }

    // How many units of the cell keep the rules with the colour RAM; rowBackground gives each
    // unit's background by its top row.
    template <class TBackgroundOf>
    int FittingUnits(int cellX, int cellY, std::uint8_t colourRam, TBackgroundOf backgroundOf) const
    {
        int fitting = 0;
        const int bottom = std::min(m_height, (cellY + 1) * kCellSize);
        for (int top = cellY * kCellSize; top < bottom; top += m_rules.unitHeight) {
            bool fits = true;
            // Each frame has to fit by itself under the same background and colour RAM. Two frames
            // may therefore use different own colours in the same unit.
            for (int f = 0; f < m_masks.Frames() && fits; ++f) {
                TRankMask mask = 0;
                // A unit a cell high joins the masks of its lines, since its own colours are
                // shared by all of them; a unit of one line uses that line's mask alone.
                for (int y = top; y < std::min(bottom, top + m_rules.unitHeight); ++y) mask |= m_masks.Mask(y, cellX, f);
                fits = Fits(mask, backgroundOf(top), colourRam, m_rules.ownColours);
            }
            fitting += fits ? 1 : 0;
        }
        return fitting;
    }
    int Units(int cellY) const
    {
        // The lowest cells may be cut off by the picture's edge. With cells of 8 lines and 4 lines
        // left, a cell has 4 units when a unit is one line and still 1 when it is 8.
        const int rows = std::min(m_height, (cellY + 1) * kCellSize) - cellY * kCellSize;
        return (rows + m_rules.unitHeight - 1) / m_rules.unitHeight;
    }

private:
    int m_height;
    const TPixelRules& m_rules;
    const TLineMasks& m_masks;
};

// Gives all 16 ranks once, the preferred ones first and the rest ascending. The callers replace
// their best only on a higher score, so this order settles ties. Preferred 6 gives 6, 0, 1, 2 and
// so on; missing, repeated or out-of-range preferences drop out.
std::vector<std::uint8_t> CandidateOrder(std::initializer_list<std::optional<std::uint8_t>> preferred)
{
    std::vector<std::uint8_t> order;
    for (const auto& p : preferred)
        if (p && *p < kFrameRanks && std::find(order.begin(), order.end(), *p) == order.end()) order.push_back(*p);
    for (std::uint8_t c = 0; c < kFrameRanks; ++c)
        if (std::find(order.begin(), order.end(), c) == order.end()) order.push_back(c);
    return order;
}

// The colour RAM options of a cell: every rank when the rules have one, else none.
std::vector<std::uint8_t> ColourRamOptions(const TPixelRules& rules)
{
    // Without colour RAM the list still has one entry, kNoColour, so that the any_of tests of the
    // callers run once rather than fail on an empty list.
    return rules.colourRam ? CandidateOrder({}) : std::vector<std::uint8_t>{kNoColour};
}

// Tries every rank as background and scores it by the cells that fit completely with at least one
// colour RAM. Cells choose their colour RAM independently, so the backgrounds can be compared by a
// simple count.
std::uint8_t GlobalBackground(const TByteMap& map, const TPixelRules& rules, const TLineMasks& masks,
                              std::optional<std::uint8_t> preferred)
{
    const TCellUnits units(map, rules, masks);
    const int columns = CellCount(map.Width()), rows = CellCount(map.Height());
    const std::vector<std::uint8_t> crams = ColourRamOptions(rules);
    std::uint8_t best = kNoColour;
    int bestScore = -1;
    for (const std::uint8_t background : CandidateOrder({preferred})) {
        int score = 0;
        for (int cy = 0; cy < rows; ++cy)
            for (int cx = 0; cx < columns; ++cx) {
                const auto all = [&](std::uint8_t cram) {
                    return units.FittingUnits(cx, cy, cram, [background](int) { return background; }) == units.Units(cy);
                };
                score += std::any_of(crams.begin(), crams.end(), all) ? 1 : 0;
            }
        // A strict comparison keeps the earlier candidate among equals, which lets the preferred
        // background win a tie.
        if (score > bestScore) {
            best = background;
            bestScore = score;
        }
        // No later candidate can beat a score that covers all cells.
        if (bestScore == columns * rows) break;
    }
    return best;
}

// Judges each line by itself, so a cell may count as fitting under a different colour RAM in every
// line. The result is a first choice: SolveCellRow replaces it where it finds one colour RAM that
// suits all lines of a cell.
std::vector<std::uint8_t> RowBackgrounds(const TByteMap& map, const TPixelRules& rules, const TLineMasks& masks,
                                         std::optional<std::uint8_t> preferred)
{
    const int columns = CellCount(map.Width());
    const std::vector<std::uint8_t> crams = ColourRamOptions(rules);
    std::vector<std::uint8_t> backgrounds(static_cast<std::size_t>(map.Height()), kNoColour);
    std::optional<std::uint8_t> previous;
    for (int y = 0; y < map.Height(); ++y) {
        int bestScore = -1;
        // After the preferred rank, the background of the line above is tried, so that equal
        // scores do not make the background change from line to line.
        for (const std::uint8_t background : CandidateOrder({preferred, previous})) {
            int score = 0;
            for (int cx = 0; cx < columns; ++cx) {
                const auto fits = [&](std::uint8_t cram) {
                    for (int f = 0; f < masks.Frames(); ++f)
                        if (!Fits(masks.Mask(y, cx, f), background, cram, rules.ownColours)) return false;
                    return true;
                };
                score += std::any_of(crams.begin(), crams.end(), fits) ? 1 : 0;
            }
            if (score > bestScore) {
                backgrounds[static_cast<std::size_t>(y)] = background;
                bestScore = score;
            }
            if (bestScore == columns) break;
        }
        previous = backgrounds[static_cast<std::size_t>(y)];
    }
    return backgrounds;
}

// The row backgrounds and colour RAM of one row of FLI cells under which every line of every cell
// keeps the rules, when a search finds them within its budget: each cell's colour RAM narrows the
// backgrounds its lines allow, and the backgrounds left must suit every cell of the row.
class TCellRowSearch {
public:
    // Tabulates, for each cell, colour RAM and line, the backgrounds that keep the rules as a bit
    // mask. The search then needs no more than ANDs of these masks.
    TCellRowSearch(const TPixelRules& rules, const TLineMasks& masks, int columns, int top, int bottom)
        : m_columns(columns), m_lines(bottom - top), m_allowed(static_cast<std::size_t>(columns) * kFrameRanks),
          m_order(static_cast<std::size_t>(columns))
    {
        const int cellY = top / kCellSize;
        for (int cx = 0; cx < columns; ++cx) {
            for (std::uint8_t cram = 0; cram < kFrameRanks; ++cram) {
                auto& allowed = m_allowed[static_cast<std::size_t>(cx * kFrameRanks + cram)];
                for (int k = 0; k < m_lines; ++k)
                    for (std::uint8_t b = 0; b < kFrameRanks; ++b) {
                        bool fits = true;
                        // A background is shared by both frames, so it counts as allowed only if
                        // neither frame breaks the rules with it.
                        for (int f = 0; f < masks.Frames() && fits; ++f)
                            fits = Fits(masks.Mask(top + k, cx, f), b, cram, rules.ownColours);
                        if (fits) allowed[static_cast<std::size_t>(k)] |= Bit(b);
                    }
            }
            // The colours a cell shows most are tried first: the colour RAM is usually one of them.
            // Colours that allow the same backgrounds in every line (all those the cell does not
            // show, say) are one choice.
            std::array<std::uint8_t, kFrameRanks> order{};
            for (std::uint8_t c = 0; c < kFrameRanks; ++c) order[c] = c;
            // The stable sort leaves equally frequent ranks in ascending order, which keeps the
            // search repeatable.
            std::stable_sort(order.begin(), order.end(), [&masks, cx, cellY](std::uint8_t a, std::uint8_t b) {
                return masks.RankCount(cx, cellY, a) > masks.RankCount(cx, cellY, b);
            });
            auto& choices = m_order[static_cast<std::size_t>(cx)];
            for (const std::uint8_t c : order) {
                // Ranks a cell does not show take nothing off its masks and so allow the same
                // backgrounds. A cell showing 3 ranks thus has at most 4 different choices instead
                // of 16, which saves much of the search.
                const auto same = [&](std::uint8_t other) { return Allowed(cx, other) == Allowed(cx, c); };
                if (std::none_of(choices.begin(), choices.end(), same)) choices.push_back(c);
            }
        }
    }

    // The colour RAM of each cell and the backgrounds each line still allows, among those given.
    bool Solve(std::vector<std::uint8_t>& colourRam, std::array<TRankMask, kCellSize>& backgrounds)
    {
        // backgrounds goes in as the ranks each line may use and comes out as those still possible
        // with the colour RAM found. A failed call may leave it narrowed, so it has to be filled
        // anew before another try.
        colourRam.assign(static_cast<std::size_t>(m_columns), 0);
        // A line's background must suit every cell with one colour RAM or another.
        for (int cx = 0; cx < m_columns; ++cx)
            for (int k = 0; k < m_lines; ++k) {
                TRankMask any = 0;
                for (const std::uint8_t cram : m_order[static_cast<std::size_t>(cx)])
                    any |= Allowed(cx, cram)[static_cast<std::size_t>(k)];
                // This removes backgrounds that some cell refuses under all its choices, before
                // any branching. A line left with no bit makes the search fail at the first cell.
                backgrounds[static_cast<std::size_t>(k)] &= any;
            }
        // The budget is per call, so a second try starts with the full amount.
        m_budget = kSearchBudget;
        return Search(0, backgrounds, colourRam);
    }

private:
    static constexpr int kSearchBudget = 100000;

    const std::array<TRankMask, kCellSize>& Allowed(int cx, std::uint8_t cram) const
    {
        return m_allowed[static_cast<std::size_t>(cx * kFrameRanks + cram)];
    }

    // Goes through the cells from left to right, one level of recursion per cell, and backtracks
    // when a line has no background left that suits all cells so far.
    bool Search(int cx, std::array<TRankMask, kCellSize>& backgrounds, std::vector<std::uint8_t>& colourRam)
    {
        if (cx == m_columns) return true;
        for (const std::uint8_t cram : m_order[static_cast<std::size_t>(cx)]) {
            // The budget is shared by all levels. Once it is used up, the levels above fail at
            // their next choice too, and the search ends quickly. False therefore means that
            // nothing was found, not that no solution exists.
            if (--m_budget < 0) return false;
            const auto& allowed = Allowed(cx, cram);
            // Each choice narrows a copy, so nothing has to be undone before the next one.
            std::array<TRankMask, kCellSize> narrowed = backgrounds;
            bool possible = true;
            for (int k = 0; k < m_lines && possible; ++k) {
                narrowed[static_cast<std::size_t>(k)] &= allowed[static_cast<std::size_t>(k)];
                possible = narrowed[static_cast<std::size_t>(k)] != 0;
            }
            if (!possible) continue;
            colourRam[static_cast<std::size_t>(cx)] = cram;
            if (Search(cx + 1, narrowed, colourRam)) {
                // The deeper levels have narrowed this copy further, so on the way out the first
                // caller receives the backgrounds that suit the whole row.
                backgrounds = narrowed;
                return true;
            }
        }
        return false;
    }

    int m_columns;
    int m_lines;
    std::vector<std::array<TRankMask, kCellSize>> m_allowed;  // per cell and colour RAM, per line
    std::vector<std::vector<std::uint8_t>> m_order;  // per cell: the colour RAM choices, most shown first
    int m_budget = 0;
};

// The background a line takes among those it allows: the preferred one, else the line above's,
// else the lowest.
std::uint8_t PickBackground(TRankMask allowed, std::optional<std::uint8_t> preferred, std::optional<std::uint8_t> above)
{
    if (preferred && (allowed & Bit(*preferred))) return *preferred;
    if (above && (allowed & Bit(*above))) return *above;
    // The mask must not be empty: the count of trailing zeros would then be 32, which is no rank.
    // A successful search over at least one cell leaves a bit in every line.
    return static_cast<std::uint8_t>(std::countr_zero(static_cast<unsigned>(allowed)));
}

// The colour RAM under which most units of the cell keep the rules; among equals the rank the cell
// shows most, so that a cell whose lines fit any choice keeps its main colour there.
std::uint8_t CellColourRam(const TByteMap& map, const TPixelRules& rules, const TLineMasks& masks,
                           const std::vector<std::uint8_t>& rowBackground, int cellX, int cellY)
{
    // Used where no complete solution was searched for or found. It accepts a colour RAM that
    // leaves some units breaking the rules, as long as no other rank fits more of them.
    const TCellUnits units(map, rules, masks);
    std::uint8_t best = 0;
    // Pairs compare by their first member and then by the second, so the pixel count matters only
    // between equal numbers of fitting units.
    std::pair<int, int> bestScore{-1, -1};
    for (std::uint8_t cram = 0; cram < kFrameRanks; ++cram) {
        const int fitting = units.FittingUnits(cellX, cellY, cram, [&rowBackground](int top) {
            return rowBackground[static_cast<std::size_t>(top)];
        });
        // The background shows anyway: the colour RAM is wasted on it.
        const bool background = cram == rowBackground[static_cast<std::size_t>(cellY * kCellSize)];
        // The -1 ranks the background below a colour the cell does not show at all, whose count is
        // 0. With backgrounds per row, the cell's top line stands for the cell.
        const std::pair<int, int> score{fitting, background ? -1 : masks.RankCount(cellX, cellY, cram)};
        if (score > bestScore) {
            best = cram;
            bestScore = score;
        }
    }
    return best;
}

// The ranks of a unit's frame with their pixel counts.
using TRankCounts = std::array<int, 16>;

}  // namespace

// ownColours leaves out the background and colour RAM. A multicolour cell has 3 own colours and
// the background, 4 in all; a line of multicolour FLI has 2 own colours, the background and the
// colour RAM, also 4. Interlaced kinds apply the limit to each frame. A unit height of 1 gives
// every line its own colours, 8 one set for the cell.
TPixelRules PixelRulesOf(TPixelKind kind)
{
    switch (kind) {
    case TPixelKind::Free: return {};
    case TPixelKind::Hires: return {.pixelWidth = 1, .unitHeight = 8, .ownColours = 2};
    case TPixelKind::Multicolour: return {.pixelWidth = 2, .unitHeight = 8, .ownColours = 3, .background = true};
    case TPixelKind::HiresFli: return {.pixelWidth = 1, .unitHeight = 1, .ownColours = 2};
    case TPixelKind::Fli:
        return {.pixelWidth = 2, .unitHeight = 1, .ownColours = 2, .background = true, .backgroundPerRow = true,
                .colourRam = true};
    case TPixelKind::InterlacedFli:
        return {.pixelWidth = 2, .unitHeight = 1, .ownColours = 2, .interlaced = true, .background = true,
                .backgroundPerRow = true, .colourRam = true};
    case TPixelKind::MulticolourInterlace:
        return {.pixelWidth = 2, .unitHeight = 8, .ownColours = 2, .interlaced = true, .background = true,
                .colourRam = true};
    }
    return {};
}

// The colour count of the mixed table is tested first, because such a map holds pairs of ranks and
// the tests for plain ranks below would misread it. Maps not tied to the palette have no kind.
std::optional<TPixelKind> PixelKindOf(int colourCount, TPictureMode mode, bool paletteMapped, const TByteMap& map)
{
    if (map.Empty()) return std::nullopt;
    if (colourCount == kMixedColours) {
        // The "Render 16" interlace keeps plain colours in single columns: no cell rule reads it back.
        if (!DoublePixelled(map)) return TPixelKind::Free;
        return mode == TPictureMode::MulticolourInterlace ? TPixelKind::MulticolourInterlace : TPixelKind::InterlacedFli;
    }
    if (!paletteMapped) return std::nullopt;
    switch (mode) {
    case TPictureMode::GoDot:
    case TPictureMode::TrueColour: return TPixelKind::Free;
    // The FLI and multicolour conversions of a 16-colour picture read only its even columns and
    // leave the odd ones: such a picture counts by its even columns, as the C64 files hold it.
    case TPictureMode::Fli:
        // Single pixels suggest hires FLI, but only if no cell line shows more than two colours. A
        // picture that breaks this limit counts as multicolour FLI despite its single pixels.
        return DoublePixelled(map) || !TwoColoursPerCellLine(map) ? TPixelKind::Fli : TPixelKind::HiresFli;
    case TPictureMode::Multicolour:
        if (colourCount == kTwoColours) return TPixelKind::Hires;
        // Few colours or double pixels settle the kind. What remains has single columns and may
        // still be hires if its cells hold two colours; otherwise no cell rule applies.
        if (colourCount == kTwoOrMulticolour || DoublePixelled(map)) return TPixelKind::Multicolour;
        return TwoColoursPerCell(map) ? TPixelKind::Hires : TPixelKind::Free;
    case TPictureMode::MulticolourInterlace: return TPixelKind::MulticolourInterlace;
    case TPictureMode::InterlacedFli: return TPixelKind::InterlacedFli;
    }
    return std::nullopt;
}

std::string PixelKindName(TPixelKind kind)
{
    switch (kind) {
    case TPixelKind::Free: return "free colours";
    case TPixelKind::Hires: return "hires";
    case TPixelKind::Multicolour: return "multicolour";
    case TPixelKind::HiresFli: return "hires FLI";
    case TPixelKind::Fli: return "multicolour FLI";
    case TPixelKind::InterlacedFli: return "interlaced FLI";
    case TPixelKind::MulticolourInterlace: return "multicolour interlace";
    }
    return {};
}

namespace {

// A row of cells whose lines all keep the rules under the attributes found takes them.
bool SolveCellRow(const TPixelRules& rules, const TLineMasks& masks, std::optional<std::uint8_t> preferred, int top,
                  int bottom, TCellAttributes& attributes)
{
    // Everything is solved into locals first, so a failure leaves the attributes as the caller set
    // them.
    TCellRowSearch search(rules, masks, attributes.cellColumns, top, bottom);
    std::vector<std::uint8_t> colourRam;
    std::array<TRankMask, kCellSize> backgrounds{};
    // The preferred background in every line first (FLI's black), any background after.
    backgrounds.fill(preferred ? Bit(*preferred) : 0xFFFF);
    if (!search.Solve(colourRam, backgrounds)) {
        // The second try gives up the preference for the whole cell row, yet PickBackground still
        // takes the preferred rank in the lines that allow it.
        backgrounds.fill(0xFFFF);
        if (!search.Solve(colourRam, backgrounds)) return false;
    }
    std::copy(colourRam.begin(), colourRam.end(),
              attributes.colourRam.begin() + static_cast<std::ptrdiff_t>(top / kCellSize * attributes.cellColumns));
    // Runs downwards because a line may take over the background just picked above it. For the
    // first line that is the last line of the cell row before, so the cell rows must be solved
    // from top to bottom.
    for (int y = top; y < bottom; ++y) {
        const std::optional<std::uint8_t> above =
            y > 0 ? std::optional<std::uint8_t>(attributes.rowBackground[static_cast<std::size_t>(y - 1)]) : std::nullopt;
        attributes.rowBackground[static_cast<std::size_t>(y)] =
            PickBackground(backgrounds[static_cast<std::size_t>(y - top)], preferred, above);
    }
    return true;
}

}  // namespace

// Chooses backgrounds first, then the colour RAM that goes with them. With backgrounds per row,
// the joint search of SolveCellRow may replace both. The result is the best found and need not
// satisfy every cell: KeepsRules tells whether it does.
TCellAttributes DeriveAttributes(const TByteMap& map, const TPixelRules& rules,
                                 std::optional<std::uint8_t> preferredBackground)
{
    TCellAttributes attributes;
    attributes.cellColumns = CellCount(map.Width());
    attributes.cellRows = CellCount(map.Height());
    const TLineMasks masks(map, rules);
    // Lines keep this value when the rules have no background, so the list has an entry for every
    // line in each kind.
    attributes.rowBackground.assign(static_cast<std::size_t>(map.Height()), kNoColour);
    if (rules.background && rules.backgroundPerRow)
        attributes.rowBackground = RowBackgrounds(map, rules, masks, preferredBackground);
    else if (rules.background)
        attributes.rowBackground.assign(attributes.rowBackground.size(),
                                        GlobalBackground(map, rules, masks, preferredBackground));
    attributes.colourRam.assign(static_cast<std::size_t>(attributes.cellColumns) * attributes.cellRows, kNoColour);
    if (!rules.colourRam) return attributes;
    for (int cy = 0; cy < attributes.cellRows; ++cy) {
        const int top = cy * kCellSize, bottom = std::min(map.Height(), top + kCellSize);
        // When the search fails, the backgrounds from RowBackgrounds stay and each cell below gets
        // the colour RAM that suits most of its lines.
        if (rules.backgroundPerRow && SolveCellRow(rules, masks, preferredBackground, top, bottom, attributes))
            continue;
        for (int cx = 0; cx < attributes.cellColumns; ++cx)
            attributes.colourRam[static_cast<std::size_t>(cy * attributes.cellColumns + cx)] =
                CellColourRam(map, rules, masks, attributes.rowBackground, cx, cy);
    }
    return attributes;
}

// Rebuilds the masks from the map and asks for every unit of every cell to fit. The attributes
// must have been made for a map of this size, as their lists are indexed without a check.
bool KeepsRules(const TByteMap& map, const TPixelRules& rules, const TCellAttributes& attributes)
{
    if (rules.pixelWidth == 2 && !DoublePixelled(map)) return false;
    const TLineMasks masks(map, rules);
    const TCellUnits units(map, rules, masks);
    for (int cy = 0; cy < attributes.cellRows; ++cy)
        for (int cx = 0; cx < attributes.cellColumns; ++cx) {
            const int fitting = units.FittingUnits(cx, cy, attributes.ColourRam(cx, cy), [&attributes](int top) {
                return attributes.rowBackground[static_cast<std::size_t>(top)];
            });
            if (fitting != units.Units(cy)) return false;
        }
    return true;
}

// --- the canvas ---

TPixelCanvas::TPixelCanvas(TByteMap& map, TPixelKind kind, TCellAttributes attributes, const TColourList& colours,
                           TClashPolicy policy)
    : m_map(map), m_kind(kind), m_rules(PixelRulesOf(kind)), m_attributes(std::move(attributes)), m_colours(colours),
      m_policy(policy)
{
}

bool TPixelCanvas::Inside(TGridPoint point) const
{
    return point.x >= 0 && point.y >= 0 && point.x < GridWidth() && point.y < GridHeight();
}

// Grid points count picture pixels, not map columns: x = 5 in a double-pixel kind reads column 10.
// There is no range check, so callers test with Inside first.
std::uint8_t TPixelCanvas::ValueAt(TGridPoint point) const { return m_map.Value(point.x * m_rules.pixelWidth, point.y); }

TPixelCanvas::TUnit TPixelCanvas::UnitOf(TGridPoint point) const
{
    const int cellY = point.y / kCellSize;
    const int top = m_rules.unitHeight == 1 ? point.y : cellY * kCellSize;
    return {point.x * m_rules.pixelWidth / kCellSize, cellY, top, std::min(m_map.Height(), top + m_rules.unitHeight)};
}

// Writes all map columns of the pixel, which keeps double-pixel pictures double-pixelled.
void TPixelCanvas::SetPixel(TGridPoint point, std::uint8_t value)
{
    std::uint8_t* at = m_map.ScanLine(point.y) + point.x * m_rules.pixelWidth;
    std::fill(at, at + m_rules.pixelWidth, value);
}

// Reads the map as it stands now and looks at one unit, as painting would outdate masks taken
// earlier.
bool TPixelCanvas::UnitFits(const TUnit& unit) const
{
    const int left = unit.cellX * kCellSize, right = std::min(m_map.Width(), left + kCellSize);
    for (int f = 0; f < Frames(m_rules); ++f) {
        TRankMask mask = 0;
        for (int y = unit.top; y < unit.bottom; ++y) {
            const std::uint8_t* row = m_map.ScanLine(y);
            for (int x = left; x < right; x += m_rules.pixelWidth) mask |= Bit(RankOf(row[x], f, m_rules.interlaced));
        }
        const std::uint8_t background = m_attributes.rowBackground[static_cast<std::size_t>(unit.top)];
        if (!Fits(mask, background, m_attributes.ColourRam(unit.cellX, unit.cellY), m_rules.ownColours)) return false;
    }
    return true;
}

// The sizes must agree before any attribute is looked up by cell or line. Only sizes are compared,
// not whether the picture keeps the rules.
bool AttributesFit(const TCellAttributes& attributes, const TByteMap& map)
{
    return attributes.cellColumns == CellCount(map.Width()) && attributes.cellRows == CellCount(map.Height()) &&
           attributes.rowBackground.size() == static_cast<std::size_t>(map.Height()) &&
           attributes.colourRam.size() == static_cast<std::size_t>(attributes.cellColumns) * attributes.cellRows;
}

bool TPixelCanvas::MatchesMap() const { return AttributesFit(m_attributes, m_map); }

// The one entry for the tools: points outside the picture are ignored, so shapes and brushes may
// reach over its edge.
void TPixelCanvas::Paint(TGridPoint point, std::uint8_t value)
{
    if (!Inside(point) || !MatchesMap()) return;
    const std::uint8_t old = ValueAt(point);
    // An equal value marks no cell, so redrawing the same colour reports no change.
    if (old == value) return;
    const TUnit unit = UnitOf(point);
    // The pixel is set before the test because the new colour may replace the last pixel of an old
    // one. In a full hires cell, a third colour fits if it covers the only pixel of the second.
    SetPixel(point, value);
    if (!UnitFits(unit)) {
        // A clash is recorded under either policy, even if the pixel is then put back.
        MarkCell(m_clashed, unit);
        if (m_policy == TClashPolicy::LeaveThePixel) {
            // One pixel is all that has changed so far, so writing back the old value restores the
            // map completely, and the cell is not marked as changed.
            SetPixel(point, old);
            return;
        }
        MakeRoom(unit, value);
    }
    MarkCell(m_changed, unit);
}

void TPixelCanvas::MakeRoom(const TUnit& unit, std::uint8_t painted)
{
    // The frames have separate own colours, so each is reduced separately. A pass that returns
    // true has removed one own colour, so the loop ends. More than one pass is needed when the
    // unit was over its limit by several colours, as it may have been before painting.
    for (int f = 0; f < Frames(m_rules); ++f)
        while (MakeRoomInFrame(unit, f, RankOf(painted, f, m_rules.interlaced))) {
        }
}

bool TPixelCanvas::MakeRoomInFrame(const TUnit& unit, int frame, std::uint8_t paintedRank)
{
    const bool interlaced = m_rules.interlaced;
    const std::uint8_t background = m_attributes.rowBackground[static_cast<std::size_t>(unit.top)];
    const std::uint8_t colourRam = m_attributes.ColourRam(unit.cellX, unit.cellY);
    const int left = unit.cellX * kCellSize, right = std::min(m_map.Width(), left + kCellSize);
    // Pixels are counted for this frame only and afresh in each pass, because the pass before has
    // moved pixels to other ranks.
    TRankCounts counts{};
    for (int y = unit.top; y < unit.bottom; ++y)
        for (int x = left; x < right; x += m_rules.pixelWidth) ++counts[RankOf(m_map.Value(x, y), frame, interlaced)];
    TRankMask own = 0;
    for (std::uint8_t r = 0; r < kFrameRanks; ++r)
        if (counts[r] > 0) own |= Bit(r);
    own &= static_cast<TRankMask>(~Bit(background) & ~Bit(colourRam));
    if (std::popcount(static_cast<unsigned>(own)) <= m_rules.ownColours) return false;

    // The least used of the own colours gives way (the lowest of equals); the painted one stays.
    std::uint8_t givesWay = kNoColour;
    // With limits of 2 or 3 at least one colour besides the painted one is left to choose. If
    // ranks 3, 7 and 9 have 12, 1 and 4 pixels and 7 was just painted, 9 gives way: without the
    // exception for the painted rank, the new pixel would vanish again at once.
    for (std::uint8_t r = 0; r < kFrameRanks; ++r)
        if ((own & Bit(r)) && r != paintedRank && (givesWay == kNoColour || counts[r] < counts[givesWay])) givesWay = r;
    // The background and colour RAM are open to the displaced pixels even if the unit does not
    // show them yet, since they do not count as own colours.
    const TRankMask remaining = static_cast<TRankMask>(((own & ~Bit(givesWay)) | Bit(background) | Bit(colourRam)));
    for (int y = unit.top; y < unit.bottom; ++y)
        for (int x = left; x < right; x += m_rules.pixelWidth) {
            const std::uint8_t value = m_map.Value(x, y);
            if (RankOf(value, frame, interlaced) != givesWay) continue;
            // The pixel's own value marks that no candidate has been taken yet. No candidate can
            // equal it, as the rank that gives way is not among the remaining ones.
            std::uint8_t nearest = value;
            double nearestDistance = 0;
            for (std::uint8_t r = 0; r < kFrameRanks; ++r) {
                if (!(remaining & Bit(r))) continue;
                const std::uint8_t candidate = WithRank(value, frame, r, interlaced);
                // Whole values are compared: in an interlaced picture the other frame's rank stays
                // in the candidate, so the mixed colour decides and not the rank alone. Pixels of
                // one rank can therefore move to different ranks.
                const double distance = ColourDistance(m_colours[value], m_colours[candidate]);
                if (nearest == value || distance < nearestDistance) {
                    nearest = candidate;
                    nearestDistance = distance;
                }
            }
            // SetPixel expects a grid point, hence the division of the map column.
            SetPixel({x / m_rules.pixelWidth, y}, nearest);
        }
    return true;
}

// Keeps the list sorted and free of duplicates, so a cell painted many times in one stroke is
// reported once.
void TPixelCanvas::MarkCell(std::vector<int>& cells, const TUnit& unit)
{
    const int cell = unit.cellY * m_attributes.cellColumns + unit.cellX;
    const auto at = std::lower_bound(cells.begin(), cells.end(), cell);
    if (at == cells.end() || *at != cell) cells.insert(at, cell);
}

// Copies whole cells back from an earlier state of the map, for instance to take back a preview.
// Nothing happens if the sizes differ. The cell numbers must belong to this map.
void TPixelCanvas::RestoreCells(const TByteMap& before, const std::vector<int>& cells)
{
    if (before.Width() != m_map.Width() || before.Height() != m_map.Height() || !MatchesMap()) return;
    for (const int cell : cells) {
        const int cellX = cell % m_attributes.cellColumns, cellY = cell / m_attributes.cellColumns;
        const int left = cellX * kCellSize, right = std::min(m_map.Width(), left + kCellSize);
        for (int y = cellY * kCellSize; y < std::min(m_map.Height(), (cellY + 1) * kCellSize); ++y)
            std::copy(before.ScanLine(y) + left, before.ScanLine(y) + right, m_map.ScanLine(y) + left);
        // Restored cells count as changed, so that they are redrawn as well. MarkCell reads only
        // the cell's position, so the lines of the unit can be 0.
        MarkCell(m_changed, {cellX, cellY, 0, 0});
    }
}

TPaintResult TPixelCanvas::TakeResult()
{
    TPaintResult result{std::move(m_changed), std::move(m_clashed)};
    // A moved-from vector has no guaranteed content; clearing it makes the next stroke start with
    // empty lists.
    m_changed.clear();
    m_clashed.clear();
    return result;
}

// --- the tools ---

void PaintLine(TPixelCanvas& canvas, TGridPoint from, TGridPoint to, std::uint8_t value)
{
    // Bresenham's line in integers, with dy kept negative so that one error value serves all
    // directions. From (0, 0) to (3, 1) dx = 3, dy = -1 and the error starts at 2; the points are
    // (0, 0), (1, 0), (2, 1) and (3, 1).
    const int dx = std::abs(to.x - from.x), dy = -std::abs(to.y - from.y);
    const int stepX = from.x < to.x ? 1 : -1, stepY = from.y < to.y ? 1 : -1;
    int error = dx + dy;
    TGridPoint at = from;
    for (;;) {
        canvas.Paint(at, value);
        // The test follows the painting, so the end point is included and a line from a point to
        // itself paints one pixel.
        if (at == to) break;
        // Both tests use the value from before either step; the first step changes the error, and
        // a fresh value could spoil a diagonal move.
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            at.x += stepX;
        }
        if (twice <= dx) {
            error += dx;
            at.y += stepY;
        }
    }
}

namespace {

struct TGridRect {
    int left, top, right, bottom;  // inclusive
};

// Lets a shape be dragged from any corner to the opposite one.
TGridRect Normalised(TGridPoint a, TGridPoint b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Whether a grid pixel lies in the ellipse inscribed in the rectangle; the half-pixel margin makes a
// one-pixel-wide rectangle give a line.
bool InEllipse(const TGridRect& r, int x, int y)
{
    const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
    // The added half keeps both radii above zero. For columns 5 to 5 and rows 0 to 4 they are 0.5
    // and 2.5: row 0 gives v = -0.8 and lies inside, column 4 gives u = -2 and lies outside.
    const double rx = (r.right - r.left) / 2.0 + 0.5, ry = (r.bottom - r.top) / 2.0 + 0.5;
    const double u = (x - cx) / rx, v = (y - cy) / ry;
    return u * u + v * v <= 1.0;
}

}  // namespace

void PaintRectangle(TPixelCanvas& canvas, TGridPoint corner, TGridPoint opposite, std::uint8_t value, bool filled)
{
    const TGridRect r = Normalised(corner, opposite);
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x)
            if (filled || y == r.top || y == r.bottom || x == r.left || x == r.right) canvas.Paint({x, y}, value);
}

void PaintEllipse(TPixelCanvas& canvas, TGridPoint corner, TGridPoint opposite, std::uint8_t value, bool filled)
{
    const TGridRect r = Normalised(corner, opposite);
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x) {
            if (!InEllipse(r, x, y)) continue;
            // An outline pixel is inside with at least one of its four direct neighbours outside.
            // This is worked out from the shape and not from the map, so colours already painted
            // do not affect it.
            const bool edge = !InEllipse(r, x - 1, y) || !InEllipse(r, x + 1, y) || !InEllipse(r, x, y - 1) ||
                              !InEllipse(r, x, y + 1);
            if (filled || edge) canvas.Paint({x, y}, value);
        }
}

// Fills the area of equal value connected through the four direct neighbours; diagonal contact
// does not count. In interlaced pictures the whole pair must match, not one frame's rank.
void PaintFill(TPixelCanvas& canvas, TGridPoint start, std::uint8_t value)
{
    if (!canvas.Inside(start)) return;
    const std::uint8_t target = canvas.ValueAt(start);
    if (target == value) return;
    // The area is found on the picture as it is, before any of it changes.
    const int width = canvas.GridWidth();
    // Points are marked when they are put on the stack, not when they are taken off, so none is
    // stored or painted twice.
    std::vector<bool> seen(static_cast<std::size_t>(width) * canvas.GridHeight());
    std::vector<TGridPoint> area, pending{start};
    seen[static_cast<std::size_t>(start.y * width + start.x)] = true;
    while (!pending.empty()) {
        const TGridPoint p = pending.back();
        pending.pop_back();
        area.push_back(p);
        for (const TGridPoint n : {TGridPoint{p.x - 1, p.y}, TGridPoint{p.x + 1, p.y}, TGridPoint{p.x, p.y - 1},
                                   TGridPoint{p.x, p.y + 1}}) {
            if (!canvas.Inside(n) || canvas.ValueAt(n) != target) continue;
            const std::size_t index = static_cast<std::size_t>(n.y * width + n.x);
            if (seen[index]) continue;
            seen[index] = true;
            pending.push_back(n);
        }
    }
    // Painting order matters where a unit overflows, since each pixel can make other colours give
    // way. Sorting by row and column makes the outcome independent of the order in which the stack
    // found the points.
    std::sort(area.begin(), area.end(), [](TGridPoint a, TGridPoint b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    for (const TGridPoint p : area) canvas.Paint(p, value);
}

// The rectangle is cut to the canvas, so the brush can be smaller than the one dragged. If nothing
// is left, the brush has the kind but no values. Values are stored row by row.
TPixelBrush CopyBrush(const TPixelCanvas& canvas, TGridPoint corner, TGridPoint opposite)
{
    TGridRect r = Normalised(corner, opposite);
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, canvas.GridWidth() - 1);
    r.bottom = std::min(r.bottom, canvas.GridHeight() - 1);
    TPixelBrush brush;
    brush.kind = canvas.Kind();
    if (r.left > r.right || r.top > r.bottom) return brush;
    brush.width = r.right - r.left + 1;
    brush.height = r.bottom - r.top + 1;
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x) brush.values.push_back(canvas.ValueAt({x, y}));
    return brush;
}

// Reads from the original while writing into the copy, so no value is overwritten before it is
// used. At a width of 4, column 0 takes column 3. Mirroring happens in grid pixels, which keeps
// double pixels whole.
TPixelBrush FlippedHorizontally(const TPixelBrush& brush)
{
    TPixelBrush flipped = brush;
    for (int y = 0; y < brush.height; ++y)
        for (int x = 0; x < brush.width; ++x)
            flipped.values[static_cast<std::size_t>(y * brush.width + x)] = brush.At(brush.width - 1 - x, y);
    return flipped;
}

TPixelBrush FlippedVertically(const TPixelBrush& brush)
{
    TPixelBrush flipped = brush;
    for (int y = 0; y < brush.height; ++y)
        for (int x = 0; x < brush.width; ++x)
            flipped.values[static_cast<std::size_t>(y * brush.width + x)] = brush.At(x, brush.height - 1 - y);
    return flipped;
}

// The pixels go through Paint one after another, so where a unit overflows, a later brush pixel
// can recolour an earlier one or be refused, as the canvas policy says.
void PaintBrush(TPixelCanvas& canvas, const TPixelBrush& brush, TGridPoint topLeft)
{
    for (int y = 0; y < brush.height; ++y)
        for (int x = 0; x < brush.width; ++x) canvas.Paint({topLeft.x + x, topLeft.y + y}, brush.At(x, y));
}

void DrawCells(const TByteMap& map, const std::vector<int>& cells, int cellColumns, const TColourList& colours,
               TBitmap32& picture)
{
    // A bitmap of another size has no usable old content, so the whole map is drawn and the cell
    // list is ignored.
    if (picture.Width() != map.Width() || picture.Height() != map.Height()) {
        map.WriteTo(picture, colours);
        return;
    }
    for (const int cell : cells) {
        // Cells are numbered row by row, as MarkCell numbers them: with 40 columns, cell 41 is
        // column 1 of cell row 1.
        const int left = cell % cellColumns * kCellSize, top = cell / cellColumns * kCellSize;
        for (int y = top; y < std::min(map.Height(), top + kCellSize); ++y)
            for (int x = left; x < std::min(map.Width(), left + kCellSize); ++x)
                picture.SetPixel(x, y, colours[map.Value(x, y)]);
    }
}

// Takes map columns and lines, not grid points. A position outside the map, or attributes of
// another size, gives the default result. The colours are those of the unit at the position: the
// line in the FLI kinds, otherwise the cell.
TCellColours CellColoursAt(const TByteMap& map, TPixelKind kind, const TCellAttributes& attributes, int x, int y)
{
    const TPixelRules rules = PixelRulesOf(kind);
    TCellColours colours;
    if (x < 0 || y < 0 || x >= map.Width() || y >= map.Height() || !AttributesFit(attributes, map)) return colours;
    const int cellX = x / kCellSize, cellY = y / kCellSize;
    const int top = rules.unitHeight == 1 ? y : cellY * kCellSize;
    colours.background = attributes.rowBackground[static_cast<std::size_t>(top)];
    colours.colourRam = attributes.ColourRam(cellX, cellY);
    for (int f = 0; f < Frames(rules); ++f) {
        TRankCounts counts{};
        for (int row = top; row < std::min(map.Height(), top + rules.unitHeight); ++row)
            for (int col = cellX * kCellSize; col < std::min(map.Width(), (cellX + 1) * kCellSize); col += rules.pixelWidth)
                ++counts[RankOf(map.Value(col, row), f, rules.interlaced)];
        for (std::uint8_t r = 0; r < kFrameRanks; ++r)
            if (counts[r] > 0 && r != colours.background && r != colours.colourRam) colours.own[f].push_back(r);
        // The most used colour comes first; equally used ones stay in ascending rank, as they were
        // added.
        std::stable_sort(colours.own[f].begin(), colours.own[f].end(),
                         [&counts](std::uint8_t a, std::uint8_t b) { return counts[a] > counts[b]; });
    }
    return colours;
}

}  // namespace velkar
