/*
 * Shared steps for pictures made of two frames. For reading, file data becomes a memory image of
 * fixed size, each frame is decoded into a map of luma ranks, and MixFrames joins two such maps
 * into one map of mixed indices. For writing, mixed pixels are split back into their two ranks,
 * which are counted and matched to build bitmap bytes. The decoders pass on ranks and not C64
 * colour indices, so each colour goes through C64ToLuma first.
 */
#include "formats/InterlaceHelpers.h"

#include "core/ColourDistance.h"
#include "formats/UnpackEscapeRle.h"

#include <algorithm>
#include <bit>

namespace velkar {

std::vector<std::uint8_t> CopiedMemoryImage(std::span<const std::uint8_t> source, std::size_t size)
{
    std::vector<std::uint8_t> image(size, 0);
    // Source bytes beyond size are dropped and missing ones stay 0, so the result has exactly size
    // bytes.
    const std::size_t count = std::min(size, source.size());
    std::copy_n(source.begin(), count, image.begin());
    return image;
}

std::vector<std::uint8_t> UnpackedMemoryImage(std::span<const std::uint8_t> source, std::size_t start,
                                              std::uint8_t escape, std::size_t limit, std::size_t size)
{
    std::vector<std::uint8_t> image = UnpackEscapeRle(source, start, escape, limit);
    // The unpacked length depends on the data: a longer result is cut here and a shorter one
    // filled with zeros.
    image.resize(size, 0);
    return image;
}

TByteMap DecodeMulticolourRanks(const TMulticolourFrame& frame)
{
    if (frame.screens.size() < 7 * frame.bankStride + kCellCount) throw std::logic_error("screen banks too small");
    TByteMap ranks(kC64Width, kC64Height);
    for (int y = 0; y < kC64Height; ++y) {
        const int line = y % 8;
        const std::uint8_t background = frame.backgrounds[static_cast<std::size_t>(y)] & 15;
        const auto bank = frame.screens.subspan(frame.bankStride * static_cast<std::size_t>(line), kCellCount);
        std::uint8_t* out = ranks.ScanLine(y);
        for (int column = 0; column < kCellColumns; ++column) {
            const std::size_t cell = CellOf(8 * column, y);
            const bool fliBug = frame.brownFliBugColumns && 8 * column < kFliBugColumns;
            // 0x99 puts colour 9 in both nibbles, so bit pairs 01 and 10 show it, while 00 and 11
            // keep the background and the colour RAM.
            const std::uint8_t screen = fliBug ? 0x99 : bank[cell];
            // The order is that of the bit pairs 00, 01, 10 and 11, because the pair itself is the
            // array index below.
            const std::array<std::uint8_t, 4> rankOfBits{
                C64ToLuma[background], C64ToLuma[screen >> 4], C64ToLuma[screen & 15],
                C64ToLuma[frame.colourRam[cell] & 15]};
            const std::uint8_t bits = frame.bitmap[8 * cell + static_cast<std::size_t>(line)];
            for (int pair = 0; pair < 4; ++pair) {
                // The leftmost pair sits in the top two bits: 0x1B selects entries 0, 1, 2 and 3
                // from left to right.
                const std::uint8_t rank = rankOfBits[(bits >> (6 - 2 * pair)) & 3];
                out[8 * column + 2 * pair] = rank;
                out[8 * column + 2 * pair + 1] = rank;
            }
        }
    }
    return ranks;
}

// Each line of a cell has its own screen bank, as above, but a bit chooses between just two
// nibbles. The fixed extents of the spans take the place of a size check at run time.
TByteMap DecodeHiresFliRanks(std::span<const std::uint8_t, kBitmapSize> bitmap,
                             std::span<const std::uint8_t, 8 * kScreenBankSize> banks)
{
    TByteMap ranks(kC64Width, kC64Height);
    for (int y = 0; y < kC64Height; ++y) {
        const int line = y % 8;
        std::uint8_t* out = ranks.ScanLine(y);
        for (int column = 0; column < kCellColumns; ++column) {
            const std::size_t cell = CellOf(8 * column, y);
            const std::uint8_t screen = banks[kScreenBankSize * static_cast<std::size_t>(line) + cell];
            const std::uint8_t setRank = C64ToLuma[screen >> 4];
            const std::uint8_t clearRank = C64ToLuma[screen & 15];
            const std::uint8_t bits = bitmap[8 * cell + static_cast<std::size_t>(line)];
            for (int bit = 0; bit < 8; ++bit) out[8 * column + bit] = ((bits >> (7 - bit)) & 1) ? setRank : clearRank;
        }
    }
    return ranks;
}

TByteMap MixFrames(const TByteMap& first, const TByteMap& second, const TFrameMixing& mixing)
{
    TByteMap mixed(kC64Width, kC64Height);
    for (int y = 0; y < kC64Height; ++y) {
        const std::uint8_t* a = first.ScanLine(y);
        const std::uint8_t* b = second.ScanLine(y);
        std::uint8_t* out = mixed.ScanLine(y);
        for (int x = 0; x < kC64Width; ++x) {
            // Shifting moves the second frame one pixel to the right; column 0 then has no left
            // neighbour and mixes with rank 0.
            const std::uint8_t secondRank = !mixing.shiftSecondFrame ? b[x] : (x > 0 ? b[x - 1] : 0);
            out[x] = MixedIndex(a[x], secondRank);
        }
        // This has to follow the loop, which writes these columns too.
        if (mixing.blankFliBugColumns) std::fill_n(out, kFliBugColumns, std::uint8_t{0});
    }
    return mixed;
}

std::uint8_t HighestRankWithLargestCount(const TRankCounts& counts)
{
    // Going down from 15 and replacing only on a strictly larger count lets the higher rank win a
    // tie. Equal top counts at 3 and 12 give 12 here and 3 in LowestRankWithLargestCount; with all
    // counts 0 the results are 15 and 0.
    std::uint8_t best = 15;
    for (int rank = 15; rank >= 0; --rank)
        if (counts[static_cast<std::size_t>(rank)] > counts[best]) best = static_cast<std::uint8_t>(rank);
    return best;
}

std::uint8_t LowestRankWithLargestCount(const TRankCounts& counts)
{
    std::uint8_t best = 0;
    for (int rank = 0; rank < 16; ++rank)
        if (counts[static_cast<std::size_t>(rank)] > counts[best]) best = static_cast<std::uint8_t>(rank);
    return best;
}

std::uint16_t RanksUsed(std::span<const std::uint8_t> pixels)
{
    std::uint16_t used = 0;
    // One bit per rank: a pixel mixing ranks 2 and 5 sets 0x24. Equal ranks set a single bit and
    // so count once in CountOfRanksUsed.
    for (const std::uint8_t pixel : pixels) used |= static_cast<std::uint16_t>((1u << FirstRank(pixel)) | (1u << SecondRank(pixel)));
    return used;
}

int CountOfRanksUsed(std::span<const std::uint8_t> pixels)
{
    return std::popcount(RanksUsed(pixels));
}

// Adds to counts without clearing them, so several spans can be summed. A pixel with two equal
// ranks counts twice.
void CountBothRanks(std::span<const std::uint8_t> pixels, TRankCounts& counts)
{
    for (const std::uint8_t pixel : pixels) {
        ++counts[FirstRank(pixel)];
        ++counts[SecondRank(pixel)];
    }
}

std::array<std::uint8_t, 4> CellLinePairs(const TByteMap& map, int column, int y)
{
    const std::uint8_t* line = map.ScanLine(y) + 8 * column;
    // Takes the left pixel of each pair; the right one is not looked at.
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
    for (int pair = 0; pair < 4; ++pair)
        byte |= static_cast<std::uint8_t>(MulticolourBitPair(ranks[static_cast<std::size_t>(pair)], colourRamRank, lowRank, highRank)
                                          << (6 - 2 * pair));
    return byte;
}

double MixedColourDistance(const TMixTable& mixTable, std::uint8_t a, std::uint8_t b)
{
    return ColourDistance(mixTable[a], mixTable[b]);
}

TCandidateChoice NearestCandidate(const TMixTable& mixTable, std::uint8_t pixel,
                                  std::span<const std::uint8_t> candidates)
{
    // candidates must not be empty, since the first one is the starting choice.
    TCandidateChoice best{candidates.front(), MixedColourDistance(mixTable, pixel, candidates.front())};
    for (const std::uint8_t candidate : candidates.subspan(1)) {
        const double distance = MixedColourDistance(mixTable, pixel, candidate);
        // With <= the later of two equally near candidates wins, so the order of candidates
        // matters.
        if (distance <= best.distance) best = {candidate, distance};
    }
    return best;
}

TByteMap FitToScreen(const TByteMap& map, int firstColumn)
{
    TByteMap fitted(kC64Width, kC64Height);
    const int height = std::min(map.Height(), kC64Height);
    // Columns pushed past the right edge are cut: a 320 pixel wide map at firstColumn 24 keeps
    // 296. firstColumn must not be negative, as it is added to the output pointer.
    const int width = std::clamp(kC64Width - firstColumn, 0, map.Width());
    for (int y = 0; y < height; ++y) std::copy_n(map.ScanLine(y), width, fitted.ScanLine(y) + firstColumn);
    return fitted;
}

}  // namespace velkar
