/*
 * Decodes a fixed-size file of two multicolour FLI screens into one index map of double height,
 * then turns that map into the picture through the palette. Both screens share one view of the
 * colour RAM; the lower one adds a cell shift and is drawn from row 200 on. A file that fails the
 * size or load address test is flagged and neither screen is drawn.
 */
#include "formats/fli/TBfliPic.h"

#include "formats/fli/FliLayout.h"

namespace velkar {
namespace {

constexpr std::uint16_t kBfliLoadAddress = 0x3BFF;
constexpr std::size_t kBfliSize = 33795;
constexpr int kBfliHeight = 2 * kC64Height;
constexpr std::size_t kBfliBitmapArea = 8192;
// The lower half's data start 24 cells early, wrapping around (see the header).
constexpr int kLowerHalfCellShift = 24;

}  // namespace

TBfliPic::TBfliPic() : m_palette(LoadDefaultPaletteTable())
{
    m_indexMap.SetSize(kC64Width, kBfliHeight);
    m_picture.SetSize(kC64Width, kBfliHeight);
}

void TBfliPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    m_indexMap.SetSize(kC64Width, kBfliHeight);
    if (bytes.size() != kBfliSize || LoadAddressOf(bytes) != kBfliLoadAddress) {
        MarkUnrecognised();
    } else {
        const auto file = bytes.first<kBfliSize>();
        // All 1024 bytes are taken, not just the 1000 of the cells, because the shifted lower half
        // reads beyond them: its cell 0 lies at (0 - 24) mod 1024 = 1000.
        const auto colourRam = file.subspan<3, kScreenBankSize>();
        const TFliScreen upper{colourRam, file.subspan<1027, kFliBanksSize>(), file.subspan<9219, kBfliBitmapArea>()};
        const TFliScreen lower{colourRam, file.subspan<17411, kFliBanksSize>(), file.subspan<25603, kBfliBitmapArea>(),
                               kLowerHalfCellShift};
        RenderMulticolourFli(upper, m_indexMap, 0);
        RenderMulticolourFli(lower, m_indexMap, kC64Height);
    }
    m_indexMap.WriteTo(m_picture, C64ColourList(m_palette));
}

void RegisterBfliPic(TPictureRegistry& registry)
{
    registry.Register<TBfliPic>("bfl", "BFLI");
    registry.Register<TBfliPic>("bfli", "BFLI");
}

}  // namespace velkar
