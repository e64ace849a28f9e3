/*
 * Builds a palette either by listing the distinct colours or by median cut, and maps pixels to
 * positions for the first of these. Median cut tallies pixels into 32768 cells of the colour cube,
 * keeping full 8-bit channel sums beside the counts, and gathers the used cells into one list.
 * Boxes are ranges of that list, which splitting reorders in place, and the final colours come
 * from the sums rather than the coarse cells.
 */
#include "imaging/PaletteReduction.h"

#include "core/ColourDistance.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace velkar {
namespace {

constexpr TColour32 kRgbMask = 0x00FFFFFFu;
constexpr int kCubeBits = 5;
constexpr int kCubeSide = 1 << kCubeBits;

struct TCubeColour {
    std::array<int, 3> channel;  // red, green, blue at 5 bits
    std::uint64_t count;
};

// Boxes cover the colour list without gaps or overlap, so sorting inside one leaves the ranges of
// the others valid.
struct TBox {
    std::size_t begin;
    std::size_t end;  // in the colour list, end excluded
};

// Red takes the top five bits, green the middle, blue the lowest: (255, 128, 8) gives 31, 16, 1
// and so 31744 + 512 + 1 = 32257. MeanColour and MedianCutPalette rely on the same layout, so all
// three must change together.
int CubeIndex(TColour32 c)
{
    return ((RedOf(c) >> 3) << (2 * kCubeBits)) | ((GreenOf(c) >> 3) << kCubeBits) | (BlueOf(c) >> 3);
}

// The side of a box with the largest extent, and that extent.
std::pair<int, int> WidestSide(const std::vector<TCubeColour>& colours, const TBox& box)
{
    int bestSide = 0;
    int bestExtent = -1;
    for (int side = 0; side < 3; ++side) {
        int low = kCubeSide;
        int high = -1;
        for (std::size_t i = box.begin; i < box.end; ++i) {
            low = std::min(low, colours[i].channel[side]);
            high = std::max(high, colours[i].channel[side]);
        }
        if (high - low > bestExtent) {
            bestExtent = high - low;
            bestSide = side;
        }
    }
    return {bestSide, bestExtent};
}

// Splits the box at the weighted median of its widest side; false when it holds one colour.
bool SplitBox(std::vector<TCubeColour>& colours, const TBox& box, TBox& lower, TBox& upper)
{
    if (box.end - box.begin < 2) return false;
    const auto [side, extent] = WidestSide(colours, box);
    if (extent <= 0) return false;
    std::sort(colours.begin() + static_cast<std::ptrdiff_t>(box.begin), colours.begin() + static_cast<std::ptrdiff_t>(box.end),
              [side = side](const TCubeColour& a, const TCubeColour& b) { return a.channel[side] < b.channel[side]; });
    std::uint64_t total = 0;
    for (std::size_t i = box.begin; i < box.end; ++i) total += colours[i].count;
    std::uint64_t running = 0;
    std::size_t split = box.begin + 1;
    // Stops one short of the end, so the upper part keeps at least one colour. Counts 6, 1, 1
    // split after the first, as 12 >= 8; counts 1, 1, 8 never reach half here and split after the
    // second.
    for (std::size_t i = box.begin; i + 1 < box.end; ++i) {
        running += colours[i].count;
        split = i + 1;
        if (running * 2 >= total) break;
    }
    lower = {box.begin, split};
    upper = {split, box.end};
    return true;
}

TColour32 MeanColour(const std::vector<TCubeColour>& colours, const TBox& box,
                     const std::vector<std::array<std::uint64_t, 3>>& sums)
{
    std::array<std::uint64_t, 3> total{};
    std::uint64_t count = 0;
    for (std::size_t i = box.begin; i < box.end; ++i) {
        const auto& c = colours[i];
        const int index = (c.channel[0] << (2 * kCubeBits)) | (c.channel[1] << kCubeBits) | c.channel[2];
        for (int k = 0; k < 3; ++k) total[static_cast<std::size_t>(k)] += sums[static_cast<std::size_t>(index)][static_cast<std::size_t>(k)];
        count += c.count;
    }
    // Adding half the count rounds to nearest: a total of 5 over 2 pixels gives 3. The count is
    // not zero, as each box holds at least one cell that met a pixel.
    auto mean = [&](int k) { return static_cast<std::uint8_t>((total[static_cast<std::size_t>(k)] + count / 2) / count); };
    return Colour32(mean(0), mean(1), mean(2));
}

}  // namespace

std::vector<TColour32> ExactPalette(std::span<const TColour32> pixels, std::size_t maxColours)
{
    std::vector<TColour32> palette;
    std::unordered_map<TColour32, std::size_t> seen;
    for (const TColour32 pixel : pixels) {
        const TColour32 colour = (pixel & kRgbMask) | kOpaqueBlack;
        if (seen.emplace(colour, palette.size()).second) {
            // Checked before adding, so exactly maxColours colours still succeed and one more
            // gives up.
            if (palette.size() == maxColours) return {};
            palette.push_back(colour);
        }
    }
    return palette;
}

std::vector<std::uint8_t> MapToExactPalette(std::span<const TColour32> pixels, std::span<const TColour32> palette)
{
    std::unordered_map<TColour32, std::uint8_t> index;
    // Keys include alpha, so the entries must carry the same forced alpha as the pixels below.
    // Positions are narrowed to a byte, which limits the palette to 256 entries.
    for (std::size_t i = 0; i < palette.size(); ++i) index.emplace(palette[i], static_cast<std::uint8_t>(i));
    std::vector<std::uint8_t> out(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) out[i] = index[(pixels[i] & kRgbMask) | kOpaqueBlack];
    return out;
}

std::vector<TColour32> MedianCutPalette(std::span<const TColour32> pixels, std::size_t maxColours)
{
    std::vector<std::array<std::uint64_t, 3>> sums(std::size_t{1} << (3 * kCubeBits));
    std::vector<std::uint64_t> counts(sums.size());
    for (const TColour32 pixel : pixels) {
        const auto index = static_cast<std::size_t>(CubeIndex(pixel));
        ++counts[index];
        sums[index][0] += RedOf(pixel);
        sums[index][1] += GreenOf(pixel);
        sums[index][2] += BlueOf(pixel);
    }
    std::vector<TCubeColour> colours;
    for (std::size_t i = 0; i < counts.size(); ++i)
        if (counts[i] != 0)
            colours.push_back({{static_cast<int>(i >> (2 * kCubeBits)), static_cast<int>((i >> kCubeBits) & (kCubeSide - 1)),
                                static_cast<int>(i & (kCubeSide - 1))},
                               counts[i]});
    if (colours.empty()) return {};
    std::vector<TBox> boxes{{0, colours.size()}};
    // Split the box with the most colours each time; stop when no box can be split.
    while (boxes.size() < maxColours) {
        // Size here means cells, not pixels. If the largest box holds a single cell, so do the
        // others, which is why one failed split ends the loop.
        std::sort(boxes.begin(), boxes.end(), [](const TBox& a, const TBox& b) { return a.end - a.begin > b.end - b.begin; });
        TBox lower{}, upper{};
        if (!SplitBox(colours, boxes.front(), lower, upper)) break;
        boxes.front() = lower;
        boxes.push_back(upper);
    }
    std::vector<TColour32> palette;
    for (const TBox& box : boxes) palette.push_back(MeanColour(colours, box, sums));
    return palette;
}

}  // namespace velkar
