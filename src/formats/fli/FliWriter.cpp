/*
 * Turns an indexed picture into an FLI Designer file, reducing each cell line to colours the
 * format can show. The map is first brought to 320 x 200; then each cell gets one colour RAM value
 * by vote, and each of its eight lines gets its own two screen nibbles. The chosen colours go both
 * into the file and back into the caller's map, so the map ends up holding the converted picture.
 * The vote has to come before the lines of its cell are rewritten, because it reads their original
 * pixels.
 */
#include "formats/fli/FliWriter.h"

#include "core/CellLinePairs.h"

#include "core/ColourDistance.h"

#include <algorithm>

namespace velkar {
namespace {

// The FLI converter fills 296 columns: the three cell columns at the left edge show the FLI bug
// (the VIC-II reads no screen byte there) and stay black.
constexpr int kFliConvertedWidth = 296;
constexpr int kFliBugWidth = 24;
constexpr std::uint8_t kBlack = 0;

struct TNearest {
    std::uint8_t colour;
    double distance;
};

// Among equal distances the later candidate wins.
TNearest NearestCandidate(std::uint8_t pixel, const std::array<std::uint8_t, 4>& candidates,
                          const TFliDistances& distances)
{
    // Pixel and candidates index a 16 x 16 table, so they must be 0 to 15; LineAt and the vote
    // keep to that range.
    TNearest nearest{candidates[0], distances(pixel, candidates[0])};
    for (std::size_t i = 1; i < candidates.size(); ++i) {
        const double distance = distances(pixel, candidates[i]);
        if (distance <= nearest.distance) nearest = {candidates[i], distance};
    }
    return nearest;
}

void FitToFliScreen(TByteMap& map)
{
    if (map.Width() == kC64Width && map.Height() == kC64Height) return;
    // A 296-pixel picture lands at x = 24 to 319, clear of the bug columns; other widths start at
    // 0 and are cropped at 320.
    const int left = map.Width() == kFliConvertedWidth ? kFliBugWidth : 0;
    const int width = std::min(map.Width(), kC64Width - left);
    const int height = std::min(map.Height(), kC64Height);
    TByteMap fitted(kC64Width, kC64Height);
    for (int y = 0; y < height; ++y) std::copy_n(map.ScanLine(y), width, fitted.ScanLine(y) + left);
    map = std::move(fitted);
}

TFliLine LineAt(const TByteMap& map, int column, int y)
{
    // Only the even pixel of each pair is sampled; the odd one is ignored and later overwritten by
    // StoreLine.
    const std::uint8_t* row = map.ScanLine(y) + 8 * column;
    return {static_cast<std::uint8_t>(row[0] & 15), static_cast<std::uint8_t>(row[2] & 15),
            static_cast<std::uint8_t>(row[4] & 15), static_cast<std::uint8_t>(row[6] & 15)};
}

void StoreLine(TByteMap& map, int column, int y, const TFliLine& line)
{
    std::uint8_t* row = map.ScanLine(y) + 8 * column;
    for (std::size_t pair = 0; pair < line.size(); ++pair) {
        row[2 * pair] = line[pair];
        row[2 * pair + 1] = line[pair];
    }
}

// The order of the tests settles duplicates: a colour held by both the colour RAM and a screen
// nibble is coded 11, and black is 00 even if a nibble is black too.
std::uint8_t BitPairOf(std::uint8_t pixel, std::uint8_t colourRam, const TFliLineColours& colours)
{
    if (pixel == kBlack) return 0b00;
    if (pixel == colourRam) return 0b11;
    if (pixel == colours.low) return 0b10;
    if (pixel == colours.high) return 0b01;
    return 0b00;
}

std::uint8_t BitmapByteOf(std::uint8_t colourRam, const TFliLineColours& colours)
{
    std::uint8_t byte = 0;
    // The leftmost pair goes into bits 7 and 6. With colour RAM 5, high 2 and low 7, the shown
    // colours 0, 5, 7, 2 give 00 11 10 01, or 0x39.
    for (std::size_t pair = 0; pair < colours.shown.size(); ++pair)
        byte = static_cast<std::uint8_t>(byte | BitPairOf(colours.shown[pair], colourRam, colours) << (6 - 2 * pair));
    return byte;
}

std::uint8_t VoteColourRam(const TByteMap& map, int column, int cellRow)
{
    TColourVote vote;
    for (int line = 0; line < 8; ++line) vote.Add(LineAt(map, column, 8 * cellRow + line), kBlack);
    return vote.Winner();
}

}  // namespace

TFliDistances::TFliDistances(const TPaletteTable& palette)
{
    for (std::uint8_t a = 0; a < 16; ++a)
        for (std::uint8_t b = 0; b < 16; ++b)
            m_distance[a][b] = ColourDistance(ColourOfIndex(palette, a), ColourOfIndex(palette, b));
}

// Tries each pair of pixels as the two screen colours, kept exactly, and moves the other two
// pixels to the nearest of the four available colours. The pair with the smallest summed distance
// wins.
TFliLineColours ChooseFliLineColours(const TFliLine& line, std::uint8_t background, std::uint8_t colourRam,
                                     const TFliDistances& distances)
{
    TFliLineColours best;
    double bestCost = 0;
    bool first = true;
    for (const TCellLinePair& pair : kCellLinePairs) {
        const std::uint8_t high = line[pair.kept1];
        const std::uint8_t low = line[pair.kept2];
        // The order matters for ties: NearestCandidate prefers the later entry, so colour RAM
        // comes before background, and background before the nibbles.
        const std::array<std::uint8_t, 4> candidates{high, low, background, colourRam};
        const TNearest other1 = NearestCandidate(line[pair.other1], candidates, distances);
        const TNearest other2 = NearestCandidate(line[pair.other2], candidates, distances);
        const double cost = other1.distance + other2.distance;
        // The flag lets the first pair in, since no cost is below the initial 0; after that an
        // equal cost keeps the earlier pair.
        if (!first && cost >= bestCost) continue;
        first = false;
        bestCost = cost;
        best.high = high;
        best.low = low;
        best.shown = line;
        best.shown[pair.other1] = other1.colour;
        best.shown[pair.other2] = other2.colour;
    }
    return best;
}

std::vector<std::uint8_t> EncodeFliDesigner(TByteMap& map, const TPaletteTable& palette)
{
    FitToFliScreen(map);
    const TFliDistances distances(palette);
    // Bytes that no cell writes, such as the unused end of each screen bank, stay 0.
    std::vector<std::uint8_t> file(kFliDesignerSize, 0);
    file[0] = kFliDesignerLoadAddress & 0xFF;
    file[1] = kFliDesignerLoadAddress >> 8;
    for (int cellRow = 0; cellRow < kCellRows; ++cellRow) {
        for (int column = 0; column < kCellColumns; ++column) {
            const std::size_t cell = static_cast<std::size_t>(kCellColumns * cellRow + column);
            const std::uint8_t colourRam = VoteColourRam(map, column, cellRow);
            file[kFliDesignerColourRamOffset + cell] = colourRam;
            for (int line = 0; line < 8; ++line) {
                const int y = 8 * cellRow + line;
                const TFliLineColours colours = ChooseFliLineColours(LineAt(map, column, y), kBlack, colourRam, distances);
                StoreLine(map, column, y, colours.shown);
                const auto bank = static_cast<std::size_t>(line) * kScreenBankSize;
                file[kFliDesignerBanksOffset + bank + cell] = static_cast<std::uint8_t>(colours.high << 4 | colours.low);
                file[kFliDesignerBitmapOffset + 8 * cell + static_cast<std::size_t>(line)] =
                    BitmapByteOf(colourRam, colours);
            }
        }
    }
    return file;
}

}  // namespace velkar
