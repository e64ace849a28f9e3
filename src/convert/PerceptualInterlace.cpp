#include "convert/PerceptualInterlace.h"

#include "convert/BlurredRefinement.h"
#include "convert/CellPicture.h"
#include "formats/interlace/InterlaceHelpers.h"
#include "imaging/ColourScience.h"
#include "imaging/PaletteGamut.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace velkar {
namespace {

// A cell of the interlaced modes is four double pixels wide.
constexpr int kCellWidth = kCellSize / 2;
constexpr int kCellPixels = kCellWidth * kCellSize;
// How many of a cell's most needed ranks are tried as its colour RAM, and how many of a block's
// most likely mixed colours give the candidates for its own colours.
constexpr int kColourRamCandidates = 4;
constexpr int kOwnColourCandidates = 4;
// How far an ordered threshold moves a pixel at full strength (work units, sRGB x 100): the mixed
// colours lie closer together than the 16 plain ones.
constexpr float kOrderedSpread = 20.0f;
// No rank: what ColourRamCandidates leaves out where every rank may serve.
constexpr std::uint8_t kNoRank = 0xFF;

using TMixedPalette = std::array<TVec3, 256>;

TVec3 WorkColour(TColour32 colour)
{
    constexpr float kScale = 100.0f / 255.0f;
    return {RedOf(colour) * kScale, GreenOf(colour) * kScale, BlueOf(colour) * kScale};
}

// The mixed colours a pixel may take: every pairing of a first-frame rank with a second-frame rank
// of a block, those that flicker too much left out.
struct TMixedSet {
    std::array<std::uint8_t, 16> colours{};
    int count = 0;
    std::array<std::uint8_t, 4> own{};  // the block's own ranks: two of the first frame, two of the second
    void Add(std::uint8_t c)
    {
        for (int i = 0; i < count; ++i)
            if (colours[static_cast<std::size_t>(i)] == c) return;
        colours[static_cast<std::size_t>(count++)] = c;
    }
};

// The colours of the mixed-colour table the allowance leaves, in work units.
struct TMixedColours {
    TMixedPalette palette{};
    std::array<bool, 256> allowed{};
    std::vector<std::uint8_t> distinct;  // one of each pair of frames (first rank <= second rank)
    TVec3 low, high;                     // the range of the allowed colours
};

TMixedColours AllowedColours(const TMixTable& mixTable, int flicker)
{
    TMixedColours colours;
    const float allowance = static_cast<float>(std::clamp(flicker, 0, 100));
    colours.low = colours.high = WorkColour(mixTable[0]);
    for (int mixed = 0; mixed < 256; ++mixed) {
        const auto m = static_cast<std::uint8_t>(mixed);
        colours.palette[m] = WorkColour(mixTable[m]);
        colours.allowed[m] = FirstRank(m) == SecondRank(m) || MixedLightnessDifference(mixTable, m) <= allowance;
        if (!colours.allowed[m]) continue;
        if (FirstRank(m) <= SecondRank(m)) colours.distinct.push_back(m);
        const TVec3& p = colours.palette[m];
        colours.low = {std::min(colours.low.x, p.x), std::min(colours.low.y, p.y), std::min(colours.low.z, p.z)};
        colours.high = {std::max(colours.high.x, p.x), std::max(colours.high.y, p.y), std::max(colours.high.z, p.z)};
    }
    return colours;
}

// The picture as double pixels in work units.
struct TWorkPicture {
    int width = 0;
    int height = 0;
    std::vector<TVec3> target;
    std::vector<std::uint8_t> outside;  // 1: a transparent pixel (a border of a picture kept in shape)
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * width + x; }
};

// The mixed colours lie close enough together that dithering pays back what they miss: the
// picture is taken as it is (bringing it into their gamut first gains nothing).
TWorkPicture MakeWorkPicture(const TBitmap32& picture, bool transparentOutside)
{
    TWorkPicture work;
    work.width = WholeCells(picture.Width()) / 2;
    work.height = WholeCells(picture.Height());
    work.target.resize(static_cast<std::size_t>(work.width) * work.height);
    work.outside.resize(work.target.size());
    for (int y = 0; y < work.height; ++y) {
        ThrowIfCancelled();
        const TColour32* line = picture.ScanLine(y);
        for (int x = 0; x < work.width; ++x) {
            const TColour32 left = line[2 * x], right = line[2 * x + 1];
            work.target[work.Index(x, y)] = (WorkColour(left) + WorkColour(right)) * 0.5f;
            work.outside[work.Index(x, y)] = transparentOutside && AlphaOf(left) == 0 && AlphaOf(right) == 0;
        }
    }
    return work;
}

// The eye's metric in every cell, taken at the cell's mean colour, and the mixed colours seen in it.
struct TCellMetric {
    TLabMetric metric;
    TMixedPalette seen;
};

std::vector<TCellMetric> CellMetrics(const TWorkPicture& work, const TMixedColours& colours)
{
    const int columns = work.width / kCellWidth, rows = work.height / kCellSize;
    std::vector<TCellMetric> metrics(static_cast<std::size_t>(columns) * rows);
    for (int cy = 0; cy < rows; ++cy)
        for (int cx = 0; cx < columns; ++cx) {
            TVec3 sum;
            for (int y = cy * kCellSize; y < (cy + 1) * kCellSize; ++y)
                for (int x = cx * kCellWidth; x < (cx + 1) * kCellWidth; ++x) sum += work.target[work.Index(x, y)];
            TCellMetric& cell = metrics[static_cast<std::size_t>(cy) * columns + cx];
            cell.metric = LabMetricAt(sum * (0.01f / kCellPixels));
            for (TVec3& row : cell.metric.rows) row = row * 0.01f;  // work units are sRGB x 100
            for (std::size_t m = 0; m < 256; ++m) cell.seen[m] = cell.metric.Apply(colours.palette[m]);
        }
    return metrics;
}

// What the choices of ranks and candidate colours are drawn from: every pixel's colour in a
// preview, the picture dithered with all the allowed colours and no limits (a pattern of those
// colours brackets the pixel's own colour, as the nearest colours alone, all on one side of it,
// would not), and its nearest colour.
struct TPreview {
    std::uint8_t dithered = 0;
    std::uint8_t nearest = 0;
};

class TInterlaceConverter {
public:
    // Transparent pixels are borders that only show the background, where the mode has one
    // background for the whole picture; elsewhere they are black.
    TInterlaceConverter(const TBitmap32& picture, const TMixTable& mixTable, TInterlaceMode mode,
                        const TInterlaceChoice& choice)
        : m_colours(AllowedColours(mixTable, choice.flicker)),
          m_work(MakeWorkPicture(picture, mode == TInterlaceMode::Mci)),
          m_columns(m_work.width / kCellWidth), m_rows(m_work.height / kCellSize),
          m_metrics(CellMetrics(m_work, m_colours)), m_method(choice.dither.method),
          m_strength(static_cast<float>(std::clamp(choice.dither.strength, 0, 100)) / 100.0f),
          m_kernel(DiffusionKernel(choice.dither.method)), m_error(m_work.target.size())
    {
        m_map.SetSize(m_work.width * 2, m_work.height);
        m_lineSets.resize(static_cast<std::size_t>(m_columns) * m_rows * kCellSize);
        MakePreview();
    }

    TPerceptualInterlaceResult ConvertIfli();
    TPerceptualInterlaceResult ConvertMci();

    const TCellMetric& MetricAt(int x, int y) const { return MetricOf(x / kCellWidth, y / kCellSize); }
    const TMixedSet& LineSet(int x, int y) const { return m_lineSets[LineSetIndex(x / kCellWidth, y)]; }

private:
    // One block of a cell's pixels dithered by trial: its values in the cell's metric space with the
    // error already carried into them.
    struct TBlockValues {
        std::array<TVec3, kCellPixels> values{};
        std::array<bool, kCellPixels> outside{};
    };

    const TCellMetric& MetricOf(int cx, int cy) const
    {
        return m_metrics[static_cast<std::size_t>(cy) * m_columns + cx];
    }
    bool Diffuses() const { return !m_kernel.empty() && m_strength > 0; }
    bool Outside(int x, int y) const { return m_work.outside[m_work.Index(x, y)] != 0; }

    void MakePreview();
    void Carry(std::vector<TVec3>& error, int x, int y, const TVec3& share, int direction) const;
    TVec3 Clamped(const TVec3& v) const;
    TVec3 Adjusted(int x, int y) const;
    TBlockValues CellValues(int cx, int cy) const;
    std::vector<std::uint8_t> LikelyColours(int left, int top, int width, int height) const;
    std::array<int, 16> RankNeeds(int left, int top, int width, int height) const;
    std::vector<std::uint8_t> ColourRamCandidates(int cx, int cy, std::uint8_t without) const;
    std::vector<TMixedSet> OwnColourSets(const std::vector<std::uint8_t>& likely, std::uint8_t background,
                                         std::uint8_t colourRam) const;
    float DitherLines(TBlockValues& values, int firstLine, int lines, const TMixedSet& set, bool commit,
                      const TMixedPalette& seen, float limit = std::numeric_limits<float>::max()) const;
    TMixedSet BestSet(const TBlockValues& values, int firstLine, int lines, const std::vector<TMixedSet>& sets,
                      const TMixedPalette& seen, float& error) const;
    void Place(int x, int y, const TMixedSet& set, int direction);
    template <class TSetOf> void DitherCellRow(int cy, TSetOf setOf);
    std::size_t LineSetIndex(int cx, int y) const { return static_cast<std::size_t>(y) * m_columns + cx; }
    void Refine();

    TMixedColours m_colours;
    TWorkPicture m_work;
    int m_columns;
    int m_rows;
    std::vector<TCellMetric> m_metrics;
    TDitherMethod m_method;
    float m_strength;
    std::span<const TDiffusionTap> m_kernel;
    std::vector<TVec3> m_error;
    std::vector<TPreview> m_preview;
    std::vector<TMixedSet> m_lineSets;  // the colours every line of every cell may take
    TByteMap m_map;
};

void TInterlaceConverter::MakePreview()
{
    m_preview.resize(m_work.target.size());
    std::vector<TVec3> error(m_work.target.size());
    const int width = m_columns * kCellWidth;
    const auto nearestOf = [this](const TVec3& seen, const TMixedPalette& palette) {
        std::uint8_t best = 0;
        float distance = std::numeric_limits<float>::max();
        for (const std::uint8_t m : m_colours.distinct) {
            const float d = SquaredLength(seen - palette[m]);
            if (d < distance) distance = d, best = m;
        }
        return best;
    };
    for (int y = 0; y < m_rows * kCellSize; ++y) {
        ThrowIfCancelled();
        const int direction = y % 2 == 0 ? 1 : -1;
        for (int i = 0; i < width; ++i) {
            const int x = direction > 0 ? i : width - 1 - i;
            const std::size_t at = m_work.Index(x, y);
            const TCellMetric& cell = MetricOf(x / kCellWidth, y / kCellSize);
            const TVec3 value = Clamped(Adjusted(x, y) + error[at]);
            TPreview& preview = m_preview[at];
            preview.dithered = nearestOf(cell.metric.Apply(value), cell.seen);
            preview.nearest = nearestOf(cell.metric.Apply(m_work.target[at]), cell.seen);
            if (Diffuses()) Carry(error, x, y, (value - m_colours.palette[preview.dithered]) * m_strength, direction);
        }
    }
}

void TInterlaceConverter::Carry(std::vector<TVec3>& error, int x, int y, const TVec3& share, int direction) const
{
    for (const TDiffusionTap& tap : m_kernel) {
        const int tx = x + tap.dx * direction, ty = y + tap.dy;
        if (tx < 0 || tx >= m_work.width || ty >= m_work.height) continue;
        error[m_work.Index(tx, ty)] += share * tap.weight;
    }
}

TVec3 TInterlaceConverter::Clamped(const TVec3& v) const
{
    const TVec3& low = m_colours.low;
    const TVec3& high = m_colours.high;
    return {std::clamp(v.x, low.x, high.x), std::clamp(v.y, low.y, high.y), std::clamp(v.z, low.z, high.z)};
}

// The colour the pixel asks for, with the error carried to it or the ordered threshold added, held
// to the colours' range so that an error no colour can pay back does not grow without end.
TVec3 TInterlaceConverter::Adjusted(int x, int y) const
{
    const std::size_t i = m_work.Index(x, y);
    TVec3 v = m_work.target[i] + m_error[i];
    const float shift = OrderedThreshold(m_method, x, y) * kOrderedSpread * m_strength;
    v += TVec3{shift, shift, shift};
    return Clamped(v);
}

TInterlaceConverter::TBlockValues TInterlaceConverter::CellValues(int cx, int cy) const
{
    const TLabMetric& metric = MetricOf(cx, cy).metric;
    TBlockValues values;
    for (int y = 0; y < kCellSize; ++y)
        for (int x = 0; x < kCellWidth; ++x) {
            const auto i = static_cast<std::size_t>(y * kCellWidth + x);
            values.values[i] = metric.Apply(Adjusted(cx * kCellWidth + x, cy * kCellSize + y));
            values.outside[i] = Outside(cx * kCellWidth + x, cy * kCellSize + y);
        }
    return values;
}

// The block's colours by how likely they are needed: first those of its pixels in the preview
// (most such pixels first), then their nearest colours.
std::vector<std::uint8_t> TInterlaceConverter::LikelyColours(int left, int top, int width, int height) const
{
    std::array<int, 256> score{};
    std::vector<std::uint8_t> likely;
    const auto add = [&](std::uint8_t m, int points) {
        if (score[m] == 0) likely.push_back(m);
        score[m] += points;
    };
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) {
            if (Outside(x, y)) continue;
            const TPreview& preview = m_preview[m_work.Index(x, y)];
            add(preview.dithered, 256);
            add(preview.nearest, 1);
        }
    std::stable_sort(likely.begin(), likely.end(), [&score](std::uint8_t a, std::uint8_t b) { return score[a] > score[b]; });
    return likely;
}

// How many times the block's pixels need each rank: both ranks of every pixel's preview colour.
std::array<int, 16> TInterlaceConverter::RankNeeds(int left, int top, int width, int height) const
{
    std::array<int, 16> needs{};
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) {
            if (Outside(x, y)) continue;
            const std::uint8_t m = m_preview[m_work.Index(x, y)].dithered;
            ++needs[FirstRank(m)];
            ++needs[SecondRank(m)];
        }
    return needs;
}

std::vector<std::uint8_t> RanksByNeed(const std::array<int, 16>& needs)
{
    std::vector<std::uint8_t> ranks(16);
    for (std::uint8_t r = 0; r < 16; ++r) ranks[r] = r;
    std::stable_sort(ranks.begin(), ranks.end(), [&needs](std::uint8_t a, std::uint8_t b) { return needs[a] > needs[b]; });
    return ranks;
}

// The ranks the cell needs most, the background left out; unneeded ranks only when none is needed.
std::vector<std::uint8_t> TInterlaceConverter::ColourRamCandidates(int cx, int cy, std::uint8_t without) const
{
    const std::array<int, 16> needs = RankNeeds(cx * kCellWidth, cy * kCellSize, kCellWidth, kCellSize);
    std::vector<std::uint8_t> ranks = RanksByNeed(needs);
    std::erase(ranks, without);
    const auto needed = std::count_if(ranks.begin(), ranks.end(), [&needs](std::uint8_t r) { return needs[r] > 0; });
    ranks.resize(static_cast<std::size_t>(std::clamp<long>(needed, 1, kColourRamCandidates)));
    return ranks;
}

// The block's candidate own colours: for every one or two of its likely colours (h1, l1) and
// (h2, l2), the first frame shows h1 and h2, the second l1 and l2 (or, the other way round for the
// second colour, l2 and h2 in the first), each beside the background and the colour RAM.
std::vector<TMixedSet> TInterlaceConverter::OwnColourSets(const std::vector<std::uint8_t>& likely,
                                                          std::uint8_t background, std::uint8_t colourRam) const
{
    const auto setOf = [&](std::array<std::uint8_t, 4> first, std::array<std::uint8_t, 4> second) {
        TMixedSet set;
        set.own = {first[2], first[3], second[2], second[3]};
        for (const std::uint8_t a : first)
            for (const std::uint8_t b : second)
                if (m_colours.allowed[MixedIndex(a, b)]) set.Add(MixedIndex(a, b));
        return set;
    };
    const std::uint8_t g = background, c = colourRam;
    std::vector<TMixedSet> sets;
    const int n = std::min<int>(kOwnColourCandidates, static_cast<int>(likely.size()));
    for (int i = 0; i < n; ++i) {
        const std::uint8_t one = likely[static_cast<std::size_t>(i)];
        const std::uint8_t h1 = FirstRank(one), l1 = SecondRank(one);
        sets.push_back(setOf({g, c, h1, l1}, {g, c, l1, h1}));
        for (int j = i + 1; j < n; ++j) {
            const std::uint8_t two = likely[static_cast<std::size_t>(j)];
            const std::uint8_t h2 = FirstRank(two), l2 = SecondRank(two);
            sets.push_back(setOf({g, c, h1, h2}, {g, c, l1, l2}));
            sets.push_back(setOf({g, c, h1, l2}, {g, c, l1, h2}));
        }
    }
    if (sets.empty()) sets.push_back(setOf({g, c, g, c}, {g, c, g, c}));
    return sets;
}

// Lines firstLine.. of the block's values dithered with the set: the error left. Without commit,
// only the error along each line is carried (the lines below are not the trial's to change). Gives
// up once the error passes limit.
float TInterlaceConverter::DitherLines(TBlockValues& values, int firstLine, int lines, const TMixedSet& set,
                                       bool commit, const TMixedPalette& seen, float limit) const
{
    float total = 0;
    for (int y = firstLine; y < firstLine + lines && total < limit; ++y)
        for (int x = 0; x < kCellWidth; ++x) {
            const auto i = static_cast<std::size_t>(y * kCellWidth + x);
            if (values.outside[i]) continue;
            float distance = 0;
            const std::uint8_t colour = NearestOf(values.values[i], set, seen, distance);
            total += distance;
            if (!Diffuses()) continue;
            const TVec3 error = (values.values[i] - seen[colour]) * m_strength;
            for (const TDiffusionTap& tap : m_kernel) {
                const int tx = x + tap.dx, ty = y + tap.dy;
                if (tx < 0 || tx >= kCellWidth || ty >= kCellSize) continue;
                if (!commit && ty >= firstLine + lines) continue;
                values.values[static_cast<std::size_t>(ty * kCellWidth + tx)] += error * tap.weight;
            }
        }
    return total;
}

// The set that leaves the least error, error its error; error comes in as the error to beat (the
// first set is kept, error unchanged, when none beats it).
TMixedSet TInterlaceConverter::BestSet(const TBlockValues& values, int firstLine, int lines,
                                       const std::vector<TMixedSet>& sets, const TMixedPalette& seen, float& error) const
{
    TMixedSet best = sets.front();
    for (const TMixedSet& set : sets) {
        TBlockValues trial = values;
        const float e = DitherLines(trial, firstLine, lines, set, false, seen, error);
        if (e < error) {
            error = e;
            best = set;
        }
    }
    return best;
}

// The pixel takes the nearest colour of the set, written to both pixels of its pair; its error
// goes on in the scan's direction. A border pixel takes the set's first colour (the background).
void TInterlaceConverter::Place(int x, int y, const TMixedSet& set, int direction)
{
    std::uint8_t colour = set.colours[0];
    if (!Outside(x, y)) {
        const TCellMetric& cell = MetricOf(x / kCellWidth, y / kCellSize);
        const TVec3 value = Adjusted(x, y);
        float distance = 0;
        colour = NearestOf(cell.metric.Apply(value), set, cell.seen, distance);
        if (Diffuses()) Carry(m_error, x, y, (value - m_colours.palette[colour]) * m_strength, direction);
    }
    m_map.SetValue(2 * x, y, colour);
    m_map.SetValue(2 * x + 1, y, colour);
}

// The cell row dithered in a serpentine scan, every pixel with the set setOf(cell column, line)
// gives, the error running across the cell borders.
template <class TSetOf> void TInterlaceConverter::DitherCellRow(int cy, TSetOf setOf)
{
    const int width = m_columns * kCellWidth;
    for (int k = 0; k < kCellSize; ++k) {
        const int y = cy * kCellSize + k;
        const bool forward = y % 2 == 0;
        for (int cx = 0; cx < m_columns; ++cx) m_lineSets[LineSetIndex(cx, y)] = setOf(cx, k);
        for (int i = 0; i < width; ++i) {
            const int x = forward ? i : width - 1 - i;
            Place(x, y, m_lineSets[LineSetIndex(x / kCellWidth, y)], forward ? 1 : -1);
        }
    }
}

// The choices the refinement has: every pixel the colours of its line's set, seen in its cell's metric.
class TInterlaceChoices {
public:
    explicit TInterlaceChoices(const TInterlaceConverter& converter) : m_converter(converter) {}
    const TMixedSet& ColoursOf(int x, int y) const { return m_converter.LineSet(x, y); }
    const TLabMetric& Metric(int x, int y) const { return m_converter.MetricAt(x, y).metric; }
    std::span<const TVec3> Seen(int x, int y) const { return m_converter.MetricAt(x, y).seen; }

private:
    const TInterlaceConverter& m_converter;
};

constexpr int kRefinements = 4;

// Only with full-strength error diffusion: the other choices ask for a picture that is not made
// closer than they make it.
void TInterlaceConverter::Refine()
{
    if (!Diffuses() || m_strength < 1.0f) return;
    const TRefinementPicture picture{m_work.width, m_work.height, 2, m_work.target, m_work.outside};
    RefineBlurred(picture, TInterlaceChoices(*this), m_map, kRefinements);
}

// --- interlaced FLI ---

// Each line's background is the rank its pixels need most: it serves every cell of the line.
TPerceptualInterlaceResult TInterlaceConverter::ConvertIfli()
{
    TPerceptualInterlaceResult result;
    result.ifli.lineBackground.resize(static_cast<std::size_t>(m_work.height));
    for (int y = 0; y < m_rows * kCellSize; ++y)
        result.ifli.lineBackground[static_cast<std::size_t>(y)] =
            RanksByNeed(RankNeeds(0, y, m_columns * kCellWidth, 1)).front();
    result.ifli.colourRam.resize(static_cast<std::size_t>(m_columns) * m_rows);
    std::vector<std::array<TMixedSet, kCellSize>> rowSets(static_cast<std::size_t>(m_columns));
    for (int cy = 0; cy < m_rows; ++cy) {
        ReportChoiceRows(cy, m_rows);
        for (int cx = 0; cx < m_columns; ++cx) {
            // Each candidate colour RAM is tried with the lines choosing their own colours top to
            // bottom, the error carried between them; the one that leaves the least error is kept.
            const TMixedPalette& seen = MetricOf(cx, cy).seen;
            const TBlockValues start = CellValues(cx, cy);
            std::array<std::vector<std::uint8_t>, kCellSize> lineLikely;
            for (int k = 0; k < kCellSize; ++k)
                lineLikely[static_cast<std::size_t>(k)] = LikelyColours(cx * kCellWidth, cy * kCellSize + k, kCellWidth, 1);
            float bestError = std::numeric_limits<float>::max();
            for (const std::uint8_t colourRam : ColourRamCandidates(cx, cy, kNoRank)) {
                TBlockValues values = start;
                std::array<TMixedSet, kCellSize> lines;
                float error = 0;
                for (int k = 0; k < kCellSize && error < bestError; ++k) {
                    const std::uint8_t background = result.ifli.lineBackground[static_cast<std::size_t>(cy * kCellSize + k)];
                    const auto sets = OwnColourSets(lineLikely[static_cast<std::size_t>(k)], background, colourRam);
                    float lineError = std::numeric_limits<float>::max();
                    lines[static_cast<std::size_t>(k)] = BestSet(values, k, 1, sets, seen, lineError);
                    DitherLines(values, k, 1, lines[static_cast<std::size_t>(k)], true, seen);
                    error += lineError;
                }
                if (error < bestError) {
                    bestError = error;
                    rowSets[static_cast<std::size_t>(cx)] = lines;
                    result.ifli.colourRam[static_cast<std::size_t>(cy) * m_columns + cx] = colourRam;
                }
            }
        }
        DitherCellRow(cy, [&](int cx, int k) -> const TMixedSet& {
            return rowSets[static_cast<std::size_t>(cx)][static_cast<std::size_t>(k)];
        });
    }
    Refine();
    result.map = std::move(m_map);
    return result;
}

// --- multicolour interlace ---

// The background is the rank the whole picture needs most. Each cell tries its likely colour RAMs
// and own colours, the whole cell dithered with each, and keeps the best.
TPerceptualInterlaceResult TInterlaceConverter::ConvertMci()
{
    TPerceptualInterlaceResult result;
    const std::uint8_t background = RanksByNeed(RankNeeds(0, 0, m_columns * kCellWidth, m_rows * kCellSize)).front();
    result.mci.background = background;
    const std::size_t cells = static_cast<std::size_t>(m_columns) * m_rows;
    result.mci.cellRanks.resize(cells);
    result.mci.colourRam.resize(cells);
    std::vector<TMixedSet> rowSets(static_cast<std::size_t>(m_columns));
    for (int cy = 0; cy < m_rows; ++cy) {
        ReportChoiceRows(cy, m_rows);
        for (int cx = 0; cx < m_columns; ++cx) {
            const TMixedPalette& seen = MetricOf(cx, cy).seen;
            const TBlockValues start = CellValues(cx, cy);
            const auto likely = LikelyColours(cx * kCellWidth, cy * kCellSize, kCellWidth, kCellSize);
            const std::size_t cell = static_cast<std::size_t>(cy) * m_columns + cx;
            float bestError = std::numeric_limits<float>::max();
            for (const std::uint8_t colourRam : ColourRamCandidates(cx, cy, background)) {
                float error = bestError;
                const TMixedSet set = BestSet(start, 0, kCellSize, OwnColourSets(likely, background, colourRam), seen, error);
                if (error >= bestError) continue;
                bestError = error;
                rowSets[static_cast<std::size_t>(cx)] = set;
                result.mci.cellRanks[cell] = set.own;
                result.mci.colourRam[cell] = colourRam;
            }
        }
        DitherCellRow(cy, [&](int cx, int) -> const TMixedSet& { return rowSets[static_cast<std::size_t>(cx)]; });
    }
    Refine();
    result.map = std::move(m_map);
    return result;
}

}  // namespace

float MixedLightnessDifference(const TMixTable& mixTable, std::uint8_t mixed)
{
    // The diagonal of the table holds the plain colours of the ranks.
    const float first = SrgbToLab(mixTable[MixedIndex(FirstRank(mixed), FirstRank(mixed))]).x;
    const float second = SrgbToLab(mixTable[MixedIndex(SecondRank(mixed), SecondRank(mixed))]).x;
    return std::fabs(first - second);
}

TPerceptualInterlaceResult PerceptualInterlaceConvert(const TBitmap32& picture, const TMixTable& mixTable,
                                                      TInterlaceMode mode, const TInterlaceChoice& choice)
{
    TInterlaceConverter converter(picture, mixTable, mode, choice);
    return mode == TInterlaceMode::InterlacedFli ? converter.ConvertIfli() : converter.ConvertMci();
}

}  // namespace velkar
