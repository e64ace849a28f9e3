#include "convert/PerceptualConvert.h"

#include "convert/BlurredRefinement.h"
#include "convert/CellPicture.h"
#include "convert/FliConvert.h"
#include "imaging/ColourScience.h"
#include "imaging/PaletteGamut.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <limits>

namespace velkar {
namespace {

// How far an ordered threshold makes a pixel lighter or darker at full strength (work units): about the
// step between neighbouring C64 lightness levels once a cell has kept only a few of them.
constexpr float kOrderedSpread = 32.0f;

// What the eye weighs in a mode's pictures: each pixel's own difference and each channel's blurred
// one (BlurredRefinement.h), how much of a pixel's lightness error is carried on, and the power of
// the space its patterns are mixed in (TMixingSpace).
struct TEyeWeights {
    TVec3 sharp = kSharpWeights;
    float lightnessCarry = 0.4f;
    TVec3 blurred = kEvenBlur;
    float mixingPower = 1.0f;
};
// GoDot dithers free of cell limits, and mixes finer: it keeps more of the blurred mean.
constexpr TEyeWeights kFreeEye{{0.3f, 0.05f, 0.05f}, 0.5f};
// A grey picture's colours are all lightness: a colour between two greys is seen at once.
constexpr TEyeWeights kGreyEye{{0.05f, 0.3f, 0.3f}, 0.7f};
// A cell's few colours make coarse patterns, whose lightness the eye follows at the scale of the
// blur where their colour has long merged: the blurred lightness difference counts more, and the
// patterns are mixed between the screen's and the distance's way. Most so in multicolour, whose
// double pixels and four colours a cell make the coarsest patterns.
constexpr TEyeWeights kHiresEye{kSharpWeights, 0.4f, {1.5f, 1.0f, 1.0f}, 1.15f};
constexpr TEyeWeights kFliEye{kSharpWeights, 0.4f, {1.5f, 1.0f, 1.0f}, 1.2f};
constexpr TEyeWeights kMulticolourEye{kSharpWeights, 0.4f, {2.0f, 1.0f, 1.0f}, 1.25f};
// How many of a cell's most likely colours its candidate sets are drawn from.
constexpr int kCandidateColours = 6;
constexpr int kMulticolourCandidates = 5;  // besides the background

constexpr std::array<std::uint8_t, 16> kAllColours{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

using TWorkPalette = std::array<TVec3, 16>;

// The space the conversion dithers in: sRGB values (0..1) raised to a power and scaled to 0..100. A
// dithered pattern is seen as the blur of its colours, so the error carried is one of this space;
// the choice of colour measures it in CIELAB's metric at the cell's colour (TBlockMetrics). Close
// up, a screen blurs a pattern's sRGB values (power 1); from further off the eye mixes its light
// (about power 2.2), in which a pattern of a light and a dark colour looks lighter than its sRGB
// mean. A power between the two asks for a mixture that both distances accept, which patterns of
// colours close in lightness give best.
class TMixingSpace {
public:
    explicit TMixingSpace(float power) : m_power(power)
    {
        for (std::size_t c = 0; c < 256; ++c)
            m_bytes[c] = power == 1 ? static_cast<float>(c) * (100.0f / 255.0f)
                                    : Power(static_cast<float>(c) / 255.0f, power) * 100.0f;
        if (power == 1) return;
        for (std::size_t i = 0; i <= kSteps; ++i) {
            const float at = static_cast<float>(i) / kSteps;
            m_raised[i] = Power(at, power) * 100.0f;
            m_lowered[i] = Power(at, 1.0f / power);
        }
    }

    TVec3 FromBytes(std::uint8_t red, std::uint8_t green, std::uint8_t blue) const
    {
        return {m_bytes[red], m_bytes[green], m_bytes[blue]};
    }
    TVec3 FromSrgb(const TVec3& srgb) const { return {FromSrgb(srgb.x), FromSrgb(srgb.y), FromSrgb(srgb.z)}; }
    TVec3 ToSrgb(const TVec3& work) const { return {ToSrgb(work.x), ToSrgb(work.y), ToSrgb(work.z)}; }
    // How much an sRGB channel changes by a work unit, at an sRGB colour: CIELAB's metric by sRGB
    // channels becomes one by work units.
    TVec3 SrgbPerWork(const TVec3& srgb) const
    {
        return {SrgbPerWork(srgb.x), SrgbPerWork(srgb.y), SrgbPerWork(srgb.z)};
    }

private:
    // The powers are read from tables of kSteps steps between 0 and 1, interpolated.
    static constexpr std::size_t kSteps = 1024;
    using TCurve = std::array<float, kSteps + 1>;
    static float Power(float v, float power) { return std::pow(std::max(v, 0.0f), power); }
    static float Read(const TCurve& curve, float v)
    {
        const float scaled = std::clamp(v, 0.0f, 1.0f) * kSteps;
        const std::size_t i = std::min(static_cast<std::size_t>(scaled), kSteps - 1);
        return curve[i] + (curve[i + 1] - curve[i]) * (scaled - static_cast<float>(i));
    }
    float FromSrgb(float s) const { return m_power == 1 ? s * 100.0f : Read(m_raised, s); }
    float ToSrgb(float w) const { return m_power == 1 ? w * 0.01f : Read(m_lowered, w * 0.01f); }
    float SrgbPerWork(float s) const
    {
        // Near black the power's slope vanishes: it is held where the darkest C64 colours lie.
        constexpr float kDarkest = 0.03f;
        return m_power == 1 ? 0.01f : 0.01f / (m_power * std::pow(std::max(s, kDarkest), m_power - 1));
    }

    float m_power;
    std::array<float, 256> m_bytes{};
    TCurve m_raised{};   // sRGB to work units
    TCurve m_lowered{};  // work units / 100 to sRGB
};

TVec3 WorkColour(const TMixingSpace& mixing, TColour32 colour)
{
    return mixing.FromBytes(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

TWorkPalette WorkPalette(const TPaletteTable& rankPalette, const TMixingSpace& mixing)
{
    TWorkPalette colours{};
    for (std::uint8_t c = 0; c < 16; ++c) colours[c] = WorkColour(mixing, ColourOfIndex(rankPalette, c));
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

// Colours in order of preference, each at most once.
struct TColourList {
    std::array<std::uint8_t, 16> colours{};
    int count = 0;
    std::uint8_t operator[](int i) const { return colours[static_cast<std::size_t>(i)]; }
    // The list without the colour, in the same order.
    TColourList Without(std::uint8_t colour) const
    {
        TColourList rest;
        for (int i = 0; i < count; ++i)
            if ((*this)[i] != colour) rest.colours[static_cast<std::size_t>(rest.count++)] = (*this)[i];
        return rest;
    }
};

// The picture at the mode's pixel size in the work space: a double pixel is the mean of its two
// pixels in linear light, as the eye mixes them.
struct TWorkPicture {
    int width = 0;
    int height = 0;
    // Brought into the palette's gamut: what dithering can pay back, and what the refinement
    // compares with (a colour no mixture reaches would only draw noise towards it).
    std::vector<TVec3> target;
    std::vector<std::uint8_t> outside;  // 1: a transparent pixel that only shows the background
    TEyeWeights eye;
    TMixingSpace mixing{1};
    bool Outside(int x, int y) const { return !outside.empty() && outside[static_cast<std::size_t>(y) * width + x]; }
    const TVec3& At(int x, int y) const { return target[static_cast<std::size_t>(y) * width + x]; }
};

// The gamut of the mode's colours, as mixtures of their sRGB values (the work picture's targets are
// brought into it in sRGB).
std::shared_ptr<const TPaletteGamut> GamutOf(const TWorkPalette& palette, const TMixingSpace& mixing,
                                             std::span<const std::uint8_t> colours)
{
    std::vector<TVec3> srgb;
    for (const std::uint8_t c : colours) srgb.push_back(mixing.ToSrgb(palette[c]));
    return SharedPaletteGamut(srgb);
}

// The grey the grey filter makes of a colour, the program's intensity of it.
TVec3 GreyOf(const TMixingSpace& mixing, TColour32 colour)
{
    const auto grey =
        static_cast<std::uint8_t>((61u * RedOf(colour) + 174u * GreenOf(colour) + 21u * BlueOf(colour)) / 256u);
    return mixing.FromBytes(grey, grey, grey);
}

// A double pixel asks for the mean of its two pixels in the work space, as a pattern is mixed throughout.
TWorkPicture MakeWorkPicture(const TBitmap32& picture, int pixelWidth, bool grey, const TPaletteGamut& gamut,
                             const TEyeWeights& eye, const TMixingSpace& mixing, bool transparentOutside)
{
    TWorkPicture work;
    work.eye = eye;
    work.mixing = mixing;
    work.width = WholeCells(picture.Width()) / pixelWidth;
    work.height = WholeCells(picture.Height());
    work.target.resize(static_cast<std::size_t>(work.width) * work.height);
    if (transparentOutside) work.outside.assign(work.target.size(), 0);
    for (int y = 0; y < work.height; ++y) {
        ThrowIfCancelled();
        const TColour32* line = picture.ScanLine(y);
        for (int x = 0; x < work.width; ++x) {
            TVec3 sum;
            bool transparent = true;
            for (int k = 0; k < pixelWidth; ++k) {
                const TColour32 c = line[x * pixelWidth + k];
                transparent = transparent && AlphaOf(c) == 0;
                sum += grey ? GreyOf(mixing, c) : WorkColour(mixing, c);
            }
            const TVec3 mean = sum * (1.0f / static_cast<float>(pixelWidth));
            work.target[static_cast<std::size_t>(y) * work.width + x] =
                mixing.FromSrgb(gamut.Project(mixing.ToSrgb(mean)));
            if (transparentOutside && transparent) work.outside[static_cast<std::size_t>(y) * work.width + x] = 1;
        }
    }
    return work;
}

// The eye's metric in each block of the picture (a cell, or 8 x 8 pixels where the mode has none),
// taken at the block's mean colour: distances there are CIELAB distances of mixed sRGB values.
class TBlockMetrics {
public:
    TBlockMetrics(const TWorkPicture& work, const TWorkPalette& palette, int blockWidth)
        : m_blockWidth(blockWidth), m_columns((work.width + blockWidth - 1) / blockWidth)
    {
        const int rows = (work.height + kCellSize - 1) / kCellSize;
        for (int by = 0; by < rows; ++by)
            for (int bx = 0; bx < m_columns; ++bx) {
                TVec3 sum;
                int count = 0;
                for (int y = by * kCellSize; y < std::min(work.height, (by + 1) * kCellSize); ++y)
                    for (int x = bx * blockWidth; x < std::min(work.width, (bx + 1) * blockWidth); ++x, ++count)
                        sum += work.At(x, y);
                const TVec3 mean = sum * (1.0f / static_cast<float>(std::max(count, 1)));
                const TVec3 srgb = work.mixing.ToSrgb(mean);
                TLabMetric metric = LabMetricAt(srgb);
                const TVec3 perWork = work.mixing.SrgbPerWork(srgb);
                for (TVec3& row : metric.rows) row = Scaled(row, perWork);
                TWorkPalette seen{};
                for (std::size_t c = 0; c < 16; ++c) seen[c] = metric.Apply(palette[c]);
                m_metrics.push_back(metric);
                m_palettes.push_back(seen);
            }
    }

    std::size_t BlockOf(int x, int y) const
    {
        return static_cast<std::size_t>((y / kCellSize) * m_columns + x / m_blockWidth);
    }
    const TLabMetric& Metric(std::size_t block) const { return m_metrics[block]; }
    // The palette in the block's metric space.
    const TWorkPalette& Palette(std::size_t block) const { return m_palettes[block]; }
    std::size_t Blocks() const { return m_palettes.size(); }

private:
    int m_blockWidth;
    int m_columns;
    std::vector<TLabMetric> m_metrics;
    std::vector<TWorkPalette> m_palettes;
};

// The dithering of the whole picture: the error each placed pixel leaves (or the ordered
// threshold) and what it adds to the pixels not yet placed.
class TDitherer {
public:
    TDitherer(const TWorkPicture& work, const TWorkPalette& palette, const TBlockMetrics& metrics,
              const TDitherChoice& choice)
        : m_work(work), m_palette(palette), m_metrics(metrics), m_method(choice.method),
          m_strength(static_cast<float>(std::clamp(choice.strength, 0, 100)) / 100.0f),
          m_ordered(choice.method == TDitherMethod::Bayer4 || choice.method == TDitherMethod::Bayer8),
          m_kernel(DiffusionKernel(choice.method)), m_error(work.target.size())
    {
        m_low = m_high = palette[0];
        for (const TVec3& p : palette) {
            m_low = {std::min(m_low.x, p.x), std::min(m_low.y, p.y), std::min(m_low.z, p.z)};
            m_high = {std::max(m_high.x, p.x), std::max(m_high.y, p.y), std::max(m_high.z, p.z)};
        }
    }

    const TWorkPalette& Palette() const { return m_palette; }
    const TBlockMetrics& Metrics() const { return m_metrics; }
    const TWorkPicture& Work() const { return m_work; }
    bool Diffuses() const { return !m_kernel.empty() && m_strength > 0; }
    std::span<const TDiffusionTap> Kernel() const { return m_kernel; }
    // The taps that stay on the pixel's line (every kernel lists them first).
    std::span<const TDiffusionTap> LineKernel() const
    {
        const auto below = std::find_if(m_kernel.begin(), m_kernel.end(), [](const TDiffusionTap& t) { return t.dy != 0; });
        return m_kernel.first(static_cast<std::size_t>(below - m_kernel.begin()));
    }
    float Strength() const { return m_strength; }
    // The share of a pixel's error carried on, in the metric space (lightness first): the eye sees
    // lightness almost pixel-sharp, so lightness carried far shows as light and dark pixels
    // sprinkled over a calm surface, where colour carried mixes unseen.
    TVec3 CarriedSeen(const TVec3& error) const
    {
        return TVec3{error.x * m_work.eye.lightnessCarry, error.y, error.z} * m_strength;
    }
    // Only full-strength diffusion is refined: the other choices ask for a picture that is not made
    // closer than they make it.
    bool RefinesAfter() const { return Diffuses() && m_strength >= 1.0f; }

    // The colour the pixel asks for: its own, with the error carried to it or the threshold added,
    // held to the palette's range so that an error no colour can pay back does not grow without end.
    TVec3 Adjusted(int x, int y) const
    {
        const std::size_t i = static_cast<std::size_t>(y) * m_work.width + x;
        TVec3 v = m_work.target[i] + m_error[i];
        if (m_ordered) {
            const float shift = OrderedThreshold(m_method, x, y) * kOrderedSpread * m_strength;
            v += TVec3{shift, shift, shift};
        }
        return {std::clamp(v.x, m_low.x, m_high.x), std::clamp(v.y, m_low.y, m_high.y),
                std::clamp(v.z, m_low.z, m_high.z)};
    }

    // The pixel takes the nearest colour of the set; its error goes on in the scan's direction.
    std::uint8_t Place(int x, int y, const TColourSet& set, int direction)
    {
        if (m_work.Outside(x, y)) return set.colours[0];
        const TVec3 value = Adjusted(x, y);
        const std::size_t block = m_metrics.BlockOf(x, y);
        float distance = 0;
        const std::uint8_t colour =
            NearestOf(m_metrics.Metric(block).Apply(value), set, m_metrics.Palette(block), distance);
        if (Diffuses()) Carry(x, y, CarriedWork(value - m_palette[colour], m_metrics.Metric(block)), direction);
        return colour;
    }

private:
    // CarriedSeen for an error in work units: its lightness (by the metric) is held back along the
    // grey axis, which changes lightness alone, near enough.
    TVec3 CarriedWork(const TVec3& error, const TLabMetric& metric) const
    {
        const TVec3& lightness = metric.rows[0];
        const float perGrey = lightness.x + lightness.y + lightness.z;
        const float heldBack = perGrey > 0 ? (1 - m_work.eye.lightnessCarry) * Dot(lightness, error) / perGrey : 0.0f;
        return (error - TVec3{heldBack, heldBack, heldBack}) * m_strength;
    }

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
    const TBlockMetrics& m_metrics;
    TDitherMethod m_method;
    float m_strength;
    bool m_ordered;  // a threshold is added to every pixel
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

// A block's pixels as they stand before its trials: in its metric space (which is linear, so the
// trials dither there throughout), with the error already carried into them.
struct TBlockValues {
    std::array<TVec3, 64> values;
    std::array<bool, 64> outside;
};

TBlockValues ValuesOf(const TDitherer& ditherer, const TBlock& block, const TLabMetric& metric)
{
    TBlockValues values;
    for (int y = 0; y < block.height; ++y)
        for (int x = 0; x < block.width; ++x) {
            const auto i = static_cast<std::size_t>(y * block.width + x);
            values.values[i] = metric.Apply(ditherer.Adjusted(block.left + x, block.top + y));
            values.outside[i] = ditherer.Work().Outside(block.left + x, block.top + y);
        }
    return values;
}

// The error the block is left with when dithered on its own with the set; gives up once it passes
// `limit` (the best set's so far).
float TrialError(const TDitherer& ditherer, const TBlock& block, const TBlockValues& start, const TWorkPalette& palette,
                 const TColourSet& set, float limit)
{
    std::array<TVec3, 64> local;
    std::copy_n(start.values.begin(), block.width * block.height, local.begin());
    const bool diffuses = ditherer.Diffuses();
    float total = 0;
    for (int y = 0; y < block.height; ++y) {
        for (int x = 0; x < block.width; ++x) {
            const auto i = static_cast<std::size_t>(y * block.width + x);
            if (start.outside[i]) continue;
            const TVec3& value = local[i];
            float distance = 0;
            const std::uint8_t colour = NearestOf(value, set, palette, distance);
            total += distance;
            if (!diffuses) continue;
            const TVec3 error = ditherer.CarriedSeen(value - palette[colour]);
            for (const TDiffusionTap& tap : ditherer.Kernel()) {
                const int tx = x + tap.dx, ty = y + tap.dy;
                if (tx < 0 || tx >= block.width || ty >= block.height) continue;
                local[static_cast<std::size_t>(ty * block.width + tx)] += error * tap.weight;
            }
        }
        if (total >= limit) break;
    }
    return total;
}

// The block's colours by how likely they are to be needed: first the colours some pixel has as
// its nearest (most such pixels first), then those that are second nearest, for dithering
// between. A block already made of palette colours thus always finds its own colours first.
TColourList LikelyColours(const TWorkPicture& work, const TBlockMetrics& metrics, const TBlock& block,
                          std::span<const std::uint8_t> allowed)
{
    const std::size_t metricBlock = metrics.BlockOf(block.left, block.top);
    const TLabMetric& metric = metrics.Metric(metricBlock);
    const TWorkPalette& palette = metrics.Palette(metricBlock);
    std::array<int, 16> score{};
    for (int y = block.top; y < block.top + block.height; ++y)
        for (int x = block.left; x < block.left + block.width; ++x) {
            if (work.Outside(x, y)) continue;
            std::uint8_t first = allowed[0], second = allowed[0];
            float d1 = std::numeric_limits<float>::max(), d2 = d1;
            const TVec3 seen = metric.Apply(work.At(x, y));
            for (const std::uint8_t c : allowed) {
                const float d = SquaredLength(seen - palette[c]);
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
    // Sorted by score, keeping the allowed order among equal scores.
    TColourList order;
    for (const std::uint8_t c : allowed) {
        int i = order.count++;
        for (; i > 0 && score[order[i - 1]] < score[c]; --i)
            order.colours[static_cast<std::size_t>(i)] = order[i - 1];
        order.colours[static_cast<std::size_t>(i)] = c;
    }
    return order;
}

// The block's colours as the preview uses them (most pixels first), then the other likely ones in
// their order. The preview is the picture dithered free of cell limits, one value per work pixel:
// the colours it mixes are those the eye is best served by, so they lead the candidates.
TColourList PreviewFirst(const TByteMap& preview, const TBlock& block, const TColourList& likely)
{
    std::array<int, 16> count{};
    for (int y = block.top; y < block.top + block.height; ++y)
        for (int x = block.left; x < block.left + block.width; ++x) ++count[preview.Value(x, y) & 15];
    TColourList order;
    for (int i = 0; i < likely.count; ++i) {
        const std::uint8_t c = likely[i];
        if (count[c] == 0) continue;
        int at = order.count++;
        for (; at > 0 && count[order[at - 1]] < count[c]; --at) order.colours[static_cast<std::size_t>(at)] = order[at - 1];
        order.colours[static_cast<std::size_t>(at)] = c;
    }
    for (int i = 0; i < likely.count; ++i)
        if (count[likely[i]] == 0) order.colours[static_cast<std::size_t>(order.count++)] = likely[i];
    return order;
}

constexpr int Combinations(int n, int k) { return k == 0 ? 1 : Combinations(n - 1, k - 1) * n / k; }

constexpr int kMostCandidateSets = 20;
static_assert(Combinations(kCandidateColours, 2) <= kMostCandidateSets);
static_assert(Combinations(kMulticolourCandidates, 3) <= kMostCandidateSets);

struct TCandidateSets {
    std::array<TColourSet, kMostCandidateSets> sets{};
    int count = 0;
    const TColourSet* begin() const { return sets.data(); }
    const TColourSet* end() const { return sets.data() + count; }
    const TColourSet& front() const { return sets.front(); }
};

// Every set of `size` colours drawn from the first `from` of the list, each with the fixed colours.
TCandidateSets CandidateSets(const TColourList& likely, int from, int size, std::span<const std::uint8_t> fixed)
{
    const int n = std::min(from, likely.count);
    TCandidateSets sets;
    std::array<int, 3> pick{};
    const auto emit = [&](int chosen) {
        TColourSet& set = sets.sets[static_cast<std::size_t>(sets.count++)];
        for (const std::uint8_t f : fixed) set.Add(f);
        for (int i = 0; i < chosen; ++i) set.Add(likely[pick[static_cast<std::size_t>(i)]]);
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

// The errors the other sets leave on the block, each dithered on its own as TrialError does, all
// side by side pixel by pixel: their dithering chains are independent, so the processor overlaps
// them. A set is given up once its error reaches `limit`, and its error is left there.
std::array<float, kMostCandidateSets> TrialErrorsBeside(const TDitherer& ditherer, const TBlock& block,
                                                       const TBlockValues& start, const TWorkPalette& palette,
                                                       std::span<const TColourSet> sets, float limit)
{
    const auto size = static_cast<std::size_t>(block.width * block.height);
    std::array<std::array<TVec3, 64>, kMostCandidateSets> local;
    std::array<float, kMostCandidateSets> totals{};
    std::array<std::size_t, kMostCandidateSets> active{};
    std::size_t activeCount = 0;
    for (std::size_t s = 0; s < sets.size(); ++s) {
        std::copy_n(start.values.begin(), size, local[s].begin());
        active[activeCount++] = s;
    }
    const bool diffuses = ditherer.Diffuses();
    std::array<std::pair<std::size_t, float>, 8> taps{};  // the pixel's neighbours inside the block
    for (int y = 0; y < block.height && activeCount > 0; ++y) {
        for (int x = 0; x < block.width; ++x) {
            const auto i = static_cast<std::size_t>(y * block.width + x);
            if (start.outside[i]) continue;
            std::size_t tapCount = 0;
            for (const TDiffusionTap& tap : ditherer.Kernel()) {
                const int tx = x + tap.dx, ty = y + tap.dy;
                if (tx >= 0 && tx < block.width && ty < block.height)
                    taps[tapCount++] = {static_cast<std::size_t>(ty * block.width + tx), tap.weight};
            }
            for (std::size_t a = 0; a < activeCount; ++a) {
                const std::size_t s = active[a];
                const TVec3& value = local[s][i];
                float distance = 0;
                const std::uint8_t colour = NearestOf(value, sets[s], palette, distance);
                totals[s] += distance;
                if (!diffuses) continue;
                const TVec3 error = ditherer.CarriedSeen(value - palette[colour]);
                for (std::size_t t = 0; t < tapCount; ++t) local[s][taps[t].first] += error * taps[t].second;
            }
        }
        activeCount = static_cast<std::size_t>(std::remove_if(active.begin(), active.begin() + activeCount,
                                                              [&](std::size_t s) { return totals[s] >= limit; }) -
                                                active.begin());
    }
    return totals;
}

bool SameColours(const TColourSet& a, const TColourSet& b)
{
    const auto holds = [](const TColourSet& set, std::uint8_t c) {
        return std::find(set.colours.begin(), set.colours.begin() + set.count, c) != set.colours.begin() + set.count;
    };
    return a.count == b.count && std::all_of(a.colours.begin(), a.colours.begin() + a.count,
                                             [&](std::uint8_t c) { return holds(b, c); });
}

// A cell whose colours differ from its neighbour's shows a seam where their dither patterns meet,
// an edge the picture does not have: a set a neighbouring cell has chosen is kept where its error
// is at most this much (a fraction) above the best set's.
constexpr float kNeighbourPreference = 0.1f;

// The candidate sets with the sets of the neighbouring cells added where they are not among them.
TCandidateSets WithNeighbourSets(TCandidateSets sets, std::span<const TColourSet> neighbours)
{
    for (const TColourSet& neighbour : neighbours) {
        const bool among =
            std::any_of(sets.begin(), sets.end(), [&](const TColourSet& set) { return SameColours(set, neighbour); });
        if (!among && sets.count < kMostCandidateSets) sets.sets[static_cast<std::size_t>(sets.count++)] = neighbour;
    }
    return sets;
}

// The set that leaves the block the least error, the first of equals, a set of the neighbours'
// counting its error kNeighbourPreference less. The first set's error bounds the others'.
TColourSet BestSet(const TDitherer& ditherer, const TBlock& block, const TCandidateSets& sets,
                   std::span<const TColourSet> neighbours = {})
{
    const auto weighed = [&](const TColourSet& set, float error) {
        const bool ofNeighbour =
            std::any_of(neighbours.begin(), neighbours.end(), [&](const TColourSet& n) { return SameColours(set, n); });
        return ofNeighbour ? error * (1 - kNeighbourPreference) : error;
    };
    const std::size_t metricBlock = ditherer.Metrics().BlockOf(block.left, block.top);
    const TBlockValues start = ValuesOf(ditherer, block, ditherer.Metrics().Metric(metricBlock));
    const TWorkPalette& palette = ditherer.Metrics().Palette(metricBlock);
    float error = weighed(sets.front(), TrialError(ditherer, block, start, palette, sets.front(),
                                                   std::numeric_limits<float>::max()));
    // A set is given up once its own error passes the least any set could still win with.
    const float limit = neighbours.empty() ? error : error / (1 - kNeighbourPreference);
    const std::span<const TColourSet> others(sets.begin() + 1, sets.end());
    const auto errors = TrialErrorsBeside(ditherer, block, start, palette, others, limit);
    std::size_t best = 0;
    for (std::size_t s = 0; s < others.size(); ++s) {
        const float weighedError = weighed(others[s], errors[s]);
        if (weighedError < error) {
            error = weighedError;
            best = s + 1;
        }
    }
    return *(sets.begin() + best);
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

// --- the refinement after full-strength diffusion ---

// The passes each mode refines in: the first ones bring most of what more would (the later ones
// change ever fewer pixels), as many as fit the time a conversion may take beside the mode's own
// choice of colours; GoDot and grey, which choose no cell colours, until further passes change
// next to nothing, the last ones with pairs of neighbours changing together.
constexpr int kFreeRefinements = 4;
constexpr int kFreePairRefinements = 2;
constexpr int kFliRefinements = 3;
constexpr int kHiresRefinements = 2;
constexpr int kMulticolourRefinements = 6;

TRefinementPicture RefinementPicture(const TWorkPicture& work, int pixelWidth)
{
    return {work.width, work.height, pixelWidth, work.target, work.outside, work.eye.sharp, work.eye.blurred};
}

// Every pixel may take every colour, seen in its block's metric.
class TFreeChoices {
public:
    struct TAllColours {
        std::array<std::uint8_t, 16> colours = kAllColours;
        int count = 16;
    };
    explicit TFreeChoices(const TBlockMetrics& metrics) : m_metrics(metrics) {}
    const TAllColours& ColoursOf(int, int) const { return m_all; }
    const TLabMetric& Metric(int x, int y) const { return m_metrics.Metric(m_metrics.BlockOf(x, y)); }
    std::span<const TVec3> Seen(int x, int y) const { return m_metrics.Palette(m_metrics.BlockOf(x, y)); }

private:
    const TBlockMetrics& m_metrics;
    TAllColours m_all;
};

// --- modes without cell limits ---

TPerceptualResult ConvertFree(const TWorkPicture& work, const TWorkPalette& palette, const TDitherChoice& dither,
                              std::span<const std::uint8_t> colours, int refinements = kFreeRefinements)
{
    TPerceptualResult result;
    result.map.SetSize(work.width, work.height);
    const TBlockMetrics metrics(work, palette, kCellSize);
    TDitherer ditherer(work, palette, metrics, dither);
    // Every pixel chooses among all the colours: the set of four is searched in groups.
    std::vector<TColourSet> groups;
    for (std::size_t i = 0; i < colours.size(); i += 4) {
        TColourSet set;
        for (std::size_t j = i; j < std::min(colours.size(), i + 4); ++j) set.Add(colours[j]);
        groups.push_back(set);
    }
    const int width = work.width;
    for (int y = 0; y < work.height; ++y) {
        ReportChoiceRows(y, work.height);
        const bool forward = y % 2 == 0;
        for (int i = 0; i < width; ++i) {
            const int x = forward ? i : width - 1 - i;
            // The nearest of all: the best of each group, then the best of those.
            const std::size_t block = metrics.BlockOf(x, y);
            const TVec3 value = metrics.Metric(block).Apply(ditherer.Adjusted(x, y));
            TColourSet finalists;
            for (const TColourSet& group : groups) {
                float d = 0;
                finalists.Add(NearestOf(value, group, metrics.Palette(block), d));
            }
            result.map.SetValue(x, y, ditherer.Place(x, y, finalists, forward ? 1 : -1));
        }
    }
    if (ditherer.RefinesAfter() && refinements > 0) {
        const TFreeChoices choices(metrics);
        RefineBlurred(RefinementPicture(work, 1), choices, result.map, refinements);
        RefineBlurred(RefinementPicture(work, 1), choices, result.map, kFreePairRefinements, true);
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

// The colours every line of every FLI cell may take, lines top to bottom, cells left to right.
struct TLineSets {
    TCellGrid grid;
    std::vector<TColourSet> sets;
    explicit TLineSets(const TCellGrid& cells)
        : grid(cells), sets(static_cast<std::size_t>(cells.columns) * cells.rows * cells.cellHeight)
    {
    }
    TColourSet& At(int x, int y) { return sets[static_cast<std::size_t>(y) * grid.columns + x / grid.cellWidth]; }
    const TColourSet& At(int x, int y) const
    {
        return sets[static_cast<std::size_t>(y) * grid.columns + x / grid.cellWidth];
    }
};

// Every pixel may take the colours of its line of its cell, seen in its block's metric.
class TCellChoices {
public:
    TCellChoices(const TBlockMetrics& metrics, const TLineSets& lines) : m_metrics(metrics), m_lines(lines) {}
    const TColourSet& ColoursOf(int x, int y) const { return m_lines.At(x, y); }
    const TLabMetric& Metric(int x, int y) const { return m_metrics.Metric(m_metrics.BlockOf(x, y)); }
    std::span<const TVec3> Seen(int x, int y) const { return m_metrics.Palette(m_metrics.BlockOf(x, y)); }

private:
    const TBlockMetrics& m_metrics;
    const TLineSets& m_lines;
};

// The colours every cell of a hires or multicolour picture chose.
// At most two sets: of the cell on the left and the one above.
struct TNeighbourSets {
    std::array<TColourSet, 2> sets{};
    std::size_t count = 0;
    void push_back(const TColourSet& set) { sets[count++] = set; }
    operator std::span<const TColourSet>() const { return {sets.data(), count}; }
};

struct TCellSets {
    TCellGrid grid;
    std::vector<TColourSet> sets;  // cells left to right, cell rows top to bottom
    explicit TCellSets(const TCellGrid& cells) : grid(cells), sets(static_cast<std::size_t>(cells.columns) * cells.rows) {}
    TColourSet& Of(const TBlock& cell)
    {
        return sets[static_cast<std::size_t>(cell.top / grid.cellHeight) * grid.columns + cell.left / grid.cellWidth];
    }
    // The sets of the cells left of and above the cell, those already chosen in a scan of the rows.
    TNeighbourSets NeighboursOf(const TBlock& cell) const
    {
        TNeighbourSets neighbours;
        if (cell.left > 0) neighbours.push_back(At(cell.left - 1, cell.top));
        if (cell.top > 0) neighbours.push_back(At(cell.left, cell.top - 1));
        return neighbours;
    }
    const TColourSet& At(int x, int y) const
    {
        return sets[static_cast<std::size_t>(y / grid.cellHeight) * grid.columns + x / grid.cellWidth];
    }
};

// Every pixel may take the colours of its cell, seen in its block's metric; the refinement is
// given each pixel's set to choose among.
class TCellSetChoices {
public:
    TCellSetChoices(const TBlockMetrics& metrics, const TCellSets& cells) : m_metrics(metrics), m_cells(cells) {}
    const TColourSet& ColoursOf(int x, int y) const { return m_cells.At(x, y); }
    const TLabMetric& Metric(int x, int y) const { return m_metrics.Metric(m_metrics.BlockOf(x, y)); }
    std::span<const TVec3> Seen(int x, int y) const { return m_metrics.Palette(m_metrics.BlockOf(x, y)); }

private:
    const TBlockMetrics& m_metrics;
    const TCellSets& m_cells;
};

// Each cell row: every cell chooses its set by trial (with the error carried from the rows above),
// then the whole row of cells is dithered with them, the error running across the cell borders.
template <class TChooseSet>
void ConvertCells(TDitherer& ditherer, const TCellGrid& grid, int pixelWidth, TByteMap& map, TChooseSet choose)
{
    std::vector<TColourSet> rowSets(static_cast<std::size_t>(grid.columns));
    for (int cy = 0; cy < grid.rows; ++cy) {
        ReportChoiceRows(cy, grid.rows);
        for (int cx = 0; cx < grid.columns; ++cx) rowSets[static_cast<std::size_t>(cx)] = choose(grid.Cell(cx, cy));
        DitherRows(ditherer, cy * grid.cellHeight, grid.cellHeight, pixelWidth, map,
                   [&](int x, int) -> const TColourSet& { return rowSets[static_cast<std::size_t>(x / grid.cellWidth)]; });
    }
}

TPerceptualResult ConvertHires(const TWorkPicture& work, const TWorkPalette& palette, const TDitherChoice& dither)
{
    TPerceptualResult result;
    result.map.SetSize(work.width, work.height);
    const TBlockMetrics metrics(work, palette, kCellSize);
    TDitherer ditherer(work, palette, metrics, dither);
    const TByteMap preview = ConvertFree(work, palette, dither, kAllColours, 0).map;
    TCellSets chosen(GridOf(work, kCellSize));
    ConvertCells(ditherer, chosen.grid, 1, result.map, [&](const TBlock& cell) {
        const TColourList likely = PreviewFirst(preview, cell, LikelyColours(work, metrics, cell, kAllColours));
        const auto neighbours = chosen.NeighboursOf(cell);
        const auto sets = WithNeighbourSets(CandidateSets(likely, kCandidateColours, 2, {}), neighbours);
        return chosen.Of(cell) = BestSet(ditherer, cell, sets, neighbours);
    });
    if (ditherer.RefinesAfter())
        RefineBlurred(RefinementPicture(work, 1), TCellSetChoices(metrics, chosen), result.map, kHiresRefinements);
    return result;
}

// How far a multicolour picture is from the work picture as the eye sees both: the squared
// difference of both blurred by a small binomial kernel, and each double pixel's own squared
// difference weighed by the sharp weights (for its two screen pixels), taken in the block's
// metric and summed.
double SeenError(const TWorkPicture& work, const TBlockMetrics& metrics, const std::vector<std::uint8_t>& map,
                 const TWorkPalette& palette)
{
    const int w = work.width, h = work.height;
    std::vector<TVec3> difference(work.target.size());
    for (std::size_t i = 0; i < difference.size(); ++i) difference[i] = palette[map[i]] - work.target[i];
    // The blur is linear: blurring the difference is the difference of the blurs.
    const auto blurred = [&](const std::vector<TVec3>& from, int dx, int dy) {
        std::vector<TVec3> to(from.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const auto at = [&](int ax, int ay) -> const TVec3& {
                    return from[static_cast<std::size_t>(std::clamp(ay, 0, h - 1)) * w + std::clamp(ax, 0, w - 1)];
                };
                to[static_cast<std::size_t>(y) * w + x] =
                    (at(x - dx, y - dy) + at(x, y) * 2.0f + at(x + dx, y + dy)) * 0.25f;
            }
        return to;
    };
    const std::vector<TVec3> seen = blurred(blurred(difference, 1, 0), 0, 1);
    double total = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const TLabMetric& metric = metrics.Metric(metrics.BlockOf(x, y));
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            total += metric.Squared(seen[i]) + 2 * WeighedSquare(metric.Apply(difference[i]), work.eye.sharp);
        }
    return total;
}

// What the conversions of a picture with every background share: the metrics, the cells and each
// cell's likely colours, led by those the picture dithered free of cell limits uses.
struct TMulticolourCells {
    const TWorkPicture& work;
    TBlockMetrics metrics;
    TCellGrid grid;
    std::vector<TColourList> likely;  // cell rows top to bottom

    TMulticolourCells(const TWorkPicture& picture, const TWorkPalette& palette, const TDitherChoice& dither)
        : work(picture), metrics(picture, palette, kCellSize / 2), grid(GridOf(picture, kCellSize / 2))
    {
        const TByteMap preview = ConvertFree(picture, palette, dither, kAllColours, 0).map;
        for (int cy = 0; cy < grid.rows; ++cy)
            for (int cx = 0; cx < grid.columns; ++cx) {
                const TBlock cell = grid.Cell(cx, cy);
                likely.push_back(PreviewFirst(preview, cell, LikelyColours(work, metrics, cell, kAllColours)));
            }
    }

    const TColourList& LikelyOf(const TBlock& cell) const
    {
        return likely[static_cast<std::size_t>(cell.top / grid.cellHeight * grid.columns + cell.left / grid.cellWidth)];
    }
};

// A multicolour conversion with one background, and what its refinement needs.
struct TMulticolourConversion {
    TPerceptualResult result;
    TCellSets chosen;
    bool refines = false;  // after full-strength diffusion
};

TMulticolourConversion ConvertMulticolourWith(const TMulticolourCells& cells, const TWorkPalette& palette,
                                              const TDitherChoice& dither, std::uint8_t background)
{
    TMulticolourConversion conversion{{}, TCellSets(cells.grid)};
    TPerceptualResult& result = conversion.result;
    result.map.SetSize(cells.work.width * 2, cells.work.height);
    result.background = background;
    TDitherer ditherer(cells.work, palette, cells.metrics, dither);
    const std::array<std::uint8_t, 1> fixed{background};
    ConvertCells(ditherer, cells.grid, 2, result.map, [&](const TBlock& cell) {
        const auto neighbours = conversion.chosen.NeighboursOf(cell);
        const TCandidateSets sets = WithNeighbourSets(
            CandidateSets(cells.LikelyOf(cell).Without(background), kMulticolourCandidates, 3, fixed), neighbours);
        return conversion.chosen.Of(cell) = BestSet(ditherer, cell, sets, neighbours);
    });
    conversion.refines = ditherer.RefinesAfter();
    return conversion;
}

// The work picture's pixels in a multicolour map: every other column.
std::vector<std::uint8_t> DoublePixels(const TByteMap& map)
{
    std::vector<std::uint8_t> pixels;
    pixels.reserve(static_cast<std::size_t>(map.Width() / 2) * map.Height());
    for (int y = 0; y < map.Height(); ++y)
        for (int x = 0; x < map.Width(); x += 2) pixels.push_back(map.Value(x, y));
    return pixels;
}

// A sample of the picture's cells for trying backgrounds on: every `columns`th cell of every
// `rows`th cell row, put together as a smaller picture.
TWorkPicture SampledCells(const TWorkPicture& work, const TCellGrid& grid, int columns, int rows)
{
    TWorkPicture sample;
    const int sampledColumns = (grid.columns + columns - 1) / columns, sampledRows = (grid.rows + rows - 1) / rows;
    sample.eye = work.eye;
    sample.mixing = work.mixing;
    sample.width = sampledColumns * grid.cellWidth;
    sample.height = sampledRows * grid.cellHeight;
    sample.target.resize(static_cast<std::size_t>(sample.width) * sample.height);
    if (!work.outside.empty()) sample.outside.resize(sample.target.size());
    for (int y = 0; y < sample.height; ++y)
        for (int x = 0; x < sample.width; ++x) {
            const int fromX = (x / grid.cellWidth) * columns * grid.cellWidth + x % grid.cellWidth;
            const int fromY = (y / grid.cellHeight) * rows * grid.cellHeight + y % grid.cellHeight;
            const std::size_t to = static_cast<std::size_t>(y) * sample.width + x;
            sample.target[to] = work.At(fromX, fromY);
            if (!work.outside.empty()) sample.outside[to] = work.Outside(fromX, fromY) ? 1 : 0;
        }
    return sample;
}

// The background matters to every cell: each is tried on a sample of the cells (every fourth cell
// of every fourth cell row), and the one the eye sees closest there is kept. (Trying the best few
// on the whole picture as well, or a sample twice as dense, seldom changes the choice, and the
// time is better spent refining.)
std::uint8_t BestBackground(const TWorkPicture& work, const TWorkPalette& palette, const TCellGrid& grid,
                            const TDitherChoice& dither)
{
    const TWorkPicture sample = SampledCells(work, grid, 4, 4);
    const TMulticolourCells cells(sample, palette, dither);
    std::uint8_t best = 0;
    double bestError = std::numeric_limits<double>::max();
    for (std::uint8_t background = 0; background < 16; ++background) {
        const TPerceptualResult result = ConvertMulticolourWith(cells, palette, dither, background).result;
        const double error = SeenError(sample, cells.metrics, DoublePixels(result.map), palette);
        if (error < bestError) {
            bestError = error;
            best = background;
        }
    }
    return best;
}

TPerceptualResult ConvertMulticolour(const TWorkPicture& work, const TWorkPalette& palette, const TDitherChoice& dither)
{
    const TMulticolourCells cells(work, palette, dither);
    TMulticolourConversion conversion =
        ConvertMulticolourWith(cells, palette, dither, BestBackground(work, palette, cells.grid, dither));
    if (conversion.refines)
        RefineBlurred(RefinementPicture(work, 2), TCellSetChoices(cells.metrics, conversion.chosen), conversion.result.map,
                      kMulticolourRefinements);
    return std::move(conversion.result);
}

// --- multicolour FLI ---

// How many of a cell's likely colours are tried as its colour RAM, and how many of a line's as the
// line's two screen colours.
constexpr int kColourRamCandidates = 5;
constexpr int kFliLineCandidates = 4;

struct TFliCellChoice {
    std::uint8_t colourRam = 0;
    std::array<TColourSet, kCellSize> lines{};  // black, the colour RAM and the line's two colours
    std::array<TColourList, kCellSize> likely{};  // each line's likely colours besides black
    float error = std::numeric_limits<float>::max();
};

// The best colours for one line of an FLI cell: black, the colour RAM and a pair of the line's
// most likely other colours. Every pair is tried with the line dithered on its own (the error
// carried along the line only), all pairs together: the colour a pixel asks for depends only on
// the colours chosen before it on the line, so the pairs that have chosen alike so far share it and
// measure its distances once. A pair whose error passes the least one found is given up.
class TLinePairSearch {
public:
    TLinePairSearch(const TDitherer& ditherer, const TWorkPalette& palette, std::span<const bool> outside, int width,
                    const TColourList& likely, std::uint8_t colourRam)
        : m_ditherer(ditherer), m_taps(ditherer.LineKernel()), m_diffuses(ditherer.Diffuses()),
          m_outside(outside), m_width(width)
    {
        m_colours[0] = kFliBackground;
        m_colours[1] = colourRam;
        const TColourList others = likely.Without(colourRam);
        m_count = 2 + std::min(kFliLineCandidates, others.count);
        for (int i = 2; i < m_count; ++i) m_colours[static_cast<std::size_t>(i)] = others[i - 2];
        for (int i = 0; i < m_count; ++i) m_seen[static_cast<std::size_t>(i)] = palette[m_colours[static_cast<std::size_t>(i)]];
        for (int i = 2; i < m_count; ++i)
            for (int j = i + 1; j < m_count; ++j) m_pairs[static_cast<std::size_t>(m_pairCount++)] = {i, j};
        m_errors.fill(std::numeric_limits<float>::max());
    }

    // The first of the pairs with the least error, as the line's colours, and that error.
    TColourSet Best(std::span<const TVec3> line, float& error)
    {
        TLine values{};
        std::copy(line.begin(), line.end(), values.begin());
        TGroup all;
        for (int p = 0; p < m_pairCount; ++p) all.members[static_cast<std::size_t>(all.count++)] = static_cast<std::uint8_t>(p);
        Search(0, values, 0, all);
        const auto best = std::min_element(m_errors.begin(), m_errors.begin() + m_pairCount);
        error = *best;
        TColourSet set;
        set.Add(m_colours[0]);
        set.Add(m_colours[1]);
        if (m_pairCount > 0) {
            const TPair& pair = m_pairs[static_cast<std::size_t>(best - m_errors.begin())];
            set.Add(m_colours[static_cast<std::size_t>(pair.first)]);
            set.Add(m_colours[static_cast<std::size_t>(pair.second)]);
        }
        return set;
    }

private:
    static constexpr int kMostColours = 2 + kFliLineCandidates;
    static constexpr int kMostPairs = Combinations(kFliLineCandidates, 2);
    using TLine = std::array<TVec3, kCellSize>;
    struct TPair {
        int first, second;
    };
    struct TGroup {
        std::array<std::uint8_t, kMostPairs> members{};
        int count = 0;
    };

    void Search(int x, const TLine& values, float total, const TGroup& group)
    {
        if (x == m_width) {
            for (int i = 0; i < group.count; ++i) m_errors[group.members[static_cast<std::size_t>(i)]] = total;
            m_least = std::min(m_least, total);
            return;
        }
        if (m_outside[static_cast<std::size_t>(x)]) return Search(x + 1, values, total, group);
        std::array<float, kMostColours> distance{};
        for (int i = 0; i < m_count; ++i) {
            const TVec3 d = values[static_cast<std::size_t>(x)] - m_seen[static_cast<std::size_t>(i)];
            distance[static_cast<std::size_t>(i)] = d.x * d.x + d.y * d.y + d.z * d.z;
        }
        // Each pair's choice among black, the colour RAM and its two (the first of equals), then
        // the pairs split by it, in their order.
        std::array<int, kMostPairs> chosen{};
        for (int i = 0; i < group.count; ++i) {
            const TPair& pair = m_pairs[group.members[static_cast<std::size_t>(i)]];
            int nearest = 0;
            for (const int slot : {1, pair.first, pair.second})
                if (distance[static_cast<std::size_t>(slot)] < distance[static_cast<std::size_t>(nearest)]) nearest = slot;
            chosen[static_cast<std::size_t>(i)] = nearest;
        }
        unsigned followed = 0;
        for (int i = 0; i < group.count; ++i) {
            const int slot = chosen[static_cast<std::size_t>(i)];
            if (followed & (1u << slot)) continue;
            followed |= 1u << slot;
            const float next = total + distance[static_cast<std::size_t>(slot)];
            if (next > m_least) continue;
            TGroup alike;
            for (int j = i; j < group.count; ++j)
                if (chosen[static_cast<std::size_t>(j)] == slot)
                    alike.members[static_cast<std::size_t>(alike.count++)] = group.members[static_cast<std::size_t>(j)];
            Search(x + 1, Carried(values, x, slot), next, alike);
        }
    }

    // The line's values after pixel x took the colour in the slot.
    TLine Carried(const TLine& values, int x, int slot) const
    {
        TLine after = values;
        if (!m_diffuses) return after;
        const TVec3 error = m_ditherer.CarriedSeen(values[static_cast<std::size_t>(x)] - m_seen[static_cast<std::size_t>(slot)]);
        for (const TDiffusionTap& tap : m_taps)
            if (x + tap.dx < m_width) after[static_cast<std::size_t>(x + tap.dx)] += error * tap.weight;
        return after;
    }

    const TDitherer& m_ditherer;
    std::span<const TDiffusionTap> m_taps;
    bool m_diffuses;
    std::span<const bool> m_outside;
    int m_width;
    std::array<std::uint8_t, kMostColours> m_colours{};
    std::array<TVec3, kMostColours> m_seen{};
    int m_count = 0;
    std::array<TPair, kMostPairs> m_pairs{};
    int m_pairCount = 0;
    std::array<float, kMostPairs> m_errors{};
    float m_least = std::numeric_limits<float>::max();
};

// One line of a block's values dithered with the set, the error going on along the line and into
// the lines below; `rows` and `outside` start at the line.
void DitherBlockLine(const TDitherer& ditherer, std::span<TVec3> rows, std::span<const bool> outside, int width,
                     const TWorkPalette& palette, const TColourSet& set)
{
    for (int x = 0; x < width; ++x) {
        if (outside[static_cast<std::size_t>(x)] || !ditherer.Diffuses()) continue;
        const TVec3& value = rows[static_cast<std::size_t>(x)];
        float distance = 0;
        const TVec3 error = ditherer.CarriedSeen(value - palette[NearestOf(value, set, palette, distance)]);
        for (const TDiffusionTap& tap : ditherer.Kernel()) {
            const int tx = x + tap.dx;
            const auto i = static_cast<std::size_t>(tap.dy * width + tx);
            if (tx < 0 || tx >= width || i >= rows.size()) continue;
            rows[i] += error * tap.weight;
        }
    }
}

// The line's best colours; then the line is dithered with them in the cell's values, the error
// going on into the lines below.
TColourSet BestLineSet(const TDitherer& ditherer, const TBlock& cell, TBlockValues& values, int line,
                       const TWorkPalette& palette, const TColourList& likely, std::uint8_t colourRam, float& error)
{
    const auto width = static_cast<std::size_t>(cell.width), start = static_cast<std::size_t>(line) * width;
    const std::span<TVec3> rows = std::span(values.values).subspan(start, static_cast<std::size_t>(cell.height) * width - start);
    const std::span<const bool> outside = std::span(values.outside).subspan(start);
    TLinePairSearch search(ditherer, palette, outside, cell.width, likely, colourRam);
    const TColourSet best = search.Best(rows.first(width), error);
    DitherBlockLine(ditherer, rows, outside, cell.width, palette, best);
    return best;
}

// The cell's colour RAM and line colours: each likely colour is tried as the colour RAM, the lines
// taking their best pairs top to bottom with the error carried between them, and the colour RAM
// that leaves the least error is kept. The likely colours are those the preview (the picture
// dithered without cell limits) uses first.
TFliCellChoice ChooseFliCell(const TDitherer& ditherer, const TByteMap& preview, const TBlock& cell)
{
    const TBlockMetrics& metrics = ditherer.Metrics();
    const std::size_t metricBlock = metrics.BlockOf(cell.left, cell.top);
    const TBlockValues start = ValuesOf(ditherer, cell, metrics.Metric(metricBlock));
    const TWorkPalette& palette = metrics.Palette(metricBlock);
    const auto withoutBlack = [&](const TBlock& block) {
        return PreviewFirst(preview, block, LikelyColours(ditherer.Work(), metrics, block, kAllColours))
            .Without(kFliBackground);
    };
    std::array<TColourList, kCellSize> lineLikely;
    for (int k = 0; k < cell.height; ++k)
        lineLikely[static_cast<std::size_t>(k)] = withoutBlack(TBlock{cell.left, cell.top + k, cell.width, 1});
    const TColourList cellLikely = withoutBlack(cell);
    TFliCellChoice best;
    const int candidates = std::min(kColourRamCandidates, cellLikely.count);
    for (int c = 0; c < candidates; ++c) {
        TFliCellChoice choice;
        choice.colourRam = cellLikely[c];
        choice.error = 0;
        TBlockValues values = start;
        for (int k = 0; k < cell.height && choice.error < best.error; ++k) {
            float lineError = 0;
            choice.lines[static_cast<std::size_t>(k)] = BestLineSet(
                ditherer, cell, values, k, palette, lineLikely[static_cast<std::size_t>(k)], choice.colourRam, lineError);
            choice.error += lineError;
        }
        if (choice.error < best.error) best = choice;
    }
    best.likely = lineLikely;
    return best;
}

// After the refinement every line of every cell tries its other pairs of likely colours again,
// now against the error the eye sees with all its neighbours decided: for each pair each of its
// four pixels takes the colour of black, the colour RAM and the pair that lowers the blurred error
// most on its own, and the pair whose pixels together lower it most (their changes seen through
// one another too) is kept.
class TFliLineRechoice {
public:
    TFliLineRechoice(const TRefinementPicture& picture, const TBlockMetrics& metrics, TByteMap& map)
        : m_picture(picture), m_metrics(metrics), m_map(map),
          m_field(picture.width, picture.height, picture.pixelWidth, picture.sharp, picture.blurred),
          m_self(m_field.Self())
    {
        for (int y = 0; y < picture.height; ++y) m_field.AddLine(y, LineDifferences(y));
        for (int d = 0; d < kSegment; ++d) m_along[static_cast<std::size_t>(d)] = m_field.Weight(d, 0);
    }

    // The line of the cell at (left, y), `set` its colours now (black, the colour RAM and two),
    // tries the pairs of `candidates`; whether it took another.
    bool Rechoose(int left, int y, TColourSet& set, const TColourList& candidates)
    {
        const std::span<const TVec3> seen = m_metrics.Palette(m_metrics.BlockOf(left, y));
        const TLineCosts costs = CostsOf(left, y, seen);
        TSegment best;
        for (int i = 0; i < candidates.count; ++i)
            for (int j = i + 1; j < candidates.count; ++j) {
                TColourSet pair;
                pair.Add(set.colours[0]);
                pair.Add(set.colours[1]);
                pair.Add(candidates[i]);
                pair.Add(candidates[j]);
                const TSegment trial = Assigned(left, y, pair, seen, costs);
                if (trial.change < best.change) best = trial;
            }
        if (best.change >= -kLeastGain) return false;
        set = best.set;
        for (int k = 0; k < kSegment; ++k) {
            const std::uint8_t from = ColourAt(left + k, y), to = best.colours[static_cast<std::size_t>(k)];
            if (from == to) continue;
            m_field.Add(left + k, y, seen[to] - seen[from], 1);
            for (int p = 0; p < m_picture.pixelWidth; ++p) m_map.SetValue((left + k) * m_picture.pixelWidth + p, y, to);
        }
        return true;
    }

private:
    static constexpr int kSegment = kCellSize / 2;  // the double pixels of a cell's line
    struct TSegment {
        TColourSet set;
        std::array<std::uint8_t, kSegment> colours{};
        float change = 0;  // of the blurred error
    };
    // What each pixel's change to each colour alone does to the error.
    using TLineCosts = std::array<std::array<float, 16>, kSegment>;

    // Every pixel's difference of line y from the colour it asks for, in its block's metric.
    std::vector<TVec3> LineDifferences(int y) const
    {
        std::vector<TVec3> differences(static_cast<std::size_t>(m_picture.width));
        for (int x = 0; x < m_picture.width; ++x) {
            if (m_picture.Outside(x, y)) continue;
            const std::size_t block = m_metrics.BlockOf(x, y);
            differences[static_cast<std::size_t>(x)] =
                m_metrics.Palette(block)[ColourAt(x, y)] -
                m_metrics.Metric(block).Apply(m_picture.target[static_cast<std::size_t>(y) * m_picture.width + x]);
        }
        return differences;
    }

    std::uint8_t ColourAt(int x, int y) const { return m_map.Value(x * m_picture.pixelWidth, y); }

    TLineCosts CostsOf(int left, int y, std::span<const TVec3> seen) const
    {
        TLineCosts costs{};
        for (int k = 0; k < kSegment; ++k) {
            const int x = left + k;
            if (m_picture.Outside(x, y)) continue;
            const TVec3& field = m_field.At(x, y);
            const TVec3& present = seen[ColourAt(x, y)];
            for (std::size_t c = 0; c < 16; ++c) {
                const TVec3 change = seen[c] - present;
                costs[static_cast<std::size_t>(k)][c] = 2 * Dot(change, field) + WeighedSquare(change, m_self);
            }
        }
        return costs;
    }

    // Each pixel of the segment takes its cheapest colour of the set (an outside one keeps its own);
    // the change of the error that leaves.
    TSegment Assigned(int left, int y, const TColourSet& set, std::span<const TVec3> seen, const TLineCosts& costs) const
    {
        TSegment segment;
        segment.set = set;
        std::array<TVec3, kSegment> step{};
        for (int k = 0; k < kSegment; ++k) {
            const auto pixel = static_cast<std::size_t>(k);
            const std::uint8_t present = ColourAt(left + k, y);
            std::uint8_t colour = present;
            if (!m_picture.Outside(left + k, y)) {
                float least = std::numeric_limits<float>::max();
                for (int i = 0; i < set.count; ++i) {
                    const std::uint8_t c = set.colours[static_cast<std::size_t>(i)];
                    if (costs[pixel][c] < least) least = costs[pixel][c], colour = c;
                }
                segment.change += least;
            }
            segment.colours[pixel] = colour;
            step[pixel] = seen[colour] - seen[present];
            for (int j = 0; j < k; ++j)
                segment.change += 2 * m_along[static_cast<std::size_t>(k - j)] *
                                  Dot(step[static_cast<std::size_t>(j)], Scaled(step[pixel], m_field.BlurWeights()));
        }
        return segment;
    }

    const TRefinementPicture& m_picture;
    const TBlockMetrics& m_metrics;
    TByteMap& m_map;
    TBlurredField m_field;
    TVec3 m_self;
    std::array<float, kSegment> m_along{};  // the blur met twice between pixels of a line
};

// The likely colours of every line of a cell besides black and the colour RAM, for its second choice.
constexpr int kFliRechoiceCandidates = 5;

// The likely colours (besides black) of every line of every cell, as the cells chose them, held
// as the lines' sets are.
using TLineLikely = std::vector<TColourList>;

void RechooseFliLines(const TRefinementPicture& picture, const TBlockMetrics& metrics, const TCellGrid& grid,
                      const TLineLikely& lineLikely, TLineSets& lines, TByteMap& map)
{
    TFliLineRechoice rechoice(picture, metrics, map);
    for (int y = 0; y < grid.rows * grid.cellHeight; ++y)
        for (int cx = 0; cx < grid.columns; ++cx) {
            const int left = cx * grid.cellWidth;
            TColourSet& set = lines.At(left, y);
            TColourList likely = lineLikely[static_cast<std::size_t>(y) * grid.columns + cx].Without(set.colours[1]);
            likely.count = std::min(likely.count, kFliRechoiceCandidates);
            rechoice.Rechoose(left, y, set, likely);
        }
}

// Each cell row: every cell chooses its colour RAM and line colours by trial, then the row of
// cells is dithered with them, the error running across the cell borders.
TPerceptualResult ConvertFli(const TWorkPicture& work, const TWorkPalette& palette, const TDitherChoice& dither)
{
    const TCellGrid grid = GridOf(work, kCellSize / 2);
    const TBlockMetrics metrics(work, palette, grid.cellWidth);
    TDitherer ditherer(work, palette, metrics, dither);
    TPerceptualResult result;
    result.map.SetSize(work.width * 2, work.height);
    result.background = kFliBackground;
    result.colourRam.resize(static_cast<std::size_t>(grid.columns) * grid.rows);
    TLineSets lines(grid);
    TLineLikely lineLikely(lines.sets.size());
    const TByteMap preview = ConvertFree(work, palette, dither, kAllColours, 0).map;
    for (int cy = 0; cy < grid.rows; ++cy) {
        ReportChoiceRows(cy, grid.rows);
        for (int cx = 0; cx < grid.columns; ++cx) {
            const TFliCellChoice choice = ChooseFliCell(ditherer, preview, grid.Cell(cx, cy));
            result.colourRam[static_cast<std::size_t>(cy) * grid.columns + cx] = choice.colourRam;
            for (int k = 0; k < grid.cellHeight; ++k) {
                const int y = cy * grid.cellHeight + k;
                lines.At(cx * grid.cellWidth, y) = choice.lines[static_cast<std::size_t>(k)];
                lineLikely[static_cast<std::size_t>(y) * grid.columns + cx] = choice.likely[static_cast<std::size_t>(k)];
            }
        }
        DitherRows(ditherer, cy * grid.cellHeight, grid.cellHeight, 2, result.map,
                   [&](int x, int y) -> const TColourSet& { return lines.At(x, y); });
    }
    if (ditherer.RefinesAfter()) {
        const TRefinementPicture picture = RefinementPicture(work, 2);
        RefineBlurred(picture, TCellChoices(metrics, lines), result.map, kFliRefinements);
        RechooseFliLines(picture, metrics, grid, lineLikely, lines, result.map);
        RefineBlurred(picture, TCellChoices(metrics, lines), result.map, kFliRefinements);
    }
    return result;
}

// The eye each mode's pictures are converted for.
TEyeWeights EyeOf(TPerceptualMode mode)
{
    switch (mode) {
    case TPerceptualMode::Hires: return kHiresEye;
    case TPerceptualMode::Multicolour: return kMulticolourEye;
    case TPerceptualMode::GoDot: return kFreeEye;
    case TPerceptualMode::Fli: return kFliEye;
    case TPerceptualMode::Grey: break;
    }
    return kGreyEye;
}

}  // namespace

TPerceptualResult PerceptualConvert(const TBitmap32& picture, const TPaletteTable& rankPalette, TPerceptualMode mode,
                                    const TDitherChoice& dither)
{
    const TEyeWeights eye = EyeOf(mode);
    const TMixingSpace mixing(eye.mixingPower);
    const TWorkPalette palette = WorkPalette(rankPalette, mixing);
    const auto full = GamutOf(palette, mixing, kAllColours);
    const auto work = [&](int pixelWidth, bool transparentOutside) {
        const bool grey = mode == TPerceptualMode::Grey;
        return MakeWorkPicture(picture, pixelWidth, grey, *full, eye, mixing, transparentOutside);
    };
    switch (mode) {
    case TPerceptualMode::Hires: return ConvertHires(work(1, false), palette, dither);
    case TPerceptualMode::Multicolour: return ConvertMulticolour(work(2, true), palette, dither);
    case TPerceptualMode::GoDot: return ConvertFree(work(1, false), palette, dither, kAllColours);
    case TPerceptualMode::Fli: return ConvertFli(work(2, true), palette, dither);
    case TPerceptualMode::Grey: break;
    }
    return ConvertFree(work(1, false), palette, dither, kAllColours);
}

}  // namespace velkar
