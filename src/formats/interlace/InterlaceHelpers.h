#pragma once

// What the interlaced picture classes share. An interlaced picture is two C64 frames that the
// machine shows in turn, one per screen refresh, so the eye sees at every pixel the mix of the two
// colours. The mix depends only on the two colours' luminance ranks: a pixel is stored as
// the mixed-colour index 16 * a + b (a = the rank in the first frame, b = in the second) and drawn
// through the fixed mixed-colour table.

#include "core/C64Colours.h"
#include "core/ImagesOptions.h"
#include "core/TGraphic.h"
#include "core/TByteMap.h"
#include "core/TByteReader.h"
#include "formats/C64Bitmap.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

namespace velkar {

// In FLI modes the VIC-II cannot fetch screen RAM for the first three character columns of a
// line (the "FLI bug"): they show whatever is on the data bus.
constexpr int kFliBugColumns = 24;

// The ranks of a mixed-colour index and back.
constexpr std::uint8_t FirstRank(std::uint8_t mixed) { return static_cast<std::uint8_t>(mixed >> 4); }
constexpr std::uint8_t SecondRank(std::uint8_t mixed) { return static_cast<std::uint8_t>(mixed & 15); }
constexpr std::uint8_t MixedIndex(std::uint8_t firstRank, std::uint8_t secondRank)
{
    return static_cast<std::uint8_t>(16 * (firstRank & 15) + (secondRank & 15));
}

// A fixed-size slice of a memory image; the image must be large enough (a layout fault otherwise).
template <std::size_t N>
std::span<const std::uint8_t, N> FixedSlice(std::span<const std::uint8_t> image, std::size_t offset)
{
    if (offset > image.size() || image.size() - offset < N) throw std::logic_error("memory image too small for its layout");
    return image.subspan(offset).template first<N>();
}

// The little-endian load address at the start of a C64 file (0 where the file is too short).
constexpr std::uint16_t LoadAddressOf(std::span<const std::uint8_t> file)
{
    return static_cast<std::uint16_t>(ByteAt(file, 0) | (ByteAt(file, 1) << 8));
}

// The bytes from offset on (none when the file is shorter).
constexpr std::span<const std::uint8_t> BytesFrom(std::span<const std::uint8_t> file, std::size_t offset)
{
    return offset < file.size() ? file.subspan(offset) : std::span<const std::uint8_t>();
}

// A memory image of exactly size bytes, zero past what the source holds.
std::vector<std::uint8_t> CopiedMemoryImage(std::span<const std::uint8_t> source, std::size_t size);
// UnpackEscapeRle into a memory image of exactly size bytes: what a last run would write beyond it
// is dropped, so nothing lands outside the image.
std::vector<std::uint8_t> UnpackedMemoryImage(std::span<const std::uint8_t> source, std::size_t start,
                                              std::uint8_t escape, std::size_t limit, std::size_t size);

// The mixed-colour table, converted from its constant strings once: each picture copies it.
const TMixTable& FixedMixTable();

// The picture of an index map through colours, drawn over the picture's pixels where it already
// has the map's size (a picture of another size is resized first).
void DrawMixedColours(const TByteMap& map, const TColourList& colours, TBitmap32& picture);

// What the interlaced picture classes hold beyond the contract: the fixed mixed-colour table the
// index map is drawn through, and the Images options read when the object is created.
template <class TDerived>
class TInterlacedPicture : public TGraphicOf<TDerived> {
protected:
    TInterlacedPicture() : m_mixTable(FixedMixTable()), m_options(LoadImagesOptions())
    {
        // Ranks 0 in both frames: black, the colour of the mixed-colour table's entry 0.
        this->m_indexMap.SetSize(kC64Width, kC64Height);
        this->m_picture.SetSize(kC64Width, kC64Height);
    }

    // The index map of mixed-colour indices becomes the picture.
    void ShowIndexMap() { DrawMixedColours(this->m_indexMap, m_mixTable, this->m_picture); }
    // A file that fails the format's checks shows black (ranks 0 in both frames).
    void ShowUnrecognised()
    {
        this->MarkUnrecognised();
        this->m_indexMap.SetSize(kC64Width, kC64Height);
        ShowIndexMap();
    }

public:
    // The Images options the next load shows the frames by, instead of the settings file's.
    void UseImagesOptions(const TImagesOptions& options) { m_options = options; }

protected:
    const TImagesOptions& Options() const { return m_options; }

private:
    TMixTable m_mixTable;
    TImagesOptions m_options;
};

// ---- Reading

// One multicolour frame. Bit pair 00 shows the background, 01 the screen byte's high nibble, 10 its
// low nibble, 11 the colour RAM.
struct TMulticolourFrame {
    std::span<const std::uint8_t, kBitmapSize> bitmap;
    // One screen RAM for all lines (bankStride 0), or the eight FLI banks one per line of a cell
    // (bankStride 1024).
    std::span<const std::uint8_t> screens;
    std::size_t bankStride = 0;
    std::span<const std::uint8_t, kCellCount> colourRam;
    std::array<std::uint8_t, kC64Height> backgrounds{};  // per picture line, low nibble
    // FLIBug 1: the FLI-bug columns take colour 9 for both screen nibbles.
    bool brownFliBugColumns = false;
};

// A hires FLI frame: a set pixel shows the high nibble of its line's screen byte, a clear one the
// low nibble; the eight banks serve lines 0..7 of every cell.
struct THiresFliFrame {
    std::span<const std::uint8_t, kBitmapSize> bitmap;
    std::span<const std::uint8_t, 8 * kScreenBankSize> banks;
};

struct TFrameMixing {
    // Move1: the second frame one pixel to the left, column 0 mixed with black.
    bool shiftSecondFrame = false;
    // FLIBug 2: the FLI-bug columns black.
    bool blankFliBugColumns = false;
};

// Decodes both frames into their luminance ranks and fills mixed (made 320 x 200) with the
// mixed-colour indices. Works row by row: nothing per pixel is allocated.
void MixMulticolourFrames(const TMulticolourFrame& first, const TMulticolourFrame& second, const TFrameMixing& mixing,
                          TByteMap& mixed);
void MixHiresFliFrames(const THiresFliFrame& first, const THiresFliFrame& second, const TFrameMixing& mixing,
                       TByteMap& mixed);
// Two rows of luminance ranks of the same width become mixed-colour indices in out.
void MixRankRow(std::span<const std::uint8_t> first, std::span<const std::uint8_t> second, const TFrameMixing& mixing,
                std::uint8_t* out);

// Pictures of any size: decodeRow(frame, y, ranks) writes the width ranks of row y of frame 0 or 1;
// mixed is made width x height and filled row by row, nothing per pixel allocated.
template <class TDecodeRow>
void MixRankRows(int width, int height, const TFrameMixing& mixing, TByteMap& mixed, TDecodeRow decodeRow)
{
    if (mixed.Width() != width || mixed.Height() != height) mixed.SetSizeForOverwrite(width, height);
    std::vector<std::uint8_t> first(static_cast<std::size_t>(width));
    std::vector<std::uint8_t> second(first.size());
    for (int y = 0; y < height; ++y) {
        decodeRow(0, y, first.data());
        decodeRow(1, y, second.data());
        MixRankRow(first, second, mixing, mixed.ScanLine(y));
    }
}

// Decoders that build eight pixels of a byte at once: a word of eight pixel bytes, pixel 0 first in
// memory (the low byte of the word on the little-endian machines this is built for). The mask of a
// hires byte has 0xFF in the bytes of its set pixels.
static_assert(std::endian::native == std::endian::little);
inline constexpr std::array<std::uint64_t, 256> kHiresSetMasks = [] {
    std::array<std::uint64_t, 256> masks{};
    for (unsigned bits = 0; bits < 256; ++bits)
        for (unsigned x = 0; x < 8; ++x)
            if ((bits >> (7 - x)) & 1) masks[bits] |= std::uint64_t{0xFF} << (8 * x);
    return masks;
}();
constexpr std::uint64_t HiresSetMask(std::uint8_t bits) { return kHiresSetMasks[bits]; }
constexpr std::uint64_t SpreadToEight(std::uint8_t value) { return value * 0x0101010101010101ull; }
inline void StoreEightPixels(std::uint8_t* out, std::uint64_t pixels) { std::memcpy(out, &pixels, sizeof pixels); }

// ---- Writing

using TRankCounts = std::array<int, 16>;

// Ties between equal counts go to the highest or the lowest rank.
std::uint8_t HighestRankWithLargestCount(const TRankCounts& counts);
std::uint8_t LowestRankWithLargestCount(const TRankCounts& counts);

// The ranks that pixels of mixed-colour indices use, both ranks of each: bit r set for rank r.
std::uint16_t RanksUsed(std::span<const std::uint8_t> pixels);
int CountOfRanksUsed(std::span<const std::uint8_t> pixels);
// Adds both ranks of every pixel to counts.
void CountBothRanks(std::span<const std::uint8_t> pixels, TRankCounts& counts);

// The four pixel pairs of cell column column on line y, read at their even columns.
std::array<std::uint8_t, 4> CellLinePairs(const TByteMap& map, int column, int y);

// The distances between all pairs of mixed colours of a table, computed once: the writers compare
// millions of them.
class TMixedDistances {
public:
    explicit TMixedDistances(const TMixTable& mixTable);
    double operator()(std::uint8_t a, std::uint8_t b) const { return m_distances[256 * std::size_t{a} + b]; }

private:
    std::vector<double> m_distances;
};

// The distances of the fixed mixed-colour table.
const TMixedDistances& FixedMixedDistances();

struct TCandidateChoice {
    std::uint8_t value = 0;
    double distance = 0;
};
// The candidate nearest to pixel; among equal distances the later candidate wins.
TCandidateChoice NearestCandidate(const TMixedDistances& distances, std::uint8_t pixel,
                                  std::span<const std::uint8_t> candidates);

// The multicolour bit pair that shows rank in a frame: the colour RAM first, then the low and the
// high screen nibble, else the background. (The rank tables are a permutation, so comparing ranks
// is comparing colours.)
constexpr std::uint8_t MulticolourBitPair(std::uint8_t rank, std::uint8_t colourRamRank, std::uint8_t lowRank,
                                          std::uint8_t highRank)
{
    if (rank == colourRamRank) return 3;
    if (rank == lowRank) return 2;
    if (rank == highRank) return 1;
    return 0;
}

// The ranks of one frame (FirstRank or SecondRank) of four pixels.
std::array<std::uint8_t, 4> RanksOf(const std::array<std::uint8_t, 4>& pixels, std::uint8_t (*rankOf)(std::uint8_t));

// The bitmap byte of a cell line from the ranks its four pairs show in one frame.
std::uint8_t MulticolourBitmapByte(const std::array<std::uint8_t, 4>& ranks, std::uint8_t colourRamRank,
                                   std::uint8_t lowRank, std::uint8_t highRank);

// The screen byte of a frame: high nibble and low nibble as C64 colours.
constexpr std::uint8_t ScreenByteOfRanks(std::uint8_t highRank, std::uint8_t lowRank)
{
    return static_cast<std::uint8_t>(16 * LumaToC64[highRank & 15] + LumaToC64[lowRank & 15]);
}

// The map a writer encodes: 320 x 200, the given map's pixels from column firstColumn on, rows
// unmoved, zero (black) elsewhere; what lies beyond 320 x 200 is left out.
TByteMap FitToScreen(const TByteMap& map, int firstColumn);

}  // namespace velkar
