#include "imaging/PaletteDither.h"

#include "core/WorkProgress.h"

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>
#include <vector>

namespace velkar {

namespace {

// Errors are carried in sixteenths, so the weights stay whole numbers; a pixel takes its carried
// error rounded to the nearest whole step.
constexpr int kWeightAhead = 7;
constexpr int kWeightBehindBelow = 3;
constexpr int kWeightBelow = 5;
constexpr int kWeightAheadBelow = 1;
constexpr int kWeightShift = 4;

struct TChannels {
    int red = 0, green = 0, blue = 0;
};

// The nearest palette entry of every colour already met, exactly as a full search would give it.
// Dithered photographs meet the same few thousand colours again and again.
class TNearestEntryCache {
public:
    explicit TNearestEntryCache(std::span<const TColour32> palette)
    {
        // A later entry of a colour already listed can never be the nearest (ties go to the
        // lowest entry), so the search looks at each colour once: half of the mixed-colour table.
        for (std::size_t i = 0; i < palette.size(); ++i) {
            const TColour32 colour = palette[i] & 0xFFFFFFu;
            const bool listed = std::any_of(m_entries.begin(), m_entries.end(),
                                            [colour](const TEntry& e) { return e.colour == colour; });
            if (!listed) m_entries.push_back({colour, RedOf(colour), GreenOf(colour), BlueOf(colour), i});
        }
        m_slots.fill(kEmpty);
    }

    std::size_t Nearest(int red, int green, int blue)
    {
        const std::uint32_t colour = (std::uint32_t(red) << 16) | (std::uint32_t(green) << 8) | std::uint32_t(blue);
        std::uint64_t& slot = m_slots[Hash(colour)];
        if (slot >> 32 == colour) return static_cast<std::size_t>(slot & 0xFFFFFFFFu);
        const std::size_t entry = Search(red, green, blue);
        slot = (std::uint64_t{colour} << 32) | entry;
        return entry;
    }

private:
    static constexpr std::size_t kSlotBits = 14;
    static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};  // no colour has the top byte set

    static std::size_t Hash(std::uint32_t colour)
    {
        return static_cast<std::size_t>((colour * 2654435761u) >> (32 - kSlotBits));
    }

    std::size_t Search(int red, int green, int blue) const
    {
        std::size_t best = 0;
        int bestDistance = 0x7FFFFFFF;
        for (const TEntry& entry : m_entries) {
            const int dr = red - entry.red;
            int distance = dr * dr;
            if (distance >= bestDistance) continue;  // the other channels only add to it
            const int dg = green - entry.green;
            const int db = blue - entry.blue;
            distance += dg * dg + db * db;
            if (distance < bestDistance) {
                best = entry.index;
                bestDistance = distance;
            }
        }
        return best;
    }

    struct TEntry {
        TColour32 colour;
        int red, green, blue;
        std::size_t index;
    };
    std::vector<TEntry> m_entries;
    std::array<std::uint64_t, std::size_t{1} << kSlotBits> m_slots;
};

int WithError(int value, int carried)
{
    return std::clamp(value + ((carried + (1 << (kWeightShift - 1))) >> kWeightShift), 0, 255);
}

void Carry(TChannels& to, const TChannels& error, int weight)
{
    to.red += error.red * weight;
    to.green += error.green * weight;
    to.blue += error.blue * weight;
}

}  // namespace

std::vector<std::uint8_t> DitherToPaletteIndices(const TBitmap32& picture, std::span<const TColour32> palette)
{
    if (palette.empty() || palette.size() > 256) throw std::invalid_argument("DitherToPalette: 1 to 256 colours");
    const int width = picture.Width();
    std::vector<std::uint8_t> result(static_cast<std::size_t>(width) * picture.Height());
    auto cache = std::make_unique<TNearestEntryCache>(palette);
    // One spare entry on each side, so the neighbours of the edge pixels need no test.
    std::vector<TChannels> thisRow(static_cast<std::size_t>(width) + 2);
    std::vector<TChannels> nextRow(thisRow.size());

    for (int y = 0; y < picture.Height(); ++y) {
        ReportRows(y, picture.Height());
        const bool forward = y % 2 == 0;
        const int step = forward ? 1 : -1;
        const TColour32* in = picture.ScanLine(y);
        std::uint8_t* out = result.data() + static_cast<std::size_t>(y) * width;
        std::fill(nextRow.begin(), nextRow.end(), TChannels{});
        for (int i = 0; i < width; ++i) {
            const int x = forward ? i : width - 1 - i;
            const std::size_t at = static_cast<std::size_t>(x) + 1;
            const TChannels& carried = thisRow[at];
            const int red = WithError(RedOf(in[x]), carried.red);
            const int green = WithError(GreenOf(in[x]), carried.green);
            const int blue = WithError(BlueOf(in[x]), carried.blue);
            const std::size_t entry = cache->Nearest(red, green, blue);
            const TColour32 chosen = palette[entry];
            out[x] = static_cast<std::uint8_t>(entry);
            const TChannels error{red - RedOf(chosen), green - GreenOf(chosen), blue - BlueOf(chosen)};
            Carry(thisRow[at + step], error, kWeightAhead);
            Carry(nextRow[at - step], error, kWeightBehindBelow);
            Carry(nextRow[at], error, kWeightBelow);
            Carry(nextRow[at + step], error, kWeightAheadBelow);
        }
        std::swap(thisRow, nextRow);
    }
    return result;
}

TBitmap32 DitherToPalette(const TBitmap32& picture, std::span<const TColour32> palette)
{
    const std::vector<std::uint8_t> entries = DitherToPaletteIndices(picture, palette);
    TBitmap32 result(picture.Width(), picture.Height());
    for (std::size_t i = 0; i < entries.size(); ++i) result.Bits()[i] = palette[entries[i]] | 0xFF000000u;
    return result;
}

}  // namespace velkar
