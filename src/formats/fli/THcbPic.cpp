/*
 * Shows a picture whose cells have two screen bytes and two colour RAM colours, one for each half
 * of four lines, with the ordinary FLI renderer. The two screens are spread over eight banks,
 * which gives every line its screen byte. The renderer takes a single colour RAM, so the whole
 * picture is drawn once with each and the lines are then merged.
 */
#include "formats/fli/THcbPic.h"

#include "core/TPictureRegistry.h"
#include "formats/C64Bitmap.h"
#include "formats/fli/FliLayout.h"

#include <algorithm>
#include <vector>

namespace velkar {
namespace {

constexpr std::size_t kFileSize = 12148;
constexpr std::size_t kUpperColourRam = 2;
constexpr std::size_t kLowerColourRam = 1026;
constexpr std::size_t kUpperScreen = 2050;
constexpr std::size_t kLowerScreen = 3074;
constexpr std::size_t kBitmap = 4098;
// One byte for every four lines: 50 bytes up to offset 12147, the last of the file.
constexpr std::size_t kBackgrounds = 12098;
constexpr int kLinesPerColour = 4;

// The eight FLI banks of the layout: the upper screen for lines 0..3 of a cell, the lower for 4..7.
std::vector<std::uint8_t> BanksOf(std::span<const std::uint8_t> file)
{
    std::vector<std::uint8_t> banks(kFliBanksSize, 0);
    for (std::size_t line = 0; line < kFliBankCount; ++line) {
        const auto screen = file.subspan(line < kLinesPerColour ? kUpperScreen : kLowerScreen, kCellCount);
        // Banks 0..3 become copies of the upper screen and 4..7 of the lower one. The last 24
        // bytes of each bank stay zero, as only the 1000 cell bytes are copied.
        std::copy(screen.begin(), screen.end(), banks.begin() + static_cast<std::ptrdiff_t>(line * kScreenBankSize));
    }
    return banks;
}

TLineBackgrounds BackgroundsOf(std::span<const std::uint8_t> file)
{
    TLineBackgrounds backgrounds{};
    for (std::size_t y = 0; y < backgrounds.size(); ++y) backgrounds[y] = file[kBackgrounds + y / kLinesPerColour];
    return backgrounds;
}

}  // namespace

void THcbPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    const auto image = TakeFixedSizeFile(bytes, kFileSize);
    if (!image) return;
    const std::span<const std::uint8_t> file(*image);
    // Kept in a local because both drawings below read the banks through a view.
    const std::vector<std::uint8_t> banks = BanksOf(file);
    const TLineBackgrounds backgrounds = BackgroundsOf(file);
    // One drawing per colour RAM; each line is taken from the one its half of the cell uses.
    TByteMap lower(kC64Width, kC64Height);
    m_indexMap.SetSize(kC64Width, kC64Height);
    RenderMulticolourFli({file.subspan(kUpperColourRam, kCellCount), banks, file.subspan(kBitmap, kBitmapSize)},
                         backgrounds, m_indexMap, 0);
    RenderMulticolourFli({file.subspan(kLowerColourRam, kCellCount), banks, file.subspan(kBitmap, kBitmapSize)},
                         backgrounds, lower, 0);
    for (int y = 0; y < kC64Height; ++y)
        if (y % 8 >= kLinesPerColour) std::copy_n(lower.ScanLine(y), kC64Width, m_indexMap.ScanLine(y));
    ShowIndexMap();
}

void RegisterHcbPic(TPictureRegistry& registry)
{
    registry.Register<THcbPic>("hcb", "HCB-editor");
}

}  // namespace velkar
