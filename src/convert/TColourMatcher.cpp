#include "convert/TColourMatcher.h"

#include "core/CellLinePairs.h"

#include "core/ColourDistance.h"

#include <algorithm>
#include <limits>

namespace velkar {

namespace {

constexpr TColour32 kRgbMask = 0x00FFFFFFu;

// Blue (rank 1) is the colour a photograph's shadows need most and the nearest-colour rule finds
// least; the three greys (ranks 3, 7 and 11) would otherwise swallow every pale colour.
constexpr std::uint8_t kBlueRank = 1;
constexpr std::array<std::uint8_t, 3> kGreyRanks{3, 7, 11};
constexpr double kBlueScale = 1.3;
constexpr double kGreyScale = 0.6;
constexpr double kNoDistanceYet = 16777216.0;

constexpr bool IsHeldBack(int rank) { return rank == 1 || rank == 3 || rank == 7 || rank == 11; }

constexpr std::uint8_t Mixed(std::uint8_t firstFrame, std::uint8_t secondFrame)
{
    return static_cast<std::uint8_t>((firstFrame & 15) * 16 + (secondFrame & 15));
}

// The candidate nearest to target, the last of equal ones; its distance goes to best.
template <typename Candidates, typename Distance>
std::uint8_t LastNearest(std::uint8_t target, const Candidates& candidates, Distance distance, double& best)
{
    best = std::numeric_limits<double>::infinity();
    std::uint8_t choice = candidates[0];
    for (const std::uint8_t candidate : candidates) {
        const double d = distance(target, candidate);
        if (d <= best) {
            best = d;
            choice = candidate;
        }
    }
    return choice;
}

// Keeps two of the line's four colours. For each way every target takes the candidate nearest to
// it (the last of equal ones); the way's cost is the sum of those distances. The cheapest way is
// applied, and of several equally cheap ways the last: applying them all one over the other could
// mix replacements of different ways and leave three colours of their own in the line, which no
// C64 line can show.
template <typename MakeCandidates, typename Distance>
void KeepTwoOfFour(std::array<std::uint8_t, 4>& line, MakeCandidates makeCandidates, Distance distance)
{
    struct TOutcome {
        double cost;
        std::uint8_t replacement1, replacement2;
    };
    const auto nearest = [&distance](std::uint8_t target, const auto& candidates, double& cost) {
        double best = 0;
        const std::uint8_t choice = LastNearest(target, candidates, distance, best);
        cost += best;
        return choice;
    };

    std::array<TOutcome, kCellLinePairs.size()> outcomes{};
    double cheapest = std::numeric_limits<double>::infinity();
    for (std::size_t w = 0; w < kCellLinePairs.size(); ++w) {
        const TCellLinePair& way = kCellLinePairs[w];
        const auto candidates = makeCandidates(line[way.kept1], line[way.kept2]);
        TOutcome& outcome = outcomes[w];
        outcome.cost = 0;
        outcome.replacement1 = nearest(line[way.other1], candidates, outcome.cost);
        outcome.replacement2 = nearest(line[way.other2], candidates, outcome.cost);
        cheapest = std::min(cheapest, outcome.cost);
    }
    for (std::size_t w = kCellLinePairs.size(); w-- > 0;) {
        if (outcomes[w].cost != cheapest) continue;
        line[kCellLinePairs[w].other1] = outcomes[w].replacement1;
        line[kCellLinePairs[w].other2] = outcomes[w].replacement2;
        return;
    }
}

}  // namespace

TColourMatcher::TColourMatcher(const TPaletteTable& rankPalette, const TMixTable& mixRgb)
    : m_rankPalette(rankPalette), m_mixRgb(mixRgb)
{
    for (std::uint8_t a = 0; a < 16; ++a)
        for (std::uint8_t b = 0; b < 16; ++b)
            m_c64Distance[a * 16 + b] =
                ColourDistance(ColourOfIndex(m_rankPalette, a), ColourOfIndex(m_rankPalette, b));

    // Later entries overwrite earlier ones of the same colour, so the highest index is kept.
    std::vector<std::uint32_t> byColour;
    for (std::size_t i = 0; i < m_mixRgb.size(); ++i) byColour.push_back(((m_mixRgb[i] & kRgbMask) << 8) | i);
    std::stable_sort(byColour.begin(), byColour.end(),
                     [](std::uint32_t a, std::uint32_t b) { return a >> 8 < b >> 8; });
    for (const std::uint32_t entry : byColour) {
        if (!m_mixLookup.empty() && m_mixLookup.back() >> 8 == entry >> 8)
            m_mixLookup.back() = entry;
        else
            m_mixLookup.push_back(entry);
    }
}

double TColourMatcher::MixDistance(std::uint8_t a, std::uint8_t b) const
{
    return ColourDistance(m_mixRgb[a], m_mixRgb[b]);
}

std::uint8_t TColourMatcher::TFColorToC64(TColour32 pixel, TColour32& matched, std::uint8_t& index) const
{
    int best = 0;
    double bestDistance = kNoDistanceYet;
    for (int rank = 0; rank < 16; ++rank) {
        if (IsHeldBack(rank)) continue;
        const double d = ColourDistance(pixel, m_rankPalette[rank]);
        if (d < bestDistance) {
            best = rank;
            bestDistance = d;
        }
    }

    const double blue = ColourDistance(pixel, m_rankPalette[kBlueRank]) / kBlueScale;
    std::array<double, 3> greys{};
    for (std::size_t g = 0; g < greys.size(); ++g)
        greys[g] = ColourDistance(pixel, m_rankPalette[kGreyRanks[g]]) / kGreyScale;
    const double heldBack = std::min({blue, greys[0], greys[1], greys[2]});
    if (heldBack < bestDistance) {
        // Of equal scaled distances the last in the order blue, dark grey, grey, light grey wins.
        if (blue == heldBack) best = kBlueRank;
        for (std::size_t g = 0; g < greys.size(); ++g)
            if (greys[g] == heldBack) best = kGreyRanks[g];
    }

    matched = (matched & ~kRgbMask) | (m_rankPalette[best] & kRgbMask);
    index = LumaToC64[best];
    return index;
}

std::uint8_t TColourMatcher::TFColorToC64(TColour32 pixel) const
{
    TColour32 matched = 0;
    std::uint8_t index = 0;
    return TFColorToC64(pixel, matched, index);
}

void TColourMatcher::TFColorToIFLI(TColour32 pixel, TColour32& matched, std::uint8_t& index) const
{
    index = TFColorToIFLI(pixel);
    matched = (matched & ~kRgbMask) | (m_mixRgb[index] & kRgbMask);
}

std::uint8_t TColourMatcher::TFColorToIFLI(TColour32 pixel) const
{
    const std::uint32_t colour = pixel & kRgbMask;
    const auto found = std::lower_bound(m_mixLookup.begin(), m_mixLookup.end(), colour << 8);
    if (found == m_mixLookup.end() || *found >> 8 != colour) return 0;
    return static_cast<std::uint8_t>(*found);
}

std::uint8_t TColourMatcher::ColNumToC64(std::uint8_t colour, const std::array<std::uint8_t, 4>& candidates,
                                         bool weighted) const
{
    std::array<double, 4> d{};
    for (std::size_t i = 0; i < d.size(); ++i) d[i] = C64Distance(colour, candidates[i]);
    if (weighted) {
        // Written as sums, as the weighting has always been computed: 5 x and 1.2 x rounded
        // otherwise could turn an exact tie into a win.
        d[2] = d[2] * 4 + d[2];
        d[3] = d[3] / 5 + d[3];
    }
    const double nearest = std::min({d[0], d[1], d[2], d[3]});
    for (std::size_t i = 0; i < d.size(); ++i)
        if (d[i] == nearest) return candidates[i];
    return candidates[0];
}

void TColourMatcher::NearFLI(std::array<std::uint8_t, 4>& line, std::uint8_t background, std::uint8_t colourRam) const
{
    KeepTwoOfFour(
        line,
        [background, colourRam](std::uint8_t kept1, std::uint8_t kept2) {
            return std::array<std::uint8_t, 4>{kept1, kept2, background, colourRam};
        },
        [this](std::uint8_t a, std::uint8_t b) { return C64Distance(a, b); });
}

void TColourMatcher::NearIFLI(std::array<std::uint8_t, 4>& line, std::uint8_t background, std::uint8_t colourRam) const
{
    // Every first-frame rank of {kept ones, background, colour RAM} with every second-frame rank
    // of the same set, in the order the candidates have always been tried.
    KeepTwoOfFour(
        line,
        [bg = background, cram = colourRam](std::uint8_t kept1, std::uint8_t kept2) {
            const std::uint8_t h1 = kept1 >> 4, l1 = kept1 & 15, h2 = kept2 >> 4, l2 = kept2 & 15;
            return std::array<std::uint8_t, 16>{Mixed(h1, l1),   Mixed(h2, l2),     Mixed(h1, l2),   Mixed(h2, l1),
                                                Mixed(h1, cram), Mixed(h2, cram),   Mixed(h1, bg),   Mixed(h2, bg),
                                                Mixed(cram, bg), Mixed(cram, cram), Mixed(bg, cram), Mixed(bg, l1),
                                                Mixed(bg, l2),   Mixed(cram, l1),   Mixed(cram, l2), Mixed(bg, bg)};
        },
        [this](std::uint8_t a, std::uint8_t b) { return MixDistance(a, b); });
}

std::uint8_t TColourMatcher::NearMCI(std::uint8_t mixed, const std::array<std::uint8_t, 4>& ranks,
                                     std::uint8_t colourRam, std::uint8_t background) const
{
    // A multicolour-interlace cell shows in its first frame v0, v1, the colour RAM or the
    // background, in its second v2, v3, the colour RAM or the background; the mixes of colour RAM
    // or background with v2 or v3 are not offered.
    const std::uint8_t v0 = ranks[0], v1 = ranks[1], v2 = ranks[2], v3 = ranks[3];
    const std::uint8_t cram = colourRam, bg = background;
    const std::array<std::uint8_t, 12> candidates{Mixed(v0, v2),     Mixed(v0, v3),   Mixed(v0, cram), Mixed(v0, bg),
                                                  Mixed(v1, v2),     Mixed(v1, v3),   Mixed(v1, cram), Mixed(v1, bg),
                                                  Mixed(cram, cram), Mixed(cram, bg), Mixed(bg, cram), Mixed(bg, bg)};
    double best = 0;
    return LastNearest(
        mixed, candidates, [this](std::uint8_t a, std::uint8_t b) { return MixDistance(a, b); }, best);
}

}  // namespace velkar
