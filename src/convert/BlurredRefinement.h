#pragma once

// The last step of the perceptual conversions with full-strength error diffusion. Diffusion decides
// each pixel once, looking ahead only; afterwards every pixel in turn takes the colour of its
// allowed set that most lowers the error the eye sees, with all its neighbours known, and every
// two neighbours exchange their colours where that lowers it (a pattern moved by a pixel keeps its
// mean colour, which a change of one pixel alone cannot). Where time allows, every two neighbours
// may also change together, each to one of the few colours nearest what it asks for: a pair of
// colours that mix into what the eye wants (two colours of opposite hue into a grey between the
// plain ones) is found, where either change alone makes the picture worse.
//
// The error the eye sees: every pixel's difference from the colour it asks for, taken in the eye's
// metric at that pixel (CIELAB's local metric, so that a length there is a CIELAB difference), is
// blurred as at a normal viewing distance (a Gaussian of sigma 1 screen pixel, cut off at
// kBlurRadius pixels and made whole again), and the squares of the blurred differences are summed
// over the plane. The eye also resolves single pixels, lightness most (it sees a light pixel in a
// dark field that the blur would mix away): each pixel's own squared difference is added too, each
// channel weighed by the picture's sharp weights. A pixel only changes where that sum falls, so the
// refinement never raises it.

#include "core/TByteMap.h"
#include "core/WorkProgress.h"
#include "imaging/ColourScience.h"
#include "imaging/PaletteGamut.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace velkar {

// How far the blur reaches, in screen pixels on each side.
constexpr int kBlurRadius = 2;
// The share of a conversion's progress its first step (choosing the cells) takes; the refinement
// passes fill the rest.
constexpr double kRefinementShare = 0.5;
// Row done of total of that first step.
inline void ReportChoiceRows(int done, int total)
{
    ReportRows(done, static_cast<int>(std::ceil(total / kRefinementShare)));
}

// The weights of every screen pixel's own squared difference beside the blurred one, per channel
// of the metric (lightness, then the two colour channels), for a colour picture: the eye sees
// lightness almost pixel-sharp and colour far less so. (The blur met twice weighs a pixel's own
// difference about 0.08.)
constexpr TVec3 kSharpWeights{0.5f, 0.1f, 0.1f};
// The weights of the blurred squared difference per channel: the same for all, unless a mode's
// patterns ask the eye's lightness to count more at the blur's scale.
constexpr TVec3 kEvenBlur{1.0f, 1.0f, 1.0f};

// The picture being refined, in the conversion's work units (any linear space of the colours).
struct TRefinementPicture {
    int width = 0;       // in work pixels
    int height = 0;
    int pixelWidth = 1;  // screen (and map) pixels a work pixel covers: 2 for double pixels, which move together
    std::span<const TVec3> target;          // the colour each work pixel asks for, rows top to bottom
    std::span<const std::uint8_t> outside;  // empty, or 1 for pixels no part of the picture: they
                                            // keep their colour and count for nothing
    TVec3 sharp = kSharpWeights;            // of a screen pixel's own difference
    TVec3 blurred = kEvenBlur;              // of the blurred difference
    bool Outside(int x, int y) const
    {
        return !outside.empty() && outside[static_cast<std::size_t>(y) * width + x] != 0;
    }
};

// What the mode's rules let every work pixel become (the TChoices of RefineBlurred):
//   std::uint8_t Nearest(int x, int y, const TVec3& seen) the colour the pixel may take nearest to
//                                                         a colour seen through the metric
//   bool Allows(int x, int y, std::uint8_t colour)        whether the pixel may take the colour
//   const TLabMetric& Metric(int x, int y)                the eye's metric at the pixel (work units
//                                                         to CIELAB); pixels that see the palette
//                                                         through one array share one metric
//   std::span<const TVec3> Seen(int x, int y)             every colour of the palette through it
// Choices that can name every pixel's colours instead of Nearest and Allows:
//   const TSet& ColoursOf(int x, int y)                   the pixel's colours (the first `count` of
//                                                         `colours`, the first of equals nearest),
//                                                         held as long as the choices are
// are asked once per pixel, and the refinement chooses among the colours itself.
template <class TChoices>
concept CNamesColours = requires(const TChoices& choices) { choices.ColoursOf(0, 0).count; };

// Every pixel's difference from the colour it asks for, through the blur met twice (each channel
// weighed by its blurred weight), with its own difference weighed by the sharp weights: the error
// changes by 2 d . At(x, y) + Self() (.) d^2 (each channel's square weighed by its own) when the
// difference of pixel (x, y) changes by d; two changes dA, dB of pixels dx, dy apart also count
// 2 Weight(dx, dy) dA . (BlurWeights() (.) dB) together.
//
// The field is kept a channel at a time, with a margin of the blur's reach on every side, so that a
// change is added along whole rows without a test at the picture's edges (what falls in the margin
// is never read).
class TBlurredField {
public:
    // A field of no differences; AddLine adds them, every line once, top to bottom. `sharp`: the
    // weights of a screen pixel's own difference, `blurred` of the blurred one.
    TBlurredField(int width, int height, int pixelWidth, const TVec3& sharp, const TVec3& blurred = kEvenBlur);
    // differences: line y's, each in its pixel's own metric.
    void AddLine(int y, std::span<const TVec3> differences);

    TVec3 At(int x, int y) const
    {
        const std::size_t i = Index(x, y);
        return {m_channels[0][i], m_channels[1][i], m_channels[2][i]};
    }
    // The blur met twice between two pixels dx, dy apart.
    float Weight(int dx, int dy) const;
    // What a pixel's difference counts with itself, per channel: the blur met twice at no distance
    // and its sharp weight.
    TVec3 Self() const { return m_self; }
    TVec3 BlurWeights() const { return m_blurred; }
    // Adds a change of the difference at (x, y); the tiles of every pixel whose field it reaches
    // are marked with `stamp`.
    void Add(int x, int y, const TVec3& change, int stamp);
    // The stamp of the last change that reached the field of the pixel's tile (0 before any).
    int Stamp(int x, int y) const { return m_stamps[TileIndex(x / kTile, y / kTile)]; }

private:
    static constexpr int kTile = 4;  // the stamps are kept for tiles of kTile x kTile pixels
    std::size_t Index(int x, int y) const
    {
        return static_cast<std::size_t>(y + m_downReach) * m_stride + static_cast<std::size_t>(x + m_acrossReach);
    }
    std::size_t TileIndex(int tx, int ty) const { return static_cast<std::size_t>(ty) * m_tileColumns + tx; }

    int m_width;
    int m_height;
    int m_tileColumns;
    std::vector<float> m_across;  // kernels of odd length, the centre in the middle
    std::vector<float> m_down;
    int m_acrossReach;  // their radii: the margins of the field
    int m_downReach;
    std::size_t m_stride;  // floats from one row of the field to the next
    std::array<std::vector<float>, 3> m_channels;
    std::vector<int> m_stamps;
    TVec3 m_sharp;  // the sharp weights of a work pixel
    TVec3 m_blurred;
    TVec3 m_self;
    std::vector<float> m_padded;         // AddLine's line with its margins (which stay 0)
    std::vector<float> m_blurredAcross;  // ... and blurred across
};

// A change must gain more than the rounding of the field could account for.
constexpr float kLeastGain = 1e-3f;

constexpr float Dot(const TVec3& a, const TVec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The square of v with each channel weighed.
constexpr float WeighedSquare(const TVec3& v, const TVec3& weights)
{
    return v.x * v.x * weights.x + v.y * v.y * weights.y + v.z * v.z * weights.z;
}
constexpr TVec3 Scaled(const TVec3& v, const TVec3& by) { return {v.x * by.x, v.y * by.y, v.z * by.z}; }

// The type of the colour sets the choices name, or void.
template <class TChoices> struct TNamedSet {
    using type = void;
};
template <CNamesColours TChoices> struct TNamedSet<TChoices> {
    using type = std::remove_cvref_t<decltype(std::declval<const TChoices&>().ColoursOf(0, 0))>;
};

template <class TChoices> class TBlurredRefiner {
public:
    TBlurredRefiner(const TRefinementPicture& picture, const TChoices& choices, TByteMap& map, bool pairMoves)
        : m_picture(picture), m_choices(choices), m_map(map), m_pairMoves(pairMoves), m_colours(WorkColours()),
          m_field(picture.width, picture.height, picture.pixelWidth, picture.sharp, picture.blurred),
          m_self(m_field.Self()), m_blurred(m_field.BlurWeights()),
          m_toWanted{1.0f / m_self.x, 1.0f / m_self.y, 1.0f / m_self.z}, m_acrossWeight(m_field.Weight(1, 0)),
          m_downWeight(m_field.Weight(0, 1))
    {
        FindOptions();
        AddSeenDifferences();
    }

    // One pass over the picture; whether it changed anything. A pixel whose field no change has
    // reached since it was last tried would choose as it did then, and is passed over.
    bool Pass()
    {
        ++m_pass;
        bool changed = false;
        const int width = m_picture.width, height = m_picture.height;
        for (int y = 0; y < height; ++y) {
            ReportRows(y, height);
            for (int x = 0; x < width; ++x) {
                const TPixel pixel = At(x, y);
                if (Outside(pixel.index)) continue;
                if (Unsettled(pixel) && TryColours(pixel)) changed = true;
                if (x + 1 < width && TrySwap(pixel, At(x + 1, y), m_acrossWeight)) changed = true;
                if (y + 1 < height && TrySwap(pixel, At(x, y + 1), m_downWeight)) changed = true;
                if (!m_pairMoves) continue;
                if (x + 1 < width && TryPair(pixel, At(x + 1, y), m_acrossWeight)) changed = true;
                if (y + 1 < height && TryPair(pixel, At(x, y + 1), m_downWeight)) changed = true;
            }
        }
        return changed;
    }

private:
    using TSet = typename TNamedSet<TChoices>::type;
    static constexpr bool kNamed = CNamesColours<TChoices>;

    // What a pixel sees (the palette through its metric) and may take (where the choices name it);
    // outside the picture neither.
    struct TOptions {
        const TVec3* seen = nullptr;
        const TSet* set = nullptr;
        bool operator==(const TOptions&) const = default;
    };
    struct TPixel {
        int x, y;
        std::size_t index;  // in the rows of work pixels
        const TOptions* options;
    };

    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * m_picture.width + x; }
    TPixel At(int x, int y) const
    {
        const std::size_t i = Index(x, y);
        return {x, y, i, &m_options[m_optionsOf[i]]};
    }
    bool Outside(std::size_t i) const { return !m_picture.outside.empty() && m_picture.outside[i] != 0; }

    std::vector<std::uint8_t> WorkColours() const
    {
        std::vector<std::uint8_t> colours(static_cast<std::size_t>(m_picture.width) * m_picture.height);
        for (int y = 0; y < m_picture.height; ++y)
            for (int x = 0; x < m_picture.width; ++x) colours[Index(x, y)] = m_map.Value(x * m_picture.pixelWidth, y);
        return colours;
    }

    // What every pixel sees and may take, asked for once and kept once for the pixels that share
    // it (those of a cell, mostly, the neighbour above or to the left).
    void FindOptions()
    {
        m_optionsOf.resize(m_colours.size());
        for (int y = 0; y < m_picture.height; ++y)
            for (int x = 0; x < m_picture.width; ++x) {
                const std::size_t i = Index(x, y);
                TOptions options;
                if (!Outside(i)) {
                    options.seen = m_choices.Seen(x, y).data();
                    if constexpr (kNamed) options.set = &m_choices.ColoursOf(x, y);
                }
                if (y > 0 && m_options[m_optionsOf[i - m_picture.width]] == options) {
                    m_optionsOf[i] = m_optionsOf[i - m_picture.width];
                } else if (x > 0 && m_options[m_optionsOf[i - 1]] == options) {
                    m_optionsOf[i] = m_optionsOf[i - 1];
                } else {
                    m_optionsOf[i] = static_cast<std::uint32_t>(m_options.size());
                    m_options.push_back(options);
                }
            }
    }

    // Every pixel's difference from the colour it asks for, into the field.
    void AddSeenDifferences()
    {
        std::vector<TVec3> line(static_cast<std::size_t>(m_picture.width));
        const TVec3* metricSeen = nullptr;  // the palette seen through `metric`
        const TLabMetric* metric = nullptr;
        for (int y = 0; y < m_picture.height; ++y) {
            for (int x = 0; x < m_picture.width; ++x) {
                const std::size_t i = Index(x, y);
                TVec3& difference = line[static_cast<std::size_t>(x)];
                difference = {};
                if (Outside(i)) continue;
                const TVec3* seen = m_options[m_optionsOf[i]].seen;
                if (seen != metricSeen) {
                    metricSeen = seen;
                    metric = &m_choices.Metric(x, y);
                }
                difference = seen[m_colours[i]] - metric->Apply(m_picture.target[i]);
            }
            m_field.AddLine(y, line);
        }
    }

    // The allowed colour nearest to what the pixel asks for, its channels weighed as the error weighs them.
    std::uint8_t Nearest(const TPixel& pixel, const TVec3& wanted) const
    {
        const TVec3* seen = pixel.options->seen;
        float least = std::numeric_limits<float>::max();
        std::uint8_t best = 0;
        const auto consider = [&](std::uint8_t c) {
            const float d = WeighedSquare(seen[c] - wanted, m_self);
            if (d < least) least = d, best = c;
        };
        if constexpr (kNamed) {
            const TSet& set = *pixel.options->set;
            for (int i = 0; i < set.count; ++i) consider(set.colours[static_cast<std::size_t>(i)]);
        } else {
            const std::size_t count = m_choices.Seen(pixel.x, pixel.y).size();
            for (std::size_t c = 0; c < count; ++c)
                if (m_choices.Allows(pixel.x, pixel.y, static_cast<std::uint8_t>(c))) consider(static_cast<std::uint8_t>(c));
        }
        return best;
    }
    bool Allows(const TPixel& pixel, std::uint8_t colour) const
    {
        if constexpr (kNamed) {
            const TSet& set = *pixel.options->set;
            return std::find(set.colours.begin(), set.colours.begin() + set.count, colour) != set.colours.begin() + set.count;
        } else {
            return m_choices.Allows(pixel.x, pixel.y, colour);
        }
    }

    void Change(const TPixel& pixel, std::uint8_t to)
    {
        const TVec3* seen = pixel.options->seen;
        m_field.Add(pixel.x, pixel.y, seen[to] - seen[m_colours[pixel.index]], m_pass);
        m_colours[pixel.index] = to;
        for (int k = 0; k < m_picture.pixelWidth; ++k) m_map.SetValue(pixel.x * m_picture.pixelWidth + k, pixel.y, to);
    }

    // Whether a change has reached the pixel since the pass before (the first pass tries every pixel).
    bool Unsettled(const TPixel& pixel) const { return m_pass == 1 || m_field.Stamp(pixel.x, pixel.y) >= m_pass - 1; }

    // The pixel takes the allowed colour that lowers the error most, if any does: the error changes
    // by self (.) ((c - wanted)^2 - (present - wanted)^2) for colour c, seen.
    bool TryColours(const TPixel& pixel)
    {
        const std::uint8_t present = m_colours[pixel.index];
        const TVec3* seen = pixel.options->seen;
        const TVec3 wanted = seen[present] - Scaled(m_field.At(pixel.x, pixel.y), m_toWanted);
        const std::uint8_t best = Nearest(pixel, wanted);
        if (best == present ||
            WeighedSquare(seen[best] - wanted, m_self) - WeighedSquare(seen[present] - wanted, m_self) >= -kLeastGain)
            return false;
        Change(pixel, best);
        return true;
    }

    // The two neighbours, `weight` apart in the blur met twice, exchange their colours where it
    // lowers the error and both may (asked last: few exchanges gain).
    bool TrySwap(const TPixel& p, const TPixel& n, float weight)
    {
        if (Outside(n.index) || (!Unsettled(p) && !Unsettled(n))) return false;
        const std::uint8_t a = m_colours[p.index], b = m_colours[n.index];
        if (a == b) return false;
        const TVec3* seenA = p.options->seen;
        const TVec3* seenB = n.options->seen;
        const TVec3 stepA = seenA[b] - seenA[a], stepB = seenB[a] - seenB[b];
        const float change = 2 * (Dot(stepA, m_field.At(p.x, p.y)) + Dot(stepB, m_field.At(n.x, n.y))) +
                             WeighedSquare(stepA, m_self) + WeighedSquare(stepB, m_self) +
                             2 * weight * Dot(stepA, Scaled(stepB, m_blurred));
        if (change >= -kLeastGain || !Allows(p, b) || !Allows(n, a)) return false;
        Change(p, b);
        Change(n, a);
        return true;
    }

    // The colours a pair move tries for each pixel: the few allowed ones nearest what it asks for.
    static constexpr int kPairCandidates = 3;
    struct TCandidates {
        std::array<std::uint8_t, kPairCandidates> colours{};
        int count = 0;
        const std::uint8_t* begin() const { return colours.data(); }
        const std::uint8_t* end() const { return colours.data() + count; }
    };

    TCandidates NearestFew(const TPixel& pixel, const TVec3& wanted) const
    {
        TCandidates nearest;
        std::array<float, kPairCandidates> distance{};
        const std::span<const TVec3> seen = m_choices.Seen(pixel.x, pixel.y);
        for (std::size_t c = 0; c < seen.size(); ++c) {
            const float d = WeighedSquare(seen[c] - wanted, m_self);
            const bool full = nearest.count == kPairCandidates;
            if ((full && d >= distance.back()) || !Allows(pixel, static_cast<std::uint8_t>(c))) continue;
            int at = full ? kPairCandidates - 1 : nearest.count++;
            for (; at > 0 && distance[static_cast<std::size_t>(at - 1)] > d; --at) {
                distance[static_cast<std::size_t>(at)] = distance[static_cast<std::size_t>(at - 1)];
                nearest.colours[static_cast<std::size_t>(at)] = nearest.colours[static_cast<std::size_t>(at - 1)];
            }
            distance[static_cast<std::size_t>(at)] = d;
            nearest.colours[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(c);
        }
        return nearest;
    }

    // The two neighbours, `weight` apart in the blur met twice, both change where that lowers the
    // error most: the error changes by the sum of each change alone and 2 weight dA . dB.
    bool TryPair(const TPixel& p, const TPixel& n, float weight)
    {
        if (Outside(n.index) || (!Unsettled(p) && !Unsettled(n))) return false;
        const std::uint8_t a = m_colours[p.index], b = m_colours[n.index];
        const TVec3* seenA = p.options->seen;
        const TVec3* seenB = n.options->seen;
        const TVec3 fieldA = m_field.At(p.x, p.y), fieldB = m_field.At(n.x, n.y);
        const TCandidates forA = NearestFew(p, seenA[a] - Scaled(fieldA, m_toWanted));
        const TCandidates forB = NearestFew(n, seenB[b] - Scaled(fieldB, m_toWanted));
        float best = -kLeastGain;
        std::uint8_t bestA = a, bestB = b;
        for (const std::uint8_t ca : forA) {
            const TVec3 stepA = seenA[ca] - seenA[a];
            const float alone = 2 * Dot(stepA, fieldA) + WeighedSquare(stepA, m_self);
            for (const std::uint8_t cb : forB) {
                if (ca == a || cb == b) continue;  // one change alone: TryColours' part
                const TVec3 stepB = seenB[cb] - seenB[b];
                const float change = alone + 2 * Dot(stepB, fieldB) + WeighedSquare(stepB, m_self) +
                                     2 * weight * Dot(stepA, Scaled(stepB, m_blurred));
                if (change < best) best = change, bestA = ca, bestB = cb;
            }
        }
        if (bestA == a) return false;
        Change(p, bestA);
        Change(n, bestB);
        return true;
    }

    const TRefinementPicture& m_picture;
    const TChoices& m_choices;
    TByteMap& m_map;
    bool m_pairMoves;
    std::vector<std::uint8_t> m_colours;  // each work pixel's, as in the map
    std::vector<TOptions> m_options;         // each kept once
    std::vector<std::uint32_t> m_optionsOf;  // each pixel's
    TBlurredField m_field;
    TVec3 m_self;          // what a pixel's difference counts with itself
    TVec3 m_blurred;       // the blurred weights, of changes counted together
    TVec3 m_toWanted;      // 1 / m_self
    float m_acrossWeight;  // ... between neighbours on a line
    float m_downWeight;    // ... between neighbours on a column
    int m_pass = 0;
};

// Refines the map (work pixel (x, y) is map pixels x * pixelWidth .. x * pixelWidth + pixelWidth - 1
// of line y) in at most `passes` passes over the picture, stopping once a pass changes nothing;
// with `pairMoves` neighbours also change together (slower).
template <class TChoices>
void RefineBlurred(const TRefinementPicture& picture, const TChoices& choices, TByteMap& map, int passes,
                   bool pairMoves = false)
{
    if (picture.width <= 0 || picture.height <= 0) return;
    // The second half of a conversion's progress; the choice of the cells fills the first.
    const TWorkStage refining(kRefinementShare, 1.0);
    TBlurredRefiner<TChoices> refiner(picture, choices, map, pairMoves);
    for (int pass = 0; pass < passes; ++pass) {
        const TWorkStage share(static_cast<double>(pass) / passes, static_cast<double>(pass + 1) / passes);
        if (!refiner.Pass()) break;
    }
}

}  // namespace velkar
