#pragma once

// The last step of the perceptual conversions with full-strength error diffusion. Diffusion decides
// each pixel once, looking ahead only; afterwards every pixel in turn takes the colour of its
// allowed set that most lowers the error the eye sees, with all its neighbours known, and every
// two neighbours exchange their colours where that lowers it (a pattern moved by a pixel keeps its
// mean colour, which a change of one pixel alone cannot).
//
// The error the eye sees: every pixel's difference from the colour it asks for, taken in the eye's
// metric at that pixel (CIELAB's local metric, so that a length there is a CIELAB difference), is
// blurred as at a normal viewing distance (a Gaussian of sigma 1 screen pixel, cut off at
// kBlurRadius pixels and made whole again), and the squares of the blurred differences are summed
// over the plane. A pixel only changes where that sum falls, so the refinement never raises it.

#include "core/TByteMap.h"
#include "imaging/ColourScience.h"
#include "imaging/PaletteGamut.h"

#include <cstdint>
#include <span>
#include <vector>

namespace velkar {

// How far the blur reaches, in screen pixels on each side.
constexpr int kBlurRadius = 2;

// The picture being refined, in the conversion's work units (any linear space of the colours).
struct TRefinementPicture {
    int width = 0;       // in work pixels
    int height = 0;
    int pixelWidth = 1;  // screen (and map) pixels a work pixel covers: 2 for double pixels, which move together
    std::span<const TVec3> target;          // the colour each work pixel asks for, rows top to bottom
    std::span<const std::uint8_t> outside;  // empty, or 1 for pixels no part of the picture: they
                                            // keep their colour and count for nothing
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
//                                                         to CIELAB)
//   std::span<const TVec3> Seen(int x, int y)             every colour of the palette through it

// Every pixel's difference from the colour it asks for, through the blur met twice: the sum of the
// squared blurred differences changes by 2 d . At(x, y) + Weight(0, 0) |d|^2 when the difference of
// pixel (x, y) changes by d.
class TBlurredField {
public:
    // differences: in each pixel's own metric, rows top to bottom.
    TBlurredField(int width, int height, int pixelWidth, const std::vector<TVec3>& differences);

    const TVec3& At(int x, int y) const { return m_field[Index(x, y)]; }
    // The blur met twice between two pixels dx, dy apart.
    float Weight(int dx, int dy) const;
    // Adds a change of the difference at (x, y); the tiles of every pixel whose field it reaches
    // are marked with `stamp`.
    void Add(int x, int y, const TVec3& change, int stamp);
    // The stamp of the last change that reached the field of the pixel's tile (0 before any).
    int Stamp(int x, int y) const { return m_stamps[TileIndex(x / kTile, y / kTile)]; }

private:
    static constexpr int kTile = 4;  // the stamps are kept for tiles of kTile x kTile pixels
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * m_width + x; }
    std::size_t TileIndex(int tx, int ty) const { return static_cast<std::size_t>(ty) * m_tileColumns + tx; }

    int m_width;
    int m_height;
    int m_tileColumns;
    std::vector<float> m_across;  // kernels of odd length, the centre in the middle
    std::vector<float> m_down;
    std::vector<TVec3> m_field;
    std::vector<int> m_stamps;
};

// A change must gain more than the rounding of the field could account for.
constexpr float kLeastGain = 1e-3f;

constexpr float Dot(const TVec3& a, const TVec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

template <class TChoices> class TBlurredRefiner {
public:
    TBlurredRefiner(const TRefinementPicture& picture, const TChoices& choices, TByteMap& map)
        : m_picture(picture), m_choices(choices), m_map(map),
          m_field(picture.width, picture.height, picture.pixelWidth, SeenDifferences()), m_self(m_field.Weight(0, 0))
    {
    }

    // One pass over the picture; whether it changed anything. A pixel whose field no change has
    // reached since it was last tried would choose as it did then, and is passed over.
    bool Pass()
    {
        ++m_pass;
        bool changed = false;
        for (int y = 0; y < m_picture.height; ++y)
            for (int x = 0; x < m_picture.width; ++x) {
                if (m_picture.Outside(x, y)) continue;
                if (Unsettled(x, y) && TryColours(x, y)) changed = true;
                if (x + 1 < m_picture.width && TrySwap(x, y, x + 1, y)) changed = true;
                if (y + 1 < m_picture.height && TrySwap(x, y, x, y + 1)) changed = true;
            }
        return changed;
    }

private:
    std::vector<TVec3> SeenDifferences() const
    {
        std::vector<TVec3> differences(static_cast<std::size_t>(m_picture.width) * m_picture.height);
        for (int y = 0; y < m_picture.height; ++y)
            for (int x = 0; x < m_picture.width; ++x) {
                if (m_picture.Outside(x, y)) continue;
                const std::size_t i = static_cast<std::size_t>(y) * m_picture.width + x;
                differences[i] = m_choices.Seen(x, y)[ColourAt(x, y)] - m_choices.Metric(x, y).Apply(m_picture.target[i]);
            }
        return differences;
    }

    std::uint8_t ColourAt(int x, int y) const { return m_map.Value(x * m_picture.pixelWidth, y); }

    void Change(int x, int y, std::uint8_t from, std::uint8_t to, std::span<const TVec3> seen)
    {
        m_field.Add(x, y, seen[to] - seen[from], m_pass);
        for (int k = 0; k < m_picture.pixelWidth; ++k) m_map.SetValue(x * m_picture.pixelWidth + k, y, to);
    }

    // Whether a change has reached the pixel since the pass before (the first pass tries every pixel).
    bool Unsettled(int x, int y) const { return m_pass == 1 || m_field.Stamp(x, y) >= m_pass - 1; }

    // The pixel takes the allowed colour that lowers the error most, if any does: the error changes
    // by self (|c - wanted|^2 - |present - wanted|^2) for colour c, seen.
    bool TryColours(int x, int y)
    {
        const std::uint8_t present = ColourAt(x, y);
        const std::span<const TVec3> seen = m_choices.Seen(x, y);
        const TVec3 wanted = seen[present] - m_field.At(x, y) * (1.0f / m_self);
        const std::uint8_t best = m_choices.Nearest(x, y, wanted);
        if (best == present ||
            m_self * (SquaredLength(seen[best] - wanted) - SquaredLength(seen[present] - wanted)) >= -kLeastGain)
            return false;
        Change(x, y, present, best, seen);
        return true;
    }

    // The two neighbours exchange their colours where both may and it lowers the error.
    bool TrySwap(int x, int y, int nx, int ny)
    {
        if (m_picture.Outside(nx, ny) || (!Unsettled(x, y) && !Unsettled(nx, ny))) return false;
        const std::uint8_t a = ColourAt(x, y), b = ColourAt(nx, ny);
        if (a == b || !m_choices.Allows(x, y, b) || !m_choices.Allows(nx, ny, a)) return false;
        const std::span<const TVec3> seenA = m_choices.Seen(x, y), seenB = m_choices.Seen(nx, ny);
        const TVec3 stepA = seenA[b] - seenA[a], stepB = seenB[a] - seenB[b];
        const float change = 2 * (Dot(stepA, m_field.At(x, y)) + Dot(stepB, m_field.At(nx, ny))) +
                             m_self * (SquaredLength(stepA) + SquaredLength(stepB)) +
                             2 * m_field.Weight(nx - x, ny - y) * Dot(stepA, stepB);
        if (change >= -kLeastGain) return false;
        Change(x, y, a, b, seenA);
        Change(nx, ny, b, a, seenB);
        return true;
    }

    const TRefinementPicture& m_picture;
    const TChoices& m_choices;
    TByteMap& m_map;
    TBlurredField m_field;
    float m_self;  // the blur met twice at no distance
    int m_pass = 0;
};

// Refines the map (work pixel (x, y) is map pixels x * pixelWidth .. x * pixelWidth + pixelWidth - 1
// of line y) in at most `passes` passes over the picture, stopping once a pass changes nothing.
template <class TChoices>
void RefineBlurred(const TRefinementPicture& picture, const TChoices& choices, TByteMap& map, int passes)
{
    if (picture.width <= 0 || picture.height <= 0) return;
    TBlurredRefiner<TChoices> refiner(picture, choices, map);
    for (int pass = 0; pass < passes && refiner.Pass(); ++pass) {
    }
}

}  // namespace velkar
