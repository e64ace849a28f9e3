/*
 * Draws the picture in one pass over the raster lines: the line within the cell picks the bank,
 * the cell picks the byte, and its two nibbles fill eight pixels in turn. The input is padded
 * beforehand, so a short file takes the same path and is flagged as well.
 */
#include "formats/fli/TCfliPic.h"

#include "formats/C64Bitmap.h"

#include <algorithm>
#include <array>

namespace velkar {
namespace {

// The load address, seven full banks and the 1000 cells of the last one: 2 + 7 * 1024 + 1000 =
// 8170.
constexpr std::size_t kCfliSize = 8170;
constexpr std::size_t kBanksOffset = 2;

}  // namespace

TCfliPic::TCfliPic() : m_palette(LoadDefaultPaletteTable())
{
    m_indexMap.SetSize(kC64Width, kC64Height);
    m_picture.SetSize(kC64Width, kC64Height);
}

void TCfliPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    // The file's banks copied into a zero-padded buffer once: every cell line then reads in bounds.
    std::array<std::uint8_t, 8 * kScreenBankSize> banks{};
    // The min keeps subspan in range for a file of zero or one byte, which then gives an empty
    // span.
    const auto stored = bytes.subspan(std::min(bytes.size(), kBanksOffset));
    std::copy_n(stored.begin(), std::min(stored.size(), banks.size()), banks.begin());
    if (bytes.size() < kCfliSize) MarkTruncated();

    m_indexMap.SetSize(kC64Width, kC64Height);
    for (int y = 0; y < kC64Height; ++y) {
        std::uint8_t* row = m_indexMap.ScanLine(y);
        const std::uint8_t* bank = banks.data() + kScreenBankSize * static_cast<std::size_t>(y % 8);
        for (int column = 0; column < kCellColumns; ++column) {
            // A byte of $3A paints the eight pixels 3, 10, 3, 10, 3, 10, 3, 10.
            const std::uint8_t colours = bank[CellOf(8 * column, y)];
            const std::uint8_t even = colours >> 4;
            const std::uint8_t odd = colours & 15;
            std::uint8_t* out = row + 8 * column;
            for (int x = 0; x < 8; x += 2) {
                out[x] = even;
                out[x + 1] = odd;
            }
        }
    }
    m_indexMap.WriteTo(m_picture, C64ColourList(m_palette));
}

void RegisterCfliPic(TPictureRegistry& registry)
{
    registry.Register<TCfliPic>("cfli", "CFLI Designer");
}

}  // namespace velkar
