#include "formats/fli/FliLayout.h"

#include "core/TByteReader.h"
#include "formats/packing/UnpackEscapeRle.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace velkar {
namespace {

// The raw buffer of the single-screen FLI formats.
constexpr std::size_t kFliRawBufferSize = 24000;
// The wrap-around sizes: colour RAM and banks wrap inside 1024 bytes, the bitmap inside the full
// 8192-byte area (BFLI's lower half uses both). Both are powers of two, so wrapping is a mask.
constexpr int kSlotMask = static_cast<int>(kScreenBankSize) - 1;
constexpr std::size_t kBitmapAreaSize = 8192;
constexpr int kBitmapAreaMask = static_cast<int>(kBitmapAreaSize) - 1;

// The three bytes that decide one cell line: screen byte, colour RAM byte and bitmap byte.
struct TCellLine {
    std::uint8_t screen;
    std::uint8_t colourRam;
    std::uint8_t bitmap;
};

// A screen copied once into full-size, zero-padded arrays, so that the renderers read every cell
// line without a bounds test (a view shorter than its area reads 0 past its end). The renderers
// build each cell line's eight pixels first and store them at once.
class TPaddedScreen {
public:
    explicit TPaddedScreen(const TFliScreen& screen) : m_cellShift(screen.cellShift)
    {
        CopyPadded(screen.colourRam, m_colourRam);
        CopyPadded(screen.banks, m_banks);
        CopyPadded(screen.bitmap, m_bitmap);
    }

    TCellLine CellLine(int cell, int line) const
    {
        const int shifted = cell - m_cellShift;
        const auto slot = static_cast<std::size_t>(shifted & kSlotMask);
        const auto bitmapIndex = static_cast<std::size_t>(((8 * shifted) & kBitmapAreaMask) + line);
        return {m_banks[static_cast<std::size_t>(line) * kScreenBankSize + slot], m_colourRam[slot],
                m_bitmap[bitmapIndex]};
    }

private:
    template <std::size_t N>
    static void CopyPadded(std::span<const std::uint8_t> from, std::array<std::uint8_t, N>& to)
    {
        const std::size_t count = std::min(from.size(), N);
        std::copy_n(from.begin(), count, to.begin());
        std::fill(to.begin() + static_cast<std::ptrdiff_t>(count), to.end(), 0);
    }

    int m_cellShift;
    std::array<std::uint8_t, kScreenBankSize> m_colourRam;
    std::array<std::uint8_t, kFliBanksSize> m_banks;
    std::array<std::uint8_t, kBitmapAreaSize> m_bitmap;
};

bool AllDifferentNonBackground(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t background)
{
    return a != b && b != c && a != c && a != background && b != background && c != background;
}

constexpr std::uint64_t kPixelPair = 0x0101;

// The eight bytes of value at out, lowest first.
void StoreLittleEndian(std::uint8_t* out, std::uint64_t value)
{
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, &value, sizeof value);
    } else {
        for (int i = 0; i < 8; ++i) out[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

}  // namespace

std::uint16_t LoadAddressOf(std::span<const std::uint8_t> file)
{
    return TByteReader(file).U16Le();
}

TFliScreen TFliMemory::Screen() const
{
    const std::span<const std::uint8_t> memory(image);
    return {memory.subspan(layout.colourRam, kCellCount), memory.subspan(layout.banks, kFliBanksSize),
            memory.subspan(layout.bitmap, kBitmapSize)};
}

std::optional<TFliMemory> ReadFliMemory(std::span<const std::uint8_t> file, std::span<const TFliFileLayout> layouts,
                                        std::string_view extension)
{
    const auto raw = file.first(std::min(file.size(), kFliRawBufferSize));
    const std::uint16_t loadAddress = LoadAddressOf(raw);
    const auto layout = std::find_if(layouts.begin(), layouts.end(), [&](const TFliFileLayout& candidate) {
        return candidate.loadAddress == loadAddress && (candidate.extension.empty() || candidate.extension == extension);
    });
    if (layout == layouts.end()) return std::nullopt;
    if (raw.size() != layout->expectedSize)
        return TFliMemory{UnpackEscapeRle(raw, kFliPackedDataStart, kFliPackEscape, layout->expectedSize), *layout};
    std::vector<std::uint8_t> image(layout->expectedSize, 0);
    const auto data = raw.subspan(kLoadAddressSize);
    std::copy(data.begin(), data.end(), image.begin());
    return TFliMemory{std::move(image), *layout};
}

void RenderMulticolourFli(const TFliScreen& view, TByteMap& map, int firstRow)
{
    static constexpr TLineBackgrounds kBlackLines{};
    RenderMulticolourFli(view, kBlackLines, map, firstRow);
}

void RenderMulticolourFli(const TFliScreen& view, const TLineBackgrounds& backgrounds, TByteMap& map, int firstRow)
{
    const TPaddedScreen screen(view);
    for (int y = 0; y < kC64Height; ++y) {
        std::uint8_t* row = map.ScanLine(firstRow + y);
        for (int column = 0; column < kCellColumns; ++column) {
            const TCellLine cell = screen.CellLine(kCellColumns * (y / 8) + column, y % 8);
            // Each bit pair picks a colour for two pixels: the four pairs as four 16-bit halves of
            // one 64-bit store, the leftmost pair first in memory.
            const std::array<std::uint64_t, 4> pairs{(backgrounds[static_cast<std::size_t>(y)] & 15) * kPixelPair,
                                                     (cell.screen >> 4) * kPixelPair, (cell.screen & 15) * kPixelPair,
                                                     (cell.colourRam & 15) * kPixelPair};
            const unsigned bits = cell.bitmap;
            const std::uint64_t pixels = pairs[bits >> 6] | pairs[(bits >> 4) & 3] << 16 |
                                         pairs[(bits >> 2) & 3] << 32 | pairs[bits & 3] << 48;
            StoreLittleEndian(row + 8 * column, pixels);
        }
    }
}

void RenderHiresFli(const TFliScreen& view, TByteMap& map)
{
    const TPaddedScreen screen(view);
    for (int y = 0; y < kC64Height; ++y) {
        std::uint8_t* row = map.ScanLine(y);
        for (int column = 0; column < kCellColumns; ++column) {
            const TCellLine cell = screen.CellLine(kCellColumns * (y / 8) + column, y % 8);
            const std::uint8_t set = cell.screen >> 4;
            const std::uint8_t clear = cell.screen & 15;
            std::array<std::uint8_t, 8> pixels;
            for (std::size_t bit = 0; bit < 8; ++bit) pixels[bit] = ((cell.bitmap >> (7 - bit)) & 1) ? set : clear;
            std::copy(pixels.begin(), pixels.end(), row + 8 * column);
        }
    }
}

bool LineNeedsThreeColours(const TFliLine& line, std::uint8_t background)
{
    const auto [p0, p1, p2, p3] = line;
    return AllDifferentNonBackground(p0, p1, p2, background) || AllDifferentNonBackground(p1, p2, p3, background) ||
           AllDifferentNonBackground(p0, p1, p3, background) || AllDifferentNonBackground(p0, p2, p3, background);
}

void TColourVote::Add(const TFliLine& line, std::uint8_t background)
{
    if (!LineNeedsThreeColours(line, background)) return;
    for (const std::uint8_t value : line) ++m_counts[value & 15];
}

std::uint8_t TColourVote::Winner() const
{
    std::uint8_t winner = 15;
    for (int value = 14; value >= 0; --value)
        if (m_counts[static_cast<std::size_t>(value)] > m_counts[winner]) winner = static_cast<std::uint8_t>(value);
    return winner;
}

}  // namespace velkar
