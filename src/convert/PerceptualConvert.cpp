#include "convert/PerceptualConvert.h"

#include "convert/CellPicture.h"
#include "imaging/ColourScience.h"

#include <algorithm>
#include <array>
#include <limits>

namespace velkar {
namespace {

// How far an ordered threshold makes a pixel lighter or darker at full strength (work units): about the
// step between neighbouring C64 lightness levels once a cell has kept only a few of them.
constexpr float kOrderedSpread = 32.0f;
// How many of a cell's most likely colours its candidate sets are drawn from.
constexpr int kCandidateColours = 6;
constexpr int kMulticolourCandidates = 5;  // besides the background

constexpr std::array<std::uint8_t, 5> kGreys{0, 11, 12, 15, 1};

using TWorkPalette = std::array<TVec3, 16>;

// The space the conversion dithers and matches in: sRGB values scaled to 0..100. A dithered
// pattern is seen as the blur of its sRGB values; on the sample photos dithering there came closer
// to the photo, as the eye's blur measures it, than dithering in CIELAB did.
TVec3 WorkColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    constexpr float kScale = 100.0f / 255.0f;
    return {red * kScale, green * kScale, blue * kScale};
}

TVec3 WorkColour(TColour32 colour) { return WorkColour(RedOf(colour), GreenOf(colour), BlueOf(colour)); }

TWorkPalette WorkPalette(const TPaletteTable& rankPalette)
{
    TWorkPalette colours{};
    for (std::uint8_t c = 0; c < 16; ++c) colours[c] = WorkColour(ColourOfIndex(rankPalette, c));
    return colours;
}

// The colours a pixel may take, at most four.
struct TColourSet {
    std::array<std::uint8_t, 4> colours{};
    int count = 0;
    void Add(std::uint8_t c)
    {
        for (int i = 0; i < count; ++i)
            if (colours[static_cast<std::size_t>(i)] == c) return;
        colours[static_cast<std::size_t>(count++)] = c;
    }
};

// The picture at the mode's pixel size in the work space: a double pixel is the mean of its two
// pixels in linear light, as the eye mixes them.
struct TWorkPicture {
    int width = 0;
    int height = 0;
    std::vector<TVec3> target;
    std::vector<std::uint8_t> outside;  // 1: a transparent pixel that only shows the background
    bool Outside(int x, int y) const { return !outside.empty() && outside[static_cast<std::size_t>(y) * width + x]; }
    const TVec3& At(int x, int y) const { return target[static_cast<std::size_t>(y) * width + x]; }
};

TWorkPicture MakeWorkPicture(const TBitmap32& picture, int pixelWidth, bool grey, bool transparentOutside = false)
{
    TWorkPicture work;
    work.width = WholeCells(picture.Width()) / pixelWidth;
    work.height = WholeCells(picture.Height());
    work.target.resize(static_cast<std::size_t>(work.width) * work.height);
    if (transparentOutside) work.outside.assign(work.target.size(), 0);
    for (int y = 0; y < work.height; ++y) {
        const TColour32* line = picture.ScanLine(y);
        for (int x = 0; x < work.width; ++x) {
            TVec3 linear;
            bool transparent = true;
            for (int k = 0; k < pixelWidth; ++k) {
                const TColour32 c = line[x * pixelWidth + k];
                transparent = transparent && AlphaOf(c) == 0;
                linear += TVec3{SrgbToLinear(RedOf(c)), SrgbToLinear(GreenOf(c)), SrgbToLinear(BlueOf(c))};
            }
            linear = linear * (1.0f / static_cast<float>(pixelWidth));
            if (grey) linear.x = linear.y = linear.z = 0.2126f * linear.x + 0.7152f * linear.y + 0.0722f * linear.z;
            work.target[static_cast<std::size_t>(y) * work.width + x] =
                WorkColour(LinearToSrgb(linear.x), LinearToSrgb(linear.y), LinearToSrgb(linear.z));
            if (transparentOutside && transparent) work.outside[static_cast<std::size_t>(y) * work.width + x] = 1;
        }
    }
    return work;
}

std::uint8_t NearestOf(const TVec3& value, const TColourSet& set, const TWorkPalette& palette, float& distance)
{
    std::uint8_t best = set.colours[0];
    distance = std::numeric_limits<float>::max();
    for (int i = 0; i < set.count; ++i) {
        const std::uint8_t c = set.colours[static_cast<std::size_t>(i)];
        const float d = SquaredLength(value - palette[c]);
        if (d < distance) {
            distance = d;
            best = c;
        }
    }
    return best;
}

// The dithering of the whole picture: the error each placed pixel leaves (or the ordered
// threshold) and what it adds to the pixels not yet placed.
class TDitherer {
public:
    TDitherer(const TWorkPicture& work, const TWorkPalette& palette, const TDitherChoice& choice)
        : m_work(work), m_palette(palette), m_method(choice.method),
          m_strength(static_cast<float>(std::clamp(choice.strength, 0, 100)) / 100.0f),
          m_kernel(DiffusionKernel(choice.method)), m_error(work.target.size())
    {
        m_low = m_high = palette[0];
        for (const TVec3& p : palette) {
            m_low = {std::min(m_low.x, p.x), std::min(m_low.y, p.y), std::min(m_low.z, p.z)};
            m_high = {std::max(m_high.x, p.x), std::max(m_high.y, p.y), std::max(m_high.z, p.z)};
        }
    }

    const TWorkPalette& Palette() const { return m_palette; }
    const TWorkPicture& Work() const { return m_work; }
    bool Diffuses() const { return !m_kernel.empty() && m_strength > 0; }
    std::span<const TDiffusionTap> Kernel() const { return m_kernel; }
    float Strength() const { return m_strength; }

    // The colour the pixel asks for: its own, with the error carried to it or the threshold added,
    // held to the palette's range so that an error no colour can pay back does not grow without end.
    TVec3 Adjusted(int x, int y) const
    {
        const std::size_t i = static_cast<std::size_t>(y) * m_work.width + x;
        TVec3 v = m_work.target[i] + m_error[i];
        const float shift = OrderedThreshold(m_method, x, y) * kOrderedSpread * m_strength;
        v += TVec3{shift, shift, shift};
        return {std::clamp(v.x, m_low.x, m_high.x), std::clamp(v.y, m_low.y, m_high.y),
                std::clamp(v.z, m_low.z, m_high.z)};
    }

    // The pixel takes the nearest colour of the set; its error goes on in the scan's direction.
    std::uint8_t Place(int x, int y, const TColourSet& set, int direction)
    {
        if (m_work.Outside(x, y)) return set.colours[0];
        const TVec3 value = Adjusted(x, y);
        float distance = 0;
        const std::uint8_t colour = NearestOf(value, set, m_palette, distance);
        if (Diffuses()) Carry(x, y, (value - m_palette[colour]) * m_strength, direction);
        return colour;
    }

private:
    void Carry(int x, int y, const TVec3& error, int direction)
    {
        for (const TDiffusionTap& tap : m_kernel) {
            const int tx = x + tap.dx * direction, ty = y + tap.dy;
            if (tx < 0 || tx >= m_work.width || ty >= m_work.height) continue;
            m_error[static_cast<std::size_t>(ty) * m_work.width + tx] += error * tap.weight;
        }
    }

    const TWorkPicture& m_work;
    const TWorkPalette& m_palette;
    TDitherMethod m_method;
    float m_strength;
    std::span<const TDiffusionTap> m_kernel;
    std::vector<TVec3> m_error;
    TVec3 m_low, m_high;
};

// A block of pixels (a cell, or one line of a cell) dithered on its own with the error already
// carried into it: the squared error its pixels are left with. The error that would leave the
// block is dropped; the pixels outside are not decided yet.
struct TBlock {
    int left, top, width, height;
};

float TrialError(const TDitherer& ditherer, const TBlock& block, const TColourSet& set)
{
    std::array<TVec3, 64> local;
    for (int y = 0; y < block.height; ++y)
        for (int x = 0; x < block.width; ++x)
            local[static_cast<std::size_t>(y * block.width + x)] = ditherer.Adjusted(block.left + x, block.top + y);
    const bool diffuses = ditherer.Diffuses();
    float total = 0;
    for (int y = 0; y < block.height; ++y)
        for (int x = 0; x < block.width; ++x) {
            if (ditherer.Work().Outside(block.left + x, block.top + y)) continue;
            const TVec3& value = local[static_cast<std::size_t>(y * block.width + x)];
            float distance = 0;
            const std::uint8_t colour = NearestOf(value, set, ditherer.Palette(), distance);
            total += distance;
            if (!diffuses) continue;
            const TVec3 error = (value - ditherer.Palette()[colour]) * ditherer.Strength();
            for (const TDiffusionTap& tap : ditherer.Kernel()) {
                const int tx = x + tap.dx, ty = y + tap.dy;
                if (tx < 0 || tx >= block.width || ty >= block.height) continue;
                local[static_cast<std::size_t>(ty * block.width + tx)] += error * tap.weight;
            }
        }
    return total;
}

// The block's colours by how likely they are to be needed: first the colours some pixel has as
// its nearest (most such pixels first), then those that are second nearest, for dithering
// between. A block already made of palette colours thus always finds its own colours first.
std::vector<std::uint8_t> LikelyColours(const TWorkPicture& work, const TWorkPalette& palette, const TBlock& block,
                                        std::span<const std::uint8_t> allowed)
{
    std::array<int, 16> score{};
    for (int y = block.top; y < block.top + block.height; ++y)
        for (int x = block.left; x < block.left + block.width; ++x) {
            if (work.Outside(x, y)) continue;
            std::uint8_t first = allowed[0], second = allowed[0];
            float d1 = std::numeric_limits<float>::max(), d2 = d1;
            for (const std::uint8_t c : allowed) {
                const float d = SquaredLength(work.At(x, y) - palette[c]);
                if (d < d1) {
                    d2 = d1, second = first;
                    d1 = d, first = c;
                } else if (d < d2) {
                    d2 = d, second = c;
                }
            }
            score[first] += 256;
            if (second != first) score[second] += 1;
        }
    std::vector<std::uint8_t> order(allowed.begin(), allowed.end());
    std::stable_sort(order.begin(), order.end(), [&score](std::uint8_t a, std::uint8_t b) { return score[a] > score[b]; });
    return order;
}

constexpr std::array<std::uint8_t, 16> kAllColours{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

// Every set of `size` colours drawn from the first `from` of the list, each with the fixed colours.
std::vector<TColourSet> CandidateSets(const std::vector<std::uint8_t>& likely, int from, int size,
                                      std::span<const std::uint8_t> fixed)
{
    const int n = std::min<int>(from, static_cast<int>(likely.size()));
    std::vector<TColourSet> sets;
    std::array<int, 3> pick{};
    const auto emit = [&](int chosen) {
        TColourSet set;
        for (const std::uint8_t f : fixed) set.Add(f);
        for (int i = 0; i < chosen; ++i) set.Add(likely[static_cast<std::size_t>(pick[static_cast<std::size_t>(i)])]);
        sets.push_back(set);
    };
    const int k = std::min(size, n);
    // Combinations of k among n, in order.
    for (int i = 0; i < k; ++i) pick[static_cast<std::size_t>(i)] = i;
    while (true) {
        emit(k);
        int i = k - 1;
        while (i >= 0 && pick[static_cast<std::size_t>(i)] == n - k + i) --i;
        if (i < 0) break;
        ++pick[static_cast<std::size_t>(i)];
        for (int j = i + 1; j < k; ++j) pick[static_cast<std::size_t>(j)] = pick[static_cast<std::size_t>(j - 1)] + 1;
    }
    return sets;
}

TColourSet BestSet(const TDitherer& ditherer, const TBlock& block, const std::vector<TColourSet>& sets, float& error)
{
    TColourSet best = sets.front();
    error = std::numeric_limits<float>::max();
    for (const TColourSet& set : sets) {
        const float e = TrialError(ditherer, block, set);
        if (e < error) {
            error = e;
            best = set;
        }
    }
    return best;
}

// The map of a picture whose pixels are `pixelWidth` map pixels wide.
void WritePixel(TByteMap& map, int x, int y, int pixelWidth, std::uint8_t colour)
{
    for (int k = 0; k < pixelWidth; ++k) map.SetValue(x * pixelWidth + k, y, colour);
}

// Dithers the rows top..top+height-1 in a serpentine scan, each pixel with the set setOf(x, y) gives.
template <class TSetOf>
void DitherRows(TDitherer& ditherer, int top, int height, int pixelWidth, TByteMap& map, TSetOf setOf)
{
    const int width = ditherer.Work().width;
    for (int y = top; y < top + height; ++y) {
        const bool forward = y % 2 == 0;
        for (int i = 0; i < width; ++i) {
            const int x = forward ? i : width - 1 - i;
            WritePixel(map, x, y, pixelWidth, ditherer.Place(x, y, setOf(x, y), forward ? 1 : -1));
        }
    }
}

// --- modes without cell limits ---

TPerceptualResult ConvertFree(const TWorkPicture& work, const TWorkPalette& palette, const TDitherChoice& dither,
                              std::span<const std::uint8_t> colours)
{
    TPerceptualResult result;
    result.map.SetSize(work.width, work.height);
    TDitherer ditherer(work, palette, dither);
    // Every pixel chooses among all the colours: the set of four is searched in groups.
    std::vector<TColourSet> groups;
    for (std::size_t i = 0; i < colours.size(); i += 4) {
        TColourSet set;
        for (std::size_t j = i; j < std::min(colours.size(), i + 4); ++j) set.Add(colours[j]);
        groups.push_back(set);
    }
    const int width = work.width;
    for (int y = 0; y < work.height; ++y) {
        const bool forward = y % 2 == 0;
        for (int i = 0; i < width; ++i) {
            const int x = forward ? i : width - 1 - i;
            // The nearest of all: the best of each group, then the best of those.
            const TVec3 value = ditherer.Adjusted(x, y);
            TColourSet finalists;
            for (const TColourSet& group : groups) {
                float d = 0;
                finalists.Add(NearestOf(value, group, palette, d));
            }
            result.map.SetValue(x, y, ditherer.Place(x, y, finalists, forward ? 1 : -1));
        }
    }
    return result;
}

// --- cell modes ---

struct TCellGrid {
    int cellWidth;   // in work pixels
    int cellHeight;
    int columns;
    int rows;
    TBlock Cell(int cx, int cy) const { return {cx * cellWidth, cy * cellHeight, cellWidth, cellHeight}; }
};

TCellGrid GridOf(const TWorkPicture& work, int cellWidth)
{
    return {cellWidth, kCellSize, work.width / cellWidth, work.height / kCellSize};
}

// Each cell row: every cell chooses its set by trial (with the error carried from the rows above),
// then the whole row of cells is dithered with them, the error running across the cell borders.
template <class TChooseSet>
void ConvertCells(TDitherer& ditherer, const TCellGrid& grid, int pixelWidth, TByteMap& map, TChooseSet choose)
{
    std::vector<TColourSet> rowSets(static_cast<std::size_t>(grid.columns));
    for (int cy = 0; cy < grid.rows; ++cy) {
        for (int cx = 0; cx < grid.columns; ++cx) rowSets[static_cast<std::size_t>(cx)] = choose(grid.Cell(cx, cy));
        DitherRows(ditherer, cy * grid.cellHeight, grid.cellHeight, pixelWidth, map,
                   [&](int x, int) -> const TColourSet& { return rowSets[static_cast<std::size_t>(x / grid.cellWidth)]; });
    }
}

TPerceptualResult ConvertHires(const TWorkPicture& work, const TWorkPalette& palette, const TDitherChoice& dither)
{
    TPerceptualResult result;
    result.map.SetSize(work.width, work.height);
    TDitherer ditherer(work, palette, dither);
    ConvertCells(ditherer, GridOf(work, kCellSize), 1, result.map, [&](const TBlock& cell) {
        const auto sets = CandidateSets(LikelyColours(work, palette, cell, kAllColours), kCandidateColours, 2, {});
        float error = 0;
        return BestSet(ditherer, cell, sets, error);
    });
    return result;
}

// The squared distance of every work pixel to every colour, for estimating the background.
std::vector<std::array<float, 16>> DistancesToColours(const TWorkPicture& work, const TWorkPalette& palette)
{
    std::vector<std::array<float, 16>> distances(work.target.size());
    for (std::size_t i = 0; i < work.target.size(); ++i)
        for (std::uint8_t c = 0; c < 16; ++c)
            distances[i][c] = !work.outside.empty() && work.outside[i] ? 0.0f : SquaredLength(work.target[i] - palette[c]);
    return distances;
}

// The background that leaves the whole picture the least error, estimated without dithering:
// every cell takes the best three of its likely colours beside it, each pixel the nearest of the four.
std::uint8_t ChooseBackground(const TWorkPicture& work, const TWorkPalette& palette, const TCellGrid& grid)
{
    const auto distances = DistancesToColours(work, palette);
    std::vector<std::vector<std::uint8_t>> likely;
    for (int cy = 0; cy < grid.rows; ++cy)
        for (int cx = 0; cx < grid.columns; ++cx) {
            auto colours = LikelyColours(work, palette, grid.Cell(cx, cy), kAllColours);
            colours.resize(kMulticolourCandidates + 1);
            likely.push_back(std::move(colours));
        }
    std::uint8_t best = 0;
    double bestCost = std::numeric_limits<double>::max();
    for (std::uint8_t background = 0; background < 16; ++background) {
        double cost = 0;
        for (std::size_t cell = 0; cell < likely.size() && cost < bestCost; ++cell) {
            std::vector<std::uint8_t> own;
            for (const std::uint8_t c : likely[cell])
                if (c != background && own.size() < kMulticolourCandidates) own.push_back(c);
            const TBlock block = grid.Cell(static_cast<int>(cell) % grid.columns, static_cast<int>(cell) / grid.columns);
            float cellBest = std::numeric_limits<float>::max();
            for (const TColourSet& set : CandidateSets(own, kMulticolourCandidates, 3, {})) {
                float sum = 0;
                for (int y = block.top; y < block.top + block.height; ++y)
                    for (int x = block.left; x < block.left + block.width; ++x) {
                        const auto& d = distances[static_cast<std::size_t>(y) * work.width + x];
                        float m = d[background];
                        for (int i = 0; i < set.count; ++i) m = std::min(m, d[set.colours[static_cast<std::size_t>(i)]]);
                        sum += m;
                    }
                cellBest = std::min(cellBest, sum);
            }
            cost += cellBest;
        }
        if (cost < bestCost) {
            bestCost = cost;
            best = background;
        }
    }
    return best;
}

TPerceptualResult ConvertMulticolour(const TWorkPicture& work, const TWorkPalette& palette, const TDitherChoice& dither)
{
    TPerceptualResult result;
    result.map.SetSize(work.width * 2, work.height);
    const TCellGrid grid = GridOf(work, kCellSize / 2);
    const std::uint8_t background = ChooseBackground(work, palette, grid);
    result.background = background;
    TDitherer ditherer(work, palette, dither);
    const std::array<std::uint8_t, 1> fixed{background};
    ConvertCells(ditherer, grid, 2, result.map, [&](const TBlock& cell) {
        auto likely = LikelyColours(work, palette, cell, kAllColours);
        std::erase(likely, background);
        const auto sets = CandidateSets(likely, kMulticolourCandidates, 3, fixed);
        float error = 0;
        return BestSet(ditherer, cell, sets, error);
    });
    return result;
}

}  // namespace

TPerceptualResult PerceptualConvert(const TBitmap32& picture, const TPaletteTable& rankPalette, TPerceptualMode mode,
                                    const TDitherChoice& dither)
{
    const TWorkPalette palette = WorkPalette(rankPalette);
    switch (mode) {
    case TPerceptualMode::Hires: return ConvertHires(MakeWorkPicture(picture, 1, false), palette, dither);
    case TPerceptualMode::Multicolour:
        return ConvertMulticolour(MakeWorkPicture(picture, 2, false, true), palette, dither);
    case TPerceptualMode::GoDot: return ConvertFree(MakeWorkPicture(picture, 1, false), palette, dither, kAllColours);
    case TPerceptualMode::Grey: break;
    }
    return ConvertFree(MakeWorkPicture(picture, 1, true), palette, dither, kGreys);
}

}  // namespace velkar
