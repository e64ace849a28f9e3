/*
 * Turns the two frames of an interlaced C64 picture into one map of mixed indices, and gives
 * encoders the counting and nearest-match helpers for the way back. Each frame is decoded a line
 * at a time into luminance ranks, and MixRankRow joins the two rows so that a mixed index holds
 * the first frame's rank in its high nibble and the second's in its low one. DrawMixedColours then
 * looks these indices up in a colour list. The mask, mix and distance tables are built once, on
 * first use, and shared by later calls.
 */
#include "formats/interlace/InterlaceHelpers.h"

#include "core/ColourDistance.h"
#include "core/TBitmap32.h"
#include "formats/packing/UnpackEscapeRle.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace velkar {

const TMixTable& FixedMixTable()
{
    // A function-local static: the first call builds the table, and the reference returned stays
    // valid until the program ends.
    static const TMixTable table = BuildMixTable();
    return table;
}

// Treats the map and the picture as one unbroken run of pixels, without regard to lines. The
// colour list needs an entry for every index that occurs in the map, since the lookups are
// unchecked.
void DrawMixedColours(const TByteMap& map, const TColourList& colours, TBitmap32& picture)
{
    if (picture.Width() != map.Width() || picture.Height() != map.Height())
        picture.SetSizeForOverwrite(map.Width(), map.Height());
    const std::uint8_t* in = map.Bits();
    TColour32* out = picture.Bits();
    const TColour32* colour = colours.data();
    const std::size_t count = static_cast<std::size_t>(map.Width()) * static_cast<std::size_t>(map.Height());
    // Eight pixels a step, written out: the loop's own work (which coverage builds trace at every
    // comparison) stays small beside the lookups.
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        out[i + 0] = colour[in[i + 0]];
        out[i + 1] = colour[in[i + 1]];
        out[i + 2] = colour[in[i + 2]];
        out[i + 3] = colour[in[i + 3]];
        out[i + 4] = colour[in[i + 4]];
        out[i + 5] = colour[in[i + 5]];
        out[i + 6] = colour[in[i + 6]];
        out[i + 7] = colour[in[i + 7]];
    }
    // Takes the up to seven pixels left when the total is no multiple of 8; a 320 x 200 map leaves
    // none.
    for (; i < count; ++i) out[i] = colour[in[i]];
}

std::vector<std::uint8_t> CopiedMemoryImage(std::span<const std::uint8_t> source, std::size_t size)
{
    std::vector<std::uint8_t> image(size, 0);
    // A longer source is cut and a shorter one keeps the zeros behind it, so callers may index the
    // whole image: 5 bytes into a size of 8 leave three zeros.
    const std::size_t count = std::min(size, source.size());
    std::copy_n(source.begin(), count, image.begin());
    return image;
}

std::vector<std::uint8_t> UnpackedMemoryImage(std::span<const std::uint8_t> source, std::size_t start,
                                              std::uint8_t escape, std::size_t limit, std::size_t size)
{
    std::vector<std::uint8_t> image = UnpackEscapeRle(source, start, escape, limit);
    // The unpacked length depends on the data, so this both cuts and zero-fills to reach exactly
    // size bytes.
    image.resize(size, 0);
    return image;
}

namespace {

// Decoding writes the eight pixels of a cell line as one word: for every bitmap byte, a mask per
// colour source with 0xFF in the bytes of the pixels that source shows, in pixel order.
using TSourceMasks = std::array<std::uint64_t, 4>;

std::uint64_t MaskOfPixels(const std::array<bool, 8>& chosen)
{
    std::array<std::uint8_t, 8> bytes{};
    for (std::size_t i = 0; i < 8; ++i) bytes[i] = chosen[i] ? 0xFF : 0x00;
    std::uint64_t mask = 0;
    // Copied through memory rather than built with shifts, so that byte i in memory belongs to
    // pixel i whatever the machine's byte order.
    std::memcpy(&mask, bytes.data(), sizeof mask);
    return mask;
}

// Multicolour: source k (bit pair value k) of each pixel pair.
const std::array<TSourceMasks, 256>& MulticolourMasks()
{
    static const std::array<TSourceMasks, 256> table = [] {
        std::array<TSourceMasks, 256> masks{};
        for (unsigned bits = 0; bits < 256; ++bits)
            for (unsigned source = 0; source < 4; ++source) {
                std::array<bool, 8> chosen{};
                // Pixels x and x + 1 of a pair share two bits, the leftmost pair in bits 7 and 6.
                // For 0x1B (00 01 10 11) source 0 gets pixels 0 and 1, source 1 pixels 2 and 3,
                // and so on. Each pixel thus falls to exactly one source, which lets the decoder
                // join the four with a plain or.
                for (std::size_t x = 0; x < 8; ++x) chosen[x] = ((bits >> (6 - 2 * (x / 2))) & 3) == source;
                masks[bits][source] = MaskOfPixels(chosen);
            }
        return masks;
    }();
    return table;
}

using TRankRow = std::array<std::uint8_t, kC64Width>;

// The rank of every C64 colour in all eight bytes of a word.
constexpr std::array<std::uint64_t, 16> kSpreadRankOfColour = [] {
    std::array<std::uint64_t, 16> spread{};
    for (std::size_t colour = 0; colour < 16; ++colour) spread[colour] = SpreadToEight(C64ToLuma[colour]);
    return spread;
}();

// The background is taken per picture line, the screen byte from the bank of the line within the
// cell, and the colour RAM per cell. For y = 13 that is background 13, bank 5 and the second cell
// row. A stride of 0 makes all eight lines read the same bank.
void DecodeMulticolourRow(const TMulticolourFrame& frame, int y, TRankRow& ranks)
{
    const auto& masks = MulticolourMasks();
    const std::size_t line = static_cast<std::size_t>(y % 8);
    const std::size_t firstCell = CellOf(0, y);
    const std::uint64_t background = kSpreadRankOfColour[frame.backgrounds[static_cast<std::size_t>(y)] & 15];
    const std::uint8_t* bank = frame.screens.data() + frame.bankStride * line;
    const std::size_t brownColumns = frame.brownFliBugColumns ? kFliBugColumns / 8 : 0;
    for (std::size_t column = 0; column < kCellColumns; ++column) {
        const std::size_t cell = firstCell + column;
        // 0x99 puts colour 9 in both nibbles, so bit pairs 1 and 2 show it in these columns
        // whatever the bank holds; pairs 0 and 3 still use the background and the colour RAM.
        const std::uint8_t screen = column < brownColumns ? 0x99 : bank[cell];
        const TSourceMasks& mask = masks[frame.bitmap[8 * cell + line]];
        StoreEightPixels(ranks.data() + 8 * column, (mask[0] & background) | (mask[1] & kSpreadRankOfColour[screen >> 4]) |
                                                      (mask[2] & kSpreadRankOfColour[screen & 15]) |
                                                      (mask[3] & kSpreadRankOfColour[frame.colourRam[cell] & 15]));
    }
}

// Here a cell line has just two colours, both from its bank's screen byte: the high nibble where
// the mask is set, the low nibble elsewhere.
void DecodeHiresFliRow(const THiresFliFrame& frame, int y, TRankRow& ranks)
{
    const std::size_t line = static_cast<std::size_t>(y % 8);
    const std::size_t firstCell = CellOf(0, y);
    for (std::size_t column = 0; column < kCellColumns; ++column) {
        const std::size_t cell = firstCell + column;
        const std::uint8_t screen = frame.banks[kScreenBankSize * line + cell];
        const std::uint64_t set = HiresSetMask(frame.bitmap[8 * cell + line]);
        StoreEightPixels(ranks.data() + 8 * column,
                      (set & kSpreadRankOfColour[screen >> 4]) | (~set & kSpreadRankOfColour[screen & 15]));
    }
}

template <class TFrame>
void MixFramesByRow(const TFrame& first, const TFrame& second, const TFrameMixing& mixing, TByteMap& mixed,
                    void (*decodeRow)(const TFrame&, int, TRankRow&))
{
    // Every pixel is written below, so old contents need no clearing, and a map that already has
    // the right size is kept.
    if (mixed.Width() != kC64Width || mixed.Height() != kC64Height) mixed.SetSizeForOverwrite(kC64Width, kC64Height);
    TRankRow firstRanks{};
    TRankRow secondRanks{};
    for (int y = 0; y < kC64Height; ++y) {
        // The row buffers are reused without clearing, which works because a decoder fills all 40
        // cells of 8 pixels.
        decodeRow(first, y, firstRanks);
        decodeRow(second, y, secondRanks);
        MixRankRow(firstRanks, secondRanks, mixing, mixed.ScanLine(y));
    }
}

}  // namespace

// Both rows hold ranks 0..15, so a mixed index is a plain shift and or, eight pixels at a time (a
// rank's high nibble is zero: nothing crosses into the next byte). The rows may have any width.
void MixRankRow(std::span<const std::uint8_t> first, std::span<const std::uint8_t> second, const TFrameMixing& mixing,
                std::uint8_t* out)
{
    // The first row sets the width; the second must be long enough to match it.
    const std::size_t width = first.size();
    // Shifted, pixel x of the second frame shows its pixel x - 1, and black enters at the left.
    const std::size_t shift = mixing.shiftSecondFrame ? 1 : 0;
    std::size_t x = 0;
    // Writing pixel 0 apart also starts the loops at x = 1, so x - shift never falls below 0. At
    // width 320 the word loop then covers pixels 1 to 312 and the last loop 313 to 319.
    if (shift == 1 && width > 0) out[x++] = static_cast<std::uint8_t>(first[0] << 4);
    for (; x + 8 <= width; x += 8) {
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        std::memcpy(&a, first.data() + x, sizeof a);
        std::memcpy(&b, second.data() + (x - shift), sizeof b);
        StoreEightPixels(out + x, (a << 4) | b);
    }
    for (; x < width; ++x) out[x] = static_cast<std::uint8_t>((first[x] << 4) | second[x - shift]);
    // Done last because it overwrites mixed pixels; the minimum keeps a narrow row within its
    // bounds.
    if (mixing.blankFliBugColumns) std::fill_n(out, std::min<std::size_t>(width, kFliBugColumns), std::uint8_t{0});
}

void MixMulticolourFrames(const TMulticolourFrame& first, const TMulticolourFrame& second, const TFrameMixing& mixing,
                          TByteMap& mixed)
{
    // The furthest screen byte read is the last cell of bank 7, hence seven strides plus one
    // bank's cells. Checked before mixing, so a throw leaves the mixed map untouched.
    for (const TMulticolourFrame* frame : {&first, &second})
        if (frame->screens.size() < 7 * frame->bankStride + kCellCount) throw std::logic_error("screen banks too small");
    MixFramesByRow(first, second, mixing, mixed, DecodeMulticolourRow);
}

void MixHiresFliFrames(const THiresFliFrame& first, const THiresFliFrame& second, const TFrameMixing& mixing,
                       TByteMap& mixed)
{
    MixFramesByRow(first, second, mixing, mixed, DecodeHiresFliRow);
}

std::uint8_t HighestRankWithLargestCount(const TRankCounts& counts)
{
    // Counting down with a strict comparison leaves a tie with the higher rank: equal largest
    // counts at 3 and 9 give 9. All-zero counts give 15.
    std::uint8_t best = 15;
    for (int rank = 15; rank >= 0; --rank)
        if (counts[static_cast<std::size_t>(rank)] > counts[best]) best = static_cast<std::uint8_t>(rank);
    return best;
}

std::uint8_t LowestRankWithLargestCount(const TRankCounts& counts)
{
    // The mirror case: a tie between 3 and 9 gives 3, and all-zero counts give 0.
    std::uint8_t best = 0;
    for (int rank = 0; rank < 16; ++rank)
        if (counts[static_cast<std::size_t>(rank)] > counts[best]) best = static_cast<std::uint8_t>(rank);
    return best;
}

std::uint16_t RanksUsed(std::span<const std::uint8_t> pixels)
{
    std::uint16_t used = 0;
    // Bit r stands for rank r in either frame: pixel 0x3A sets bits 3 and 10, giving 0x0408.
    for (const std::uint8_t pixel : pixels) used |= static_cast<std::uint16_t>((1u << FirstRank(pixel)) | (1u << SecondRank(pixel)));
    return used;
}

int CountOfRanksUsed(std::span<const std::uint8_t> pixels)
{
    return std::popcount(RanksUsed(pixels));
}

// Adds to the counts without clearing them, so several cells can be summed. A pixel with the same
// rank in both frames counts twice.
void CountBothRanks(std::span<const std::uint8_t> pixels, TRankCounts& counts)
{
    for (const std::uint8_t pixel : pixels) {
        ++counts[FirstRank(pixel)];
        ++counts[SecondRank(pixel)];
    }
}

std::array<std::uint8_t, 4> CellLinePairs(const TByteMap& map, int column, int y)
{
    // The column is in cells but y in picture lines. Only the left pixel of each pair is read:
    // column 3 gives pixels 24, 26, 28 and 30.
    const std::uint8_t* line = map.ScanLine(y) + 8 * column;
    return {line[0], line[2], line[4], line[6]};
}

std::array<std::uint8_t, 4> RanksOf(const std::array<std::uint8_t, 4>& pixels, std::uint8_t (*rankOf)(std::uint8_t))
{
    std::array<std::uint8_t, 4> ranks{};
    std::transform(pixels.begin(), pixels.end(), ranks.begin(), rankOf);
    return ranks;
}

std::uint8_t MulticolourBitmapByte(const std::array<std::uint8_t, 4>& ranks, std::uint8_t colourRamRank,
                                   std::uint8_t lowRank, std::uint8_t highRank)
{
    std::uint8_t byte = 0;
    // Packs the leftmost pair into the top bits, the order MulticolourMasks decodes: pair values
    // 0, 1, 2, 3 give 0x1B.
    for (int pair = 0; pair < 4; ++pair)
        byte |= static_cast<std::uint8_t>(MulticolourBitPair(ranks[static_cast<std::size_t>(pair)], colourRamRank, lowRank, highRank)
                                          << (6 - 2 * pair));
    return byte;
}

TMixedDistances::TMixedDistances(const TMixTable& mixTable) : m_distances(256 * 256)
{
    // Fills the full square, row a holding the distances from mixed index a, so each pair's
    // distance is computed once.
    for (std::size_t a = 0; a < 256; ++a)
        for (std::size_t b = 0; b < 256; ++b) m_distances[256 * a + b] = ColourDistance(mixTable[a], mixTable[b]);
}

const TMixedDistances& FixedMixedDistances()
{
    static const TMixedDistances distances(FixedMixTable());
    return distances;
}

TCandidateChoice NearestCandidate(const TMixedDistances& distances, std::uint8_t pixel,
                                  std::span<const std::uint8_t> candidates)
{
    // The list must not be empty, as its first entry is the starting choice.
    TCandidateChoice best{candidates.front(), distances(pixel, candidates.front())};
    for (const std::uint8_t candidate : candidates.subspan(1)) {
        const double distance = distances(pixel, candidate);
        // With <= a tie goes to the later candidate, so the list's order matters: distances 5, 2,
        // 2 pick the third.
        if (distance <= best.distance) best = {candidate, distance};
    }
    return best;
}

TByteMap FitToScreen(const TByteMap& map, int firstColumn)
{
    TByteMap fitted(kC64Width, kC64Height);
    const int height = std::min(map.Height(), kC64Height);
    // Cuts what would pass the right edge: a 320-wide map placed at column 24 copies 296 pixels a
    // line, and one placed at 320 or beyond copies none. The column must not be negative, since it
    // offsets the target pointer.
    const int width = std::clamp(kC64Width - firstColumn, 0, map.Width());
    for (int y = 0; y < height; ++y) std::copy_n(map.ScanLine(y), width, fitted.ScanLine(y) + firstColumn);
    return fitted;
}

}  // namespace velkar
