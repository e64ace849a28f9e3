#include "formats/interlace/TMciPic.h"

#include "formats/C64Bitmap.h"
#include "formats/interlace/InterlaceExactLayout.h"
#include "formats/interlace/InterlaceHelpers.h"
#include "formats/packing/TruePaintUnpack.h"

#include <algorithm>
#include <bit>

namespace velkar {
namespace {

// Larger files are read only this far.
constexpr std::size_t kRawBufferSize = 24000;
// Byte k stands for C64 address (layout load address + k).
constexpr std::size_t kMemoryImageSize = 20000;
constexpr std::size_t kDataOffset = 2;
// Self-showing program files load at the start of BASIC memory; both layouts accept them.
constexpr std::uint16_t kProgramLoadAddress = 0x0801;

struct TMciLayout {
    std::uint16_t loadAddress;
    std::size_t unpackedSize;  // any other file size means packed
    std::size_t packedStart;
    bool escapeInFile;         // the escape byte at escapeOffset, else fixedEscape
    std::size_t escapeOffset;
    std::uint8_t fixedEscape;
    // Offsets into the memory image.
    std::size_t firstScreen, secondScreen, firstBitmap, secondBitmap, colourRam, background;
};

constexpr TMciLayout kMultiColorInterlace{0x9C00, 19434, 141, false, 0, 0xAD,
                                          0x0000, 0x4400, 0x0400, 0x2400, 0x4800, 0x03E8};
// Drazlace shows one screen RAM in both frames: only the bitmaps differ.
constexpr TMciLayout kDrazlace{0x5800, 18242, 16, true, 15, 0, 0x0400, 0x0400, 0x0800, 0x2800, 0x0000, 0x2740};

// The extension picks the layout; a file named otherwise is taken by its load address.
const TMciLayout* LayoutOf(const std::string& extension, std::uint16_t loadAddress)
{
    if (extension == ".mci") return &kMultiColorInterlace;
    if (extension == ".drl" || extension == ".dlp") return &kDrazlace;
    if (loadAddress == kMultiColorInterlace.loadAddress) return &kMultiColorInterlace;
    if (loadAddress == kDrazlace.loadAddress) return &kDrazlace;
    return nullptr;
}

std::vector<std::uint8_t> MemoryImage(const TMciLayout& layout, std::span<const std::uint8_t> raw, std::size_t fileSize)
{
    if (fileSize == layout.unpackedSize) return CopiedMemoryImage(BytesFrom(raw, kDataOffset), kMemoryImageSize);
    const std::uint8_t escape = layout.escapeInFile ? ByteAt(raw, layout.escapeOffset) : layout.fixedEscape;
    return UnpackedMemoryImage(raw, layout.packedStart, escape, layout.unpackedSize, kMemoryImageSize);
}

// True Paint's self-starting programs hold a plain Multicolor-Interlace file, packed backwards;
// empty when the file is no such program.
std::vector<std::uint8_t> TruePaintImage(const TMciLayout& layout, std::span<const std::uint8_t> bytes)
{
    if (&layout != &kMultiColorInterlace || bytes.size() == layout.unpackedSize ||
        LoadAddressOf(bytes) != kProgramLoadAddress)
        return {};
    const auto unpacked = UnpackTruePaint(bytes);
    if (!unpacked) return {};
    return CopiedMemoryImage(BytesFrom(*unpacked, kDataOffset), kMemoryImageSize);
}

TMulticolourFrame FrameAt(std::span<const std::uint8_t> image, const TMciLayout& layout, std::size_t screen,
                          std::size_t bitmap)
{
    TMulticolourFrame frame{.bitmap = FixedSlice<kBitmapSize>(image, bitmap),
                            .screens = FixedSlice<kCellCount>(image, screen),
                            .bankStride = 0,
                            .colourRam = FixedSlice<kCellCount>(image, layout.colourRam)};
    frame.backgrounds.fill(image[layout.background]);
    return frame;
}

// Both frames of a memory image mixed into map.
void MixFrames(std::span<const std::uint8_t> image, const TMciLayout& layout, const TFrameMixing& mixing, TByteMap& map)
{
    const TMulticolourFrame first = FrameAt(image, layout, layout.firstScreen, layout.firstBitmap);
    const TMulticolourFrame second = FrameAt(image, layout, layout.secondScreen, layout.secondBitmap);
    MixMulticolourFrames(first, second, mixing, map);
}

// ---- Writing

constexpr TMciLayout kWrittenLayout = kMultiColorInterlace;

// The 64 pixels of a cell, line by line.
std::span<const std::uint8_t> CellLine(const TByteMap& map, int row, int column, int line)
{
    return {map.ScanLine(8 * row + line) + 8 * column, 8};
}

// Cells that need more than four ranks vote for the one background of the picture; without any,
// it is white.
std::uint8_t PictureBackgroundRank(const TByteMap& map)
{
    TRankCounts counts{};
    for (int row = 0; row < kCellRows; ++row)
        for (int column = 0; column < kCellColumns; ++column) {
            std::uint16_t used = 0;
            for (int line = 0; line < 8; ++line) used |= RanksUsed(CellLine(map, row, column, line));
            if (std::popcount(used) <= 4) continue;
            for (int line = 0; line < 8; ++line) CountBothRanks(CellLine(map, row, column, line), counts);
        }
    return HighestRankWithLargestCount(counts);
}

// The cell's four most used ranks besides the background become the screen nibbles (the most used
// first, the lower rank on ties; a count already taken is zero and can be taken again), the most
// used of the rest the colour RAM.
TMciCellRanks CellRanks(const TByteMap& map, int row, int column, std::uint8_t background)
{
    TRankCounts counts{};
    for (int line = 0; line < 8; ++line) CountBothRanks(CellLine(map, row, column, line), counts);
    counts[background] = 0;
    std::array<std::uint8_t, 4> picks{};
    for (std::uint8_t& pick : picks) {
        pick = LowestRankWithLargestCount(counts);
        counts[pick] = 0;
    }
    return {picks[0], picks[1], picks[2], picks[3], HighestRankWithLargestCount(counts), background};
}

// The screen, colour RAM and bitmap bytes of a cell whose pixels the ranks show.
void WriteCell(const TByteMap& map, int row, int column, const TMciCellRanks& ranks, std::span<std::uint8_t> image,
               const TMixedDistances* reduceWith)
{
    const TMciLayout& layout = kWrittenLayout;
    const std::size_t cell = static_cast<std::size_t>(kCellColumns * row + column);
    image[layout.firstScreen + cell] = ScreenByteOfRanks(ranks.firstHigh, ranks.firstLow);
    image[layout.secondScreen + cell] = ScreenByteOfRanks(ranks.secondHigh, ranks.secondLow);
    image[layout.colourRam + cell] = LumaToC64[ranks.colourRam];
    for (int line = 0; line < 8; ++line) {
        // A multicolour pixel covers a pair: only the even columns reach the bitmap.
        std::array<std::uint8_t, 4> shown = CellLinePairs(map, column, 8 * row + line);
        if (reduceWith != nullptr)
            for (std::uint8_t& pixel : shown) pixel = ChooseMciPixel(pixel, ranks, *reduceWith);
        const std::size_t bitmap = 8 * cell + static_cast<std::size_t>(line);
        image[layout.firstBitmap + bitmap] =
            MulticolourBitmapByte(RanksOf(shown, FirstRank), ranks.colourRam, ranks.firstLow, ranks.firstHigh);
        image[layout.secondBitmap + bitmap] =
            MulticolourBitmapByte(RanksOf(shown, SecondRank), ranks.colourRam, ranks.secondLow, ranks.secondHigh);
    }
}

// The ranks chosen by count, every pixel brought to the nearest they show: whether every pixel
// kept its value.
bool EncodeByCount(const TByteMap& map, std::uint8_t background, std::span<std::uint8_t> image)
{
    image[kWrittenLayout.background] = LumaToC64[background];
    bool unchanged = true;
    for (int row = 0; row < kCellRows; ++row)
        for (int column = 0; column < kCellColumns; ++column) {
            const TMciCellRanks ranks = CellRanks(map, row, column, background);
            for (int line = 0; line < 8 && unchanged; ++line)
                for (const std::uint8_t pixel : CellLinePairs(map, column, 8 * row + line))
                    unchanged = unchanged && ChooseMciPixel(pixel, ranks, FixedMixedDistances()) == pixel;
            WriteCell(map, row, column, ranks, image, &FixedMixedDistances());
        }
    return unchanged;
}

// The ranks that show every pixel as it is.
void EncodeExactly(const TByteMap& map, const TMciColourLayout& layout, std::span<std::uint8_t> image)
{
    image[kWrittenLayout.background] = LumaToC64[layout.background];
    for (int row = 0; row < kCellRows; ++row)
        for (int column = 0; column < kCellColumns; ++column) {
            const std::uint8_t colourRam = layout.colourRam[static_cast<std::size_t>(kCellColumns * row + column)];
            TRankMask first = 0, second = 0;
            for (int line = 0; line < 8; ++line) {
                const auto pairs = CellLinePairs(map, column, 8 * row + line);
                first = static_cast<TRankMask>(first | FirstFrameRanks(pairs));
                second = static_cast<TRankMask>(second | SecondFrameRanks(pairs));
            }
            // The layout leaves every frame at most two ranks of its own.
            const auto firstOwn = OwnRanks(first, layout.background, colourRam).value();
            const auto secondOwn = OwnRanks(second, layout.background, colourRam).value();
            const TMciCellRanks ranks{firstOwn[0], firstOwn[1], secondOwn[0], secondOwn[1], colourRam, layout.background};
            WriteCell(map, row, column, ranks, image, nullptr);
        }
}

// Whether the memory image shows every pixel of map, the frames as stored.
bool ShowsAsStored(std::span<const std::uint8_t> image, const TByteMap& map)
{
    TByteMap shown;
    MixFrames(image, kWrittenLayout, {}, shown);
    return shown == map;
}

}  // namespace

TMciPic::TMciPic()
{
    (void)LoadDefaultPaletteTable();
}

void TMciPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    m_readAsTruePaint = false;
    const std::uint16_t loadAddress = LoadAddressOf(bytes);
    const TMciLayout* layout = LayoutOf(FileExtension(), loadAddress);
    if (layout == nullptr || (loadAddress != layout->loadAddress && loadAddress != kProgramLoadAddress)) {
        ShowUnrecognised();
        return;
    }
    const auto raw = bytes.first(std::min(bytes.size(), kRawBufferSize));
    std::vector<std::uint8_t> image = TruePaintImage(*layout, bytes);
    m_readAsTruePaint = !image.empty();
    // Other self-starting programs carry a packer of their own, which this layout does not unpack.
    if (!m_readAsTruePaint && loadAddress == kProgramLoadAddress) MarkSelfStartingProgram();
    if (!m_readAsTruePaint) image = MemoryImage(*layout, raw, bytes.size());
    MixFrames(image, *layout, {.shiftSecondFrame = Options().move1, .blankFliBugColumns = false}, m_indexMap);
    ShowIndexMap();
}

void TMciPic::SaveToStream(std::vector<std::uint8_t>& stream) const
{
    const TByteMap map = FitToScreen(m_indexMap, 0);
    const std::uint8_t background = PictureBackgroundRank(map);
    std::vector<std::uint8_t> file(kWrittenLayout.unpackedSize, 0);
    file[0] = static_cast<std::uint8_t>(kWrittenLayout.loadAddress & 0xFF);
    file[1] = static_cast<std::uint8_t>(kWrittenLayout.loadAddress >> 8);
    const std::span<std::uint8_t> image = std::span(file).subspan(kDataOffset);
    // Ranks chosen by count reduce what they cannot show.
    if (!EncodeByCount(map, background, image) && m_keepShowableMap)
        if (const auto exact = ExactMciLayout(map, background)) {
            std::vector<std::uint8_t> exactImage(image.size(), 0);
            EncodeExactly(map, *exact, exactImage);
            if (ShowsAsStored(exactImage, map)) std::copy(exactImage.begin(), exactImage.end(), image.begin());
        }
    stream = std::move(file);
}

std::uint8_t ChooseMciPixel(std::uint8_t pixel, const TMciCellRanks& cell, const TMixedDistances& distances)
{
    const std::uint8_t c = cell.colourRam;
    const std::uint8_t g = cell.background;
    const std::array<std::uint8_t, 12> candidates{
        MixedIndex(cell.firstHigh, cell.secondHigh), MixedIndex(cell.firstHigh, cell.secondLow),
        MixedIndex(cell.firstHigh, c),               MixedIndex(cell.firstHigh, g),
        MixedIndex(cell.firstLow, cell.secondHigh),  MixedIndex(cell.firstLow, cell.secondLow),
        MixedIndex(cell.firstLow, c),                MixedIndex(cell.firstLow, g),
        MixedIndex(c, c),                            MixedIndex(c, g),
        MixedIndex(g, c),                            MixedIndex(g, g)};
    return NearestCandidate(distances, pixel, candidates).value;
}

void RegisterMciPic(TPictureRegistry& registry)
{
    registry.Register<TMciPic>("mci", "Multicolor-Interlace");
    registry.Register<TMciPic>("drl", "Drazlace (Mci)");
    registry.Register<TMciPic>("dlp", "Drazlace (Mci, packed)");
}

}  // namespace velkar
