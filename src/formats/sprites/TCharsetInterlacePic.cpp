/*
 * Mixes two character sets into one interlaced logo. The extension picks a TLogoLayout, which
 * gives the height and says where the four colours come from. DecodeStream copies the file into an
 * image of fixed size, turns the colours into luminance ranks and has MixRankRows call CharsetRow
 * for the rows of both frames.
 */
#include "formats/sprites/TCharsetInterlacePic.h"

#include "core/NumberText.h"
#include "core/TByteReader.h"
#include "formats/C64Bitmap.h"

#include <array>
#include <string>

namespace velkar {
namespace {

constexpr std::size_t kFileSize = 4098;
constexpr std::size_t kCharsetSize = 2048;
constexpr std::size_t kSecondCharset = 2;
constexpr std::size_t kFirstCharset = 2050;
constexpr std::size_t kLogoColours = 4094;
constexpr std::uint8_t kColourRamMask = 7;

using TFourColours = std::array<std::uint8_t, 4>;

// Background, multicolour 1, multicolour 2, colour RAM.
constexpr TFourColours kMultiLaceColours{0, 9, 8, 5};

struct TLogoLayout {
    int characterRows;
    bool coloursInFile;
};

constexpr TLogoLayout kInterlacedLogo{6, true};
constexpr TLogoLayout kMultiLace{7, false};

// Expects a lower-case extension with its dot. The result points to a constant, so nobody has to
// free it; nullptr means an unknown extension.
const TLogoLayout* LayoutOf(const std::string& extension)
{
    if (extension == ".ile") return &kInterlacedLogo;
    if (extension == ".mle") return &kMultiLace;
    return nullptr;
}

TFourColours ColoursOf(std::span<const std::uint8_t> image, const TLogoLayout& layout)
{
    if (!layout.coloursInFile) return kMultiLaceColours;
    TFourColours colours{};
    // These four bytes are also the last ones of the first frame's character 255 (4090 to 4097).
    // The layout that reads them shows characters 0 to 239, so they do not appear as pixels.
    for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = image[kLogoColours + i] & 15;
    colours[3] &= kColourRamMask;
    return colours;
}

TFourColours RanksOf(const TFourColours& colours)
{
    TFourColours ranks{};
    for (std::size_t i = 0; i < ranks.size(); ++i) ranks[i] = C64ToLuma[colours[i]];
    return ranks;
}

// The characters in screen order are laid out as a bitmap's cells, so a character set reads as the
// first cells of a bitmap; those past its end read as background. Row y in luminance ranks.
void CharsetRow(std::span<const std::uint8_t> charset, const TFourColours& ranks, int y, std::uint8_t* row)
{
    for (int x = 0; x < kC64Width; x += 8) {
        // In the seven-row layout the last row runs past the set: x = 128, y = 48 gives offset 6 *
        // 320 + 128 = 2048, the first one beyond it.
        const std::uint8_t bits = ByteAt(charset, BitmapByteOf(x, y));
        // The leftmost pair is in the top bits: $1B gives ranks 0, 1, 2 and 3, each two pixels
        // wide.
        for (int pair = 0; pair < 4; ++pair)
            row[x + 2 * pair] = row[x + 2 * pair + 1] = ranks[(bits >> (6 - 2 * pair)) & 3];
    }
}

}  // namespace

void TCharsetInterlacePic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    const TLogoLayout* layout = LayoutOf(ToLowerAscii(FileExtension()));
    if (layout == nullptr || bytes.size() > kFileSize) {
        ShowUnrecognised();
        return;
    }
    if (bytes.size() < kFileSize) MarkTruncated();
    const std::vector<std::uint8_t> image = CopiedMemoryImage(bytes, kFileSize);
    const std::span<const std::uint8_t> all(image);
    const TFourColours ranks = RanksOf(ColoursOf(all, *layout));
    // Indexed by frame: the first frame's set comes first here although it lies second in the
    // file.
    const std::span<const std::uint8_t> charsets[] = {all.subspan(kFirstCharset, kCharsetSize),
                                                      all.subspan(kSecondCharset, kCharsetSize)};
    MixRankRows(kC64Width, 8 * layout->characterRows, {.shiftSecondFrame = Options().move1, .blankFliBugColumns = false},
                m_indexMap, [&](int frame, int y, std::uint8_t* row) { CharsetRow(charsets[frame], ranks, y, row); });
    ShowIndexMap();
}

void RegisterCharsetInterlacePic(TPictureRegistry& registry)
{
    registry.Register<TCharsetInterlacePic>("ile", "Interlaced Logo Editor");
    registry.Register<TCharsetInterlacePic>("mle", "Multi-Lace Editor");
}

}  // namespace velkar
