/*
 * Turns Funpainter and Gunpaint files into a map of mixed-colour indices and writes such a map
 * back as an unpacked Funpainter 2 file. Reading first brings either format into a memory image
 * that starts at $4000, so one mixing routine serves both through a table of offsets. Writing
 * picks the line backgrounds first, then each cell's colour RAM, then the screen nibbles of each
 * cell line, as every choice depends on those before it. If that loses colours and the caller
 * asked to keep them, an exact layout is tried and mixed back before it replaces the first result.
 * Colours are handled as luma ranks and become C64 colour numbers when they are stored.
 */
#include "formats/interlace/TIfliPic.h"

#include "core/NumberText.h"
#include "formats/C64Bitmap.h"
#include "formats/interlace/InterlaceExactLayout.h"
#include "formats/interlace/InterlaceHelpers.h"

#include <algorithm>
#include <string_view>

namespace velkar {
namespace {

// Larger files are read only this far, and unpacking stops here.
constexpr std::size_t kRawBufferSize = 35000;
// Byte k stands for C64 address $4000 + k.
constexpr std::size_t kMemoryImageSize = 35000;

// The 18 header bytes plus the end of the last background block: 18 + $8328 + 100 = 33694. The
// writer allocates exactly this, so a layout offset moved upwards needs a larger size.
constexpr std::size_t kFunpainterSize = 33694;
constexpr std::size_t kGunpaintSize = 33603;
// The low byte of kFunpainterLoadAddress: the two must change together, or files from the writer
// would no longer be recognised by it.
constexpr std::uint8_t kFunpainterLoadAddressLow = 0xF0;
constexpr std::uint16_t kFunpainterLoadAddress = 0x3FF0;
constexpr std::string_view kFunpainterSignature = "FUNPAINT (MT) ";
constexpr std::size_t kSignatureOffset = 2;
constexpr std::size_t kPackedFlagOffset = 16;
constexpr std::size_t kEscapeByteOffset = 17;
// Where $4000 lies in the file.
constexpr std::size_t kFunpainterDataOffset = 18;
constexpr std::size_t kGunpaintDataOffset = 2;
// The last two bytes of a packed Funpainter file and the last byte of a Gunpaint file are not
// picture data.
constexpr std::size_t kFunpainterPackedTrailer = 2;
constexpr std::size_t kGunpaintTrailer = 1;

// Offsets into the memory image.
struct TIfliLayout {
    // Each frame has eight screen banks, one for each line of a cell, kScreenBankSize bytes apart.
    std::size_t firstBanks;
    std::size_t firstBitmap;
    std::size_t colourRam;
    std::size_t secondBanks;
    std::size_t secondBitmap;
    std::size_t upperBackgrounds;  // of lines 0 .. lowerFirstLine - 1
    int lowerFirstLine;
    std::size_t lowerBackgrounds;  // of lines lowerFirstLine .. 199
};

constexpr TIfliLayout kFunpainterLayout{0x0000, 0x2000, 0x4000, 0x43E8, 0x63E8, 0x3F48, 100, 0x8328};
// Gunpaint keeps the backgrounds of its last 23 lines in the unused tail of frame 2's bank 0.
constexpr TIfliLayout kGunpaintLayout{0x0000, 0x2000, 0x4000, 0x4400, 0x6400, 0x3F4F, 177, 0x47E8};

constexpr std::size_t BackgroundOffset(const TIfliLayout& layout, int y)
{
    return y < layout.lowerFirstLine ? layout.upperBackgrounds + static_cast<std::size_t>(y)
                                     : layout.lowerBackgrounds + static_cast<std::size_t>(y - layout.lowerFirstLine);
}

// Either test is enough, and the extension plays no part here: it selects the layout later, in
// DecodeStream.
bool IsRecognised(std::span<const std::uint8_t> bytes)
{
    return ByteAt(bytes, 0) == kFunpainterLoadAddressLow || bytes.size() == kGunpaintSize;
}

// Expects the extension in lower case and with its dot. Whatever is not listed here is read with
// the Gunpaint layout.
bool IsFunpainterExtension(const std::string& extension)
{
    return extension == ".fp2" || extension == ".fun";
}

// raw may be cut at kRawBufferSize, so the length of the whole file comes along separately: the
// trailer is counted from the end of the file, not from the end of raw.
std::vector<std::uint8_t> FunpainterMemoryImage(std::span<const std::uint8_t> raw, std::size_t fileSize)
{
    if (ByteAt(raw, kPackedFlagOffset) == 0) return CopiedMemoryImage(BytesFrom(raw, kFunpainterDataOffset), kMemoryImageSize);
    // The inner min keeps the unsigned subtraction from wrapping on a file shorter than the
    // trailer. A file of 20000 bytes is unpacked up to 19998; one of 40000 has its trailer beyond
    // the 35000 bytes read, so all of raw is used.
    const std::size_t packedEnd = std::min(raw.size(), fileSize - std::min(fileSize, kFunpainterPackedTrailer));
    return UnpackedMemoryImage(raw.first(packedEnd), kFunpainterDataOffset, ByteAt(raw, kEscapeByteOffset),
                               kMemoryImageSize, kMemoryImageSize);
}

std::vector<std::uint8_t> GunpaintMemoryImage(std::span<const std::uint8_t> raw, std::size_t fileSize)
{
    // For a full file this is 33602. Less the two address bytes that leaves 33600 bytes, exactly
    // up to the end of the second bitmap at $6400 + 8000.
    const std::size_t end = std::min(raw.size(), fileSize - std::min(fileSize, kGunpaintTrailer));
    return CopiedMemoryImage(BytesFrom(raw.first(end), kGunpaintDataOffset), kMemoryImageSize);
}

// Whether an unpacked file ends before the last byte its layout reads.
bool IsShortUnpacked(std::span<const std::uint8_t> bytes, bool funpainter)
{
    if (!funpainter) return bytes.size() < kGunpaintSize;
    // The length of a packed file says nothing about how much it unpacks to, so packed files are
    // not judged here.
    return ByteAt(bytes, kPackedFlagOffset) == 0 && bytes.size() < kFunpainterSize;
}

TMulticolourFrame FrameAt(std::span<const std::uint8_t> image, std::size_t banks, std::size_t bitmap,
                          std::size_t colourRam)
{
    return {.bitmap = FixedSlice<kBitmapSize>(image, bitmap),
            .screens = FixedSlice<8 * kScreenBankSize>(image, banks),
            .bankStride = kScreenBankSize,
            .colourRam = FixedSlice<kCellCount>(image, colourRam)};
}

// The defaults show a picture as its file holds it, which ShowsAsStored relies on.
struct TFrameLook {
    bool blackBackgrounds = false;
    bool brownFliBugColumns = false;
};

// Both frames of a memory image mixed into map.
void MixFrames(std::span<const std::uint8_t> image, const TIfliLayout& layout, const TFrameLook& look,
               const TFrameMixing& mixing, TByteMap& map)
{
    // Both frames get the same colour RAM offset, as the formats store it once. This sharing is
    // what makes the writer's choice of colours hard.
    TMulticolourFrame first = FrameAt(image, layout.firstBanks, layout.firstBitmap, layout.colourRam);
    TMulticolourFrame second = FrameAt(image, layout.secondBanks, layout.secondBitmap, layout.colourRam);
    if (!look.blackBackgrounds)
        for (int y = 0; y < kC64Height; ++y) first.backgrounds[static_cast<std::size_t>(y)] = image[BackgroundOffset(layout, y)];
    // A line has one background for both frames, so this copy has to follow the loop that fills
    // the first frame.
    second.backgrounds = first.backgrounds;
    first.brownFliBugColumns = second.brownFliBugColumns = look.brownFliBugColumns;
    MixMulticolourFrames(first, second, mixing, map);
}

TFrameMixing FrameMixingOf(const TImagesOptions& options)
{
    // The option fliBug is split in two: 2 blanks the columns here, while DecodeStream turns 1
    // into the brown columns of TFrameLook.
    return {.shiftSecondFrame = options.move1, .blankFliBugColumns = options.fliBug == 2};
}

// ---- Writing

// Lines whose 8-pixel segments need more than four ranks take the rank those segments use most as
// background; a line without such a segment gets white.
std::array<std::uint8_t, kC64Height> LineBackgroundRanks(const TByteMap& map)
{
    std::array<std::uint8_t, kC64Height> backgrounds{};
    for (int y = 0; y < kC64Height; ++y) {
        // Counted afresh for each line, as every line has a background of its own. A tie goes to
        // the higher rank, and so does a line with no counts at all.
        TRankCounts counts{};
        for (int column = 0; column < kCellColumns; ++column) {
            const std::span<const std::uint8_t> segment(map.ScanLine(y) + 8 * column, 8);
            if (CountOfRanksUsed(segment) > 4) CountBothRanks(segment, counts);
        }
        backgrounds[static_cast<std::size_t>(y)] = HighestRankWithLargestCount(counts);
    }
    return backgrounds;
}

// Whether a cell line of one frame needs three colours besides its background: only then does
// the shared colour RAM have to help.
bool NeedsColourRam(const std::array<std::uint8_t, 4>& r, std::uint8_t background)
{
    // True for three different ranks, none of them the background. The four calls below cover
    // every choice of three from four pixels. With background 0, the ranks 3, 5, 9, 3 need the
    // colour RAM, while 0, 3, 5, 3 do not: two screen nibbles hold 3 and 5.
    const auto threeOthers = [background](std::uint8_t a, std::uint8_t b, std::uint8_t c) {
        return a != b && b != c && a != c && a != background && b != background && c != background;
    };
    return threeOthers(r[0], r[1], r[2]) || threeOthers(r[1], r[2], r[3]) || threeOthers(r[0], r[1], r[3]) ||
           threeOthers(r[0], r[2], r[3]);
}

// One colour RAM entry serves eight lines in both frames, so all sixteen line halves vote for it
// together. The backgrounds must be final by now, because they decide which lines get a vote.
std::uint8_t CellColourRamRank(const TByteMap& map, int row, int column,
                               const std::array<std::uint8_t, kC64Height>& backgrounds)
{
    TRankCounts counts{};
    for (int line = 0; line < 8; ++line) {
        const int y = 8 * row + line;
        const auto pairs = CellLinePairs(map, column, y);
        // Each frame is judged by itself, since it has its own two screen nibbles. A line that
        // needs help adds all four of its ranks: 3, 5, 9, 3 counts rank 3 twice and 5 and 9 once.
        for (const auto& ranks : {RanksOf(pairs, FirstRank), RanksOf(pairs, SecondRank)})
            if (NeedsColourRam(ranks, backgrounds[static_cast<std::size_t>(y)]))
                for (const std::uint8_t rank : ranks) ++counts[rank];
    }
    // A cell in which no line needs help has no counts and gets the highest rank, which does no
    // harm as its nibbles and backgrounds suffice.
    return HighestRankWithLargestCount(counts);
}

// The screen and bitmap bytes of one line of a cell, both frames.
void WriteCellLine(std::span<std::uint8_t> image, std::size_t cell, int line, std::uint8_t colourRam,
                   const TIfliLineColours& colours)
{
    const TIfliLayout& layout = kFunpainterLayout;
    const std::size_t screen = kScreenBankSize * static_cast<std::size_t>(line) + cell;
    const std::size_t bitmap = 8 * cell + static_cast<std::size_t>(line);
    image[layout.firstBanks + screen] = ScreenByteOfRanks(colours.firstHigh, colours.firstLow);
    image[layout.secondBanks + screen] = ScreenByteOfRanks(colours.secondHigh, colours.secondLow);
    // The bitmap call takes the low nibble before the high one, the screen call the high one
    // first. All are plain bytes, so a swap would compile and show wrong colours. The background
    // is not passed: the pixels must already be limited to what the nibbles, colour RAM and
    // background can show.
    image[layout.firstBitmap + bitmap] =
        MulticolourBitmapByte(RanksOf(colours.pixels, FirstRank), colourRam, colours.firstLow, colours.firstHigh);
    image[layout.secondBitmap + bitmap] =
        MulticolourBitmapByte(RanksOf(colours.pixels, SecondRank), colourRam, colours.secondLow, colours.secondHigh);
}

void WriteBackgrounds(std::span<std::uint8_t> image, const std::array<std::uint8_t, kC64Height>& backgrounds)
{
    for (int y = 0; y < kC64Height; ++y)
        image[BackgroundOffset(kFunpainterLayout, y)] = LumaToC64[backgrounds[static_cast<std::size_t>(y)]];
}

// The colours chosen by count: whether every pixel kept its value.
bool EncodeByCount(const TByteMap& map, const std::array<std::uint8_t, kC64Height>& backgrounds,
                   std::span<std::uint8_t> image)
{
    // The image gets every byte of the picture even when colours are lost, because it is the
    // result to fall back on when no exact layout is used.
    WriteBackgrounds(image, backgrounds);
    bool unchanged = true;
    for (int row = 0; row < kCellRows; ++row)
        for (int column = 0; column < kCellColumns; ++column) {
            const std::size_t cell = static_cast<std::size_t>(kCellColumns * row + column);
            const std::uint8_t colourRam = CellColourRamRank(map, row, column, backgrounds);
            image[kFunpainterLayout.colourRam + cell] = LumaToC64[colourRam];
            for (int line = 0; line < 8; ++line) {
                const int y = 8 * row + line;
                const auto pairs = CellLinePairs(map, column, y);
                const TIfliLineColours colours = ChooseIfliLineColours(
                    pairs, backgrounds[static_cast<std::size_t>(y)], colourRam, FixedMixedDistances());
                // Once false it stays false, but the loop goes on, as the remaining cells still
                // have to be written.
                unchanged = unchanged && colours.pixels == pairs;
                WriteCellLine(image, cell, line, colourRam, colours);
            }
        }
    return unchanged;
}

// The colours that show every pixel as it is.
void EncodeExactly(const TByteMap& map, const TIfliColourLayout& layout, std::span<std::uint8_t> image)
{
    WriteBackgrounds(image, layout.backgrounds);
    for (int row = 0; row < kCellRows; ++row)
        for (int column = 0; column < kCellColumns; ++column) {
            const std::size_t cell = static_cast<std::size_t>(kCellColumns * row + column);
            const std::uint8_t colourRam = layout.colourRam[cell];
            image[kFunpainterLayout.colourRam + cell] = LumaToC64[colourRam];
            for (int line = 0; line < 8; ++line) {
                const std::uint8_t background = layout.backgrounds[static_cast<std::size_t>(8 * row + line)];
                TIfliLineColours colours;
                colours.pixels = CellLinePairs(map, column, 8 * row + line);
                // The layout leaves every frame at most two ranks of its own.
                const auto firstOwn = OwnRanks(FirstFrameRanks(colours.pixels), background, colourRam).value();
                // value() throws if a frame needs more than two ranks besides background and
                // colour RAM, so the layout passed in must belong to this very map.
                const auto secondOwn = OwnRanks(SecondFrameRanks(colours.pixels), background, colourRam).value();
                // Which of the two goes into which nibble does not matter, as the screen byte and
                // the bitmap bits are both made from the same assignment.
                colours.firstHigh = firstOwn[0];
                colours.firstLow = firstOwn[1];
                colours.secondHigh = secondOwn[0];
                colours.secondLow = secondOwn[1];
                WriteCellLine(image, cell, line, colourRam, colours);
            }
        }
}

// Whether the memory image shows every pixel of map, the frames as stored.
bool ShowsAsStored(std::span<const std::uint8_t> image, const TByteMap& map)
{
    // Goes through the same mixing as a loaded file, with file backgrounds, no shift and no
    // special FLI-bug columns, so the display options cannot affect what is saved.
    TByteMap shown;
    MixFrames(image, kFunpainterLayout, {}, {}, shown);
    return shown == map;
}

bool IsFliWidthMap(const TByteMap& map)
{
    return map.Width() == kC64Width - kFliBugColumns && map.Height() == kC64Height;
}

}  // namespace

void TIfliPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    if (!IsRecognised(bytes)) {
        ShowUnrecognised();
        return;
    }
    // The full length is still taken from bytes below: the trailers and the truncation test depend
    // on it, not on this cut view.
    const auto raw = bytes.first(std::min(bytes.size(), kRawBufferSize));
    // The class keeps the extension's case, so it is lowered here before the comparisons. Without
    // this, a file named .FUN would be read as Gunpaint.
    const std::string extension = ToLowerAscii(FileExtension());
    const bool funpainter = IsFunpainterExtension(extension);
    const TIfliLayout& layout = funpainter ? kFunpainterLayout : kGunpaintLayout;
    const std::vector<std::uint8_t> image =
        funpainter ? FunpainterMemoryImage(raw, bytes.size()) : GunpaintMemoryImage(raw, bytes.size());
    if (IsShortUnpacked(bytes, funpainter)) MarkTruncated();

    // Funpainter shows every line's background black, whatever its file holds.
    MixFrames(image, layout, {.blackBackgrounds = extension == ".fun", .brownFliBugColumns = Options().fliBug == 1},
              FrameMixingOf(Options()), m_indexMap);
    ShowIndexMap();
}

void TIfliPic::SaveToStream(std::vector<std::uint8_t>& stream) const
{
    // The encoders address fixed rows and cells, so everything after this works on the fitted map
    // and not on m_indexMap.
    const TByteMap map = FitToScreen(m_indexMap, IsFliWidthMap(m_indexMap) ? kFliBugColumns : 0);
    const auto backgrounds = LineBackgroundRanks(map);

    std::vector<std::uint8_t> file(kFunpainterSize, 0);  // packed flag and escape byte stay 0
    file[0] = static_cast<std::uint8_t>(kFunpainterLoadAddress & 0xFF);
    file[1] = static_cast<std::uint8_t>(kFunpainterLoadAddress >> 8);
    std::copy(kFunpainterSignature.begin(), kFunpainterSignature.end(), file.begin() + kSignatureOffset);
    // A view into file: file must not be resized while it is in use. It has 33694 - 18 = 33676
    // bytes, up to the last background byte.
    const std::span<std::uint8_t> image = std::span(file).subspan(kFunpainterDataOffset);
    // Colours chosen by count reduce what they cannot show.
    if (!EncodeByCount(map, backgrounds, image) && m_keepShowableMap)
        if (const auto exact = ExactIfliLayout(map, backgrounds)) {
            // Built apart from image, so that the version chosen by count survives if the check
            // below fails.
            std::vector<std::uint8_t> exactImage(image.size(), 0);
            EncodeExactly(map, *exact, exactImage);
            if (ShowsAsStored(exactImage, map)) std::copy(exactImage.begin(), exactImage.end(), image.begin());
        }
    // Replaces whatever stream held before; nothing is appended.
    stream = std::move(file);
}

TIfliLineColours ChooseIfliLineColours(const std::array<std::uint8_t, 4>& pairs, std::uint8_t backgroundRank,
                                       std::uint8_t colourRamRank, const TMixedDistances& distances)
{
    // Each pair of pixels in turn keeps its colours as the screen nibbles of both frames; the two
    // other pixels take what those nibbles, the colour RAM and the background can show.
    struct TPairing {
        int a, b, otherFirst, otherSecond;
    };
    // All six ways to choose two of four pixels. Their order matters: on equal cost the earlier
    // one wins.
    constexpr std::array<TPairing, 6> kPairings{{{0, 1, 2, 3}, {0, 2, 1, 3}, {0, 3, 1, 2}, {1, 2, 0, 3}, {2, 3, 0, 1}, {1, 3, 0, 2}}};
    const std::uint8_t c = colourRamRank;
    const std::uint8_t g = backgroundRank;
    TIfliLineColours best;
    double bestCost = 0;
    bool first = true;
    for (const TPairing& pairing : kPairings) {
        // The first letter names the frame and the second the pixel: ba is the second frame's rank
        // of pixel a. Each frame thus gets its two nibbles from pixels a and b.
        const std::uint8_t aa = FirstRank(pairs[static_cast<std::size_t>(pairing.a)]);
        const std::uint8_t ba = SecondRank(pairs[static_cast<std::size_t>(pairing.a)]);
        const std::uint8_t ab = FirstRank(pairs[static_cast<std::size_t>(pairing.b)]);
        const std::uint8_t bb = SecondRank(pairs[static_cast<std::size_t>(pairing.b)]);
        // All 16 mixes of what the first frame can show (aa, ab, c, g) with what the second can
        // (ba, bb, c, g). With background 0, colour RAM 5 and pairs $12, $12, $34, $05, keeping
        // pixels 0 and 2 gives nibbles 1, 3 and 2, 4: pixel 1 is then aa with ba and pixel 3 is g
        // with c, so nothing changes.
        const std::array<std::uint8_t, 16> candidates{
            MixedIndex(aa, ba), MixedIndex(ab, bb), MixedIndex(aa, bb), MixedIndex(ab, ba),
            MixedIndex(aa, c),  MixedIndex(ab, c),  MixedIndex(aa, g),  MixedIndex(ab, g),
            MixedIndex(c, g),   MixedIndex(c, c),   MixedIndex(g, c),   MixedIndex(g, ba),
            MixedIndex(g, bb),  MixedIndex(c, ba),  MixedIndex(c, bb),  MixedIndex(g, g)};
        const TCandidateChoice one = NearestCandidate(distances, pairs[static_cast<std::size_t>(pairing.otherFirst)], candidates);
        const TCandidateChoice two = NearestCandidate(distances, pairs[static_cast<std::size_t>(pairing.otherSecond)], candidates);
        const double cost = one.distance + two.distance;
        // The flag lets the first pairing in whatever it costs, since the starting bestCost of 0
        // is not a real cost.
        if (!first && cost >= bestCost) continue;
        first = false;
        bestCost = cost;
        // Begins again from the original pairs, so no replacement from an earlier pairing is left;
        // then just the two other pixels are overwritten.
        best = {aa, ab, ba, bb, pairs};
        best.pixels[static_cast<std::size_t>(pairing.otherFirst)] = one.value;
        best.pixels[static_cast<std::size_t>(pairing.otherSecond)] = two.value;
    }
    return best;
}

TByteMap MixedMapOfFramePairs(const TByteMap& c64Colours)
{
    TByteMap mixed(c64Colours.Width(), c64Colours.Height());
    for (int y = 0; y < c64Colours.Height(); ++y) {
        const std::uint8_t* in = c64Colours.ScanLine(y);
        std::uint8_t* out = mixed.ScanLine(y);
        for (int x = 0; x < c64Colours.Width(); x += 2) {
            const std::uint8_t odd = x + 1 < c64Colours.Width() ? in[x + 1] : in[x];
            // The mask keeps the table index within the 16 colours. The even column supplies the
            // first frame's rank, the odd column the second's.
            out[x] = MixedIndex(C64ToLuma[in[x] & 15], C64ToLuma[odd & 15]);
            if (x + 1 < c64Colours.Width()) out[x + 1] = out[x];
        }
    }
    return mixed;
}

// A stricter test than IsRecognised, for use without a file name: it compares both address bytes
// and the signature, so it needs at least 16 bytes.
bool StartsAsFunpainterFile(std::span<const std::uint8_t> bytes)
{
    const std::span<const std::uint8_t> signature = BytesFrom(bytes, kSignatureOffset);
    // The size test must come before std::equal, which reads as many bytes as the signature has.
    return LoadAddressOf(bytes) == kFunpainterLoadAddress && signature.size() >= kFunpainterSignature.size() &&
           std::equal(kFunpainterSignature.begin(), kFunpainterSignature.end(), signature.begin());
}

void RegisterIfliPic(TPictureRegistry& registry)
{
    // One class serves all three, and the extension tells them apart on loading. A further
    // Funpainter extension would also have to be added to IsFunpainterExtension, or its files
    // would be read with the Gunpaint layout.
    registry.Register<TIfliPic>("fp2", "Funpainter2");
    registry.Register<TIfliPic>("fun", "Funpainter");
    registry.Register<TIfliPic>("gun", "Gunpaint");
}

}  // namespace velkar
